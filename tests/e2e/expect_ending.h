// The ordinary ending, as every screen of the program has it.
#pragma once

#include "harness.h"

#include <gtest/gtest.h>

namespace e2e {

// Escape, then the ordinary ending with status 0; what the program said on stderr otherwise.
testing::AssertionResult ends_on_escape(Program& program);

}  // namespace e2e
