// The benchmarks' goals, in one table that the report reads.
#include "report.h"

namespace report {

// Hands out one table, built on the first call and kept for the rest of the run; C++ makes that
// first build happen once even if threads race to it. Rows are matched to measurements by text, so
// a benchmark's name here has to equal the name it is registered under, and a counter's name the
// key it is stored under in state.counters; the compiler catches a slip in neither.
const std::vector<Goal>& goals() {
    // A second name makes the row a quotient, first over second: a celestial frame of 2.3 ms over
    // a whole clear of 2.0 ms is 1.15, just on its goal. SDL2_gfx's discs stand on top instead, so
    // there the larger figure is the better one. Goals are text because some compare with another
    // row rather than a number. One benchmark may fill several rows, by counter or by screen: the
    // window's celestial frame has 0.35, 0.2 and 0.5 for scene, larger and wayland, so a changed
    // goal may need changing in each. With 300 waits, a late share of 1 % is three waits.
    static const std::vector<Goal> table{
        {"BM_CelestialFrame", "BM_Clear", "celestial frame / whole clear", "<= 1.15", Screen::any},
        {"BM_FireworksFrame", "BM_Clear", "fireworks frame / whole clear", "<= 1.03", Screen::any},
        {"BM_ScaledCelestialFrame", "BM_CelestialFrame", "celestial frame at 1366 x 768 / at the scene's size",
         "<= 1.0 (at most 1.3)", Screen::any},
        {"BM_ScaledFireworksFrame", "BM_FireworksFrame", "fireworks frame at 1366 x 768 / at the scene's size",
         "<= 1.0 (at most 1.3)", Screen::any},
        {"BM_MenuFrame", "BM_Clear", "menu frame / whole clear", "", Screen::any},
        {"BM_DiscSdl2Gfx", "BM_Disc", "SDL2_gfx's discs / ours", ">= 10", Screen::any},
        // In the benchmark's own unit, milliseconds; an empty floor reports the time itself.
        {"BM_FrameWait", "", "frame wait, ms", "1000/60 = 16.667, within 0.1", Screen::any},
        {"BM_FrameWait", nullptr, "frame wait, waits over 0.1 ms late, %", "<= 1", Screen::any, "late_percent"},
        {"BM_FrameWait", nullptr, "frame wait, processor a wait, us", "<= 150", Screen::any, "processor_us_a_wait"},
        {"BM_WindowCelestialFrame", "BM_WindowClearPresent", "window: celestial frame / clear and present", "<= 0.35",
         Screen::scene},
        {"BM_WindowFireworksFrame", "BM_WindowClearPresent", "window: fireworks frame / clear and present", "<= 0.08",
         Screen::scene},
        {"BM_WindowCelestialFrame", "BM_WindowClearPresent", "window: celestial frame / clear and present", "<= 0.2",
         Screen::larger},
        {"BM_WindowFireworksFrame", "BM_WindowClearPresent", "window: fireworks frame / clear and present", "<= 0.25",
         Screen::larger},
        {"BM_WindowCelestialFrame", "BM_WindowClearPresent", "window: celestial frame / clear and present", "<= 0.5",
         Screen::wayland},
        {"BM_WindowFireworksFrame", "BM_WindowClearPresent", "window: fireworks frame / clear and present", "<= 0.5",
         Screen::wayland},
        {"BM_MenuCpuShare", nullptr, "still menu and display server, share of a core", "<= 1%", Screen::any},
        {"BM_ClearPresentShare", nullptr, "bare clear and present and display server, share of a core", "",
         Screen::any},
        {"BM_CelestialShare", nullptr, "celestial bodies and display server, share of a core",
         "<= the bare clear and present's", Screen::any},
        {"BM_CelestialShare", nullptr, "celestial bodies and display server, share of a core", "< 4.0%", Screen::scene},
        {"BM_CelestialShare", nullptr, "celestial bodies, frames a second", ">= 55", Screen::any, "frames_a_second"},
        {"BM_FireworksShare", nullptr, "fireworks and display server, share of a core", "<= 2%", Screen::scene},
        {"BM_FireworksShare", nullptr, "fireworks and display server, share of a core",
         "<= the bare clear and present's", Screen::larger},
        {"BM_FireworksShare", nullptr, "fireworks and compositor, share of a core", "<= the bare clear and present's",
         Screen::wayland},
        {"BM_FireworksShare", nullptr, "fireworks, wineserver and display server, share of a core",
         "<= the bare clear and present's", Screen::wine},
        {"BM_MenuShare", nullptr, "menu, frames a second (about one a refresh)", "<= 61", Screen::any,
         "frames_a_second"},
        {"BM_MinimizedEmptyShare", nullptr, "empty loop minimized and display server, share of a core", "",
         Screen::any},
        {"BM_MinimizedCelestialShare", nullptr, "celestial bodies minimized and display server, share of a core",
         "<= 0.5%", Screen::any},
        {"BM_MinimizedFireworksShare", nullptr, "fireworks minimized and display server, share of a core", "<= 0.5%",
         Screen::any},
    };
    // The reference stays good after the return because the table is static; as a plain local it
    // would dangle. Callers share the one const table and copy nothing.
    return table;
}

}  // namespace report
