// The one rule for failures: a failed call reported with its name and SDL's error.
#include "platform/process.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(ReportFailure, NamesTheFunctionAndSdlsErrorOnceForEachFunction) {
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame) {
        SDL_SetError("out of luck");
        platform::report_failure("SDL_BlitSurface");
        platform::report_failure("TTF_RenderUTF8_Blended");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "animacoes: SDL_BlitSurface failed: out of luck\n"
              "animacoes: TTF_RenderUTF8_Blended failed: out of luck\n");
}

}  // namespace
