// What the real-window suites expect alike: the menu's rows, the bodies' shades, the ordinary ending.
#pragma once

#include "harness.h"

#include <gtest/gtest.h>

#include <string>

namespace e2e {

// The rows of the scene that the menu's five lines are centred on.
constexpr int LINE_ROWS[] = {270, 540, 590, 1030, 1055};

// A celestial body's shade: a grey of 100 to 255.
inline bool is_grey_body(Rgb pixel) { return pixel.r == pixel.g && pixel.g == pixel.b && pixel.r >= 100; }

// Escape, then the ordinary ending with status 0; what the program said on stderr otherwise.
inline testing::AssertionResult ends_on_escape(Program& program) {
    program.press("Escape");
    const std::optional<int> status = program.wait_for_exit();
    if (status == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "Escape ended with " << (status ? std::to_string(*status) : "no ending")
                                       << "; stderr: " << program.error_output();
}

}  // namespace e2e
