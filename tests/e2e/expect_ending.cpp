// The ordinary ending, as every screen of the program has it.
#include "expect_ending.h"

#include <optional>
#include <string>

namespace e2e {

testing::AssertionResult ends_on_escape(Program& program) {
    program.press("Escape");
    const std::optional<int> status = program.wait_for_exit();
    if (status == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "Escape ended with " << (status ? std::to_string(*status) : "no ending")
                                       << "; stderr: " << program.error_output();
}

}  // namespace e2e
