// The program as a screensaver: drawing in a window that another program made, as xscreensaver
// makes one for its hack, and a good guest there.
#include "expect.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace e2e;

// The program adds to the host's own no event but a new size and an exposure: never a button
// press (xscreensaver's own, refused to a second client), never a key.
long events_the_program_may_ask_for(const HostWindow& host) {
    constexpr long STRUCTURE_NOTIFY = 1L << 17;
    constexpr long EXPOSURE = 1L << 15;
    return host.own_event_mask() | STRUCTURE_NOTIFY | EXPOSURE;
}

TEST(HostWindow, TheBodiesAreDrawnOverTheWholeWindowAndTheHostsWindowIsLeftAsItWas) {
    XServer server;
    HostWindow host(server, 1000, 400);
    const HostWindow::State before = host.state();
    Program program(server, ANIMACOES_EXECUTABLE, {}, {"--window-id", host.id_text()});
    ASSERT_TRUE(eventually([&] { return shows_bodies_over(host.capture()); }, 10s)) << program.error_output();
    const HostWindow::State after = host.state();
    EXPECT_EQ((after.all_event_masks & ~events_the_program_may_ask_for(host)), 0);
    HostWindow::State unmoved = after;
    unmoved.all_event_masks = before.all_event_masks;
    EXPECT_EQ(unmoved, before) << "moved, resized, unmapped, no longer override-redirect or named";
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_for_exit(), 0) << program.error_output();
    EXPECT_EQ(program.error_output(), "");
}

// How the program is told to draw in the host's window, or the root window, for the guest tests.
struct GuestForm {
    const char* name;
    bool in_root;
};
constexpr GuestForm GUEST_FORMS[] = {{"--window-id", false}, {"--root", false}, {"-root", true}};

// A program started in the form: in a window named by its id, in $XSCREENSAVER_WINDOW's, or
// without it in the root window itself.
std::unique_ptr<Program> guest(XServer& server, const GuestForm& form, const HostWindow& host) {
    if (std::string(form.name) == "--window-id") {
        return std::make_unique<Program>(server, ANIMACOES_EXECUTABLE, std::vector<std::string>{},
                                         std::vector<std::string>{"--window-id", host.id_text()});
    }
    const std::vector<std::string> environment =
        form.in_root ? std::vector<std::string>{} : std::vector<std::string>{"XSCREENSAVER_WINDOW=" + host.id_text()};
    return std::make_unique<Program>(server, ANIMACOES_EXECUTABLE, environment, std::vector<std::string>{form.name});
}

bool guest_draws(XServer& server, const GuestForm& form, const HostWindow& host) {
    return eventually(
        [&] {
            return find_blobs(form.in_root ? capture_window(server.connection(), server.root()) : host.capture())
                       .size() > 100;
        },
        10s);
}

constexpr long STRUCTURE_NOTIFY = 1L << 17;
constexpr long EXPOSURE = 1L << 15;

// SDL marks every window it takes as a drop target (XdndAware): no property of the host's window or
// of the root window is written, changed or deleted while the program draws, or left once it has
// gone.
TEST(HostWindow, NoPropertyOfTheHostsOrTheRootWindowIsTouchedWhileTheProgramDrawsOrAfter) {
    for (const GuestForm& form : GUEST_FORMS) {
        XServer server;
        HostWindow host(server, 640, 360);
        const auto host_before = window_properties(server, host.id());
        const auto root_before = window_properties(server, server.root());
        PropertyWatch watch(server, {host.id(), server.root()});
        const std::unique_ptr<Program> program = guest(server, form, host);
        ASSERT_TRUE(guest_draws(server, form, host)) << form.name << program->error_output();
        EXPECT_EQ(watch.changes(), std::vector<std::string>{}) << form.name << ", while it draws";
        program->signal(SIGTERM);
        EXPECT_EQ(program->wait_for_exit(), 0) << form.name << program->error_output();
        EXPECT_EQ(watch.changes(), std::vector<std::string>{}) << form.name << ", once it has gone";
        EXPECT_EQ(window_properties(server, host.id()), host_before) << form.name;
        EXPECT_EQ(window_properties(server, server.root()), root_before) << form.name;
    }
}

// On a host whose owner asks for no event at all, the program asks only for the window's resizes
// and exposures, and for nothing on the root window unless it draws there.
TEST(HostWindow, OnAHostWhoseOwnerAsksForNoEventOnlyResizesAndExposuresAreAskedFor) {
    for (const GuestForm& form : GUEST_FORMS) {
        XServer server;
        HostWindow host(server, 640, 360, 0);
        const long root_before = all_event_masks(server, server.root());
        const std::unique_ptr<Program> program = guest(server, form, host);
        ASSERT_TRUE(guest_draws(server, form, host)) << form.name << program->error_output();
        if (form.in_root) {
            EXPECT_EQ(all_event_masks(server, server.root()) & ~root_before & ~(STRUCTURE_NOTIFY | EXPOSURE), 0);
            EXPECT_EQ(all_event_masks(server, host.id()), 0);
        } else {
            EXPECT_EQ(all_event_masks(server, host.id()), STRUCTURE_NOTIFY | EXPOSURE) << form.name;
            EXPECT_EQ(all_event_masks(server, server.root()), root_before) << form.name;
        }
        program->signal(SIGTERM);
        EXPECT_EQ(program->wait_for_exit(), 0) << form.name << program->error_output();
    }
}

TEST(HostWindow, FollowsTheHostsResizeAndDrawsAgainWhatWasUncovered) {
    XServer server;
    HostWindow host(server, 640, 360);
    Program program(server, ANIMACOES_EXECUTABLE, {},
                    {"--window-id", host.id_text(), "--animation", "celestial-bodies"});
    ASSERT_TRUE(eventually([&] { return shows_bodies_over(host.capture()); }, 10s)) << program.error_output();
    host.resize(1280, 900);
    // Bodies over the whole of the new size, past the old.
    EXPECT_TRUE(eventually(
        [&] {
            const Image image = host.capture();
            return image.width == 1280 && image.height == 900 && shows_bodies_over(image);
        },
        10s))
        << program.error_output();
    host.cover({100, 200, 600, 300});
    EXPECT_TRUE(eventually([&] { return std::ranges::count(host.capture().pixels, COVER_COLOUR) == 0; }, 5s));
    program.signal(SIGINT);
    EXPECT_EQ(program.wait_for_exit(), 0) << program.error_output();
}

// Screens of every shape a host gives: 5:4, 16:10, portrait, and the preview of a settings dialog.
constexpr std::pair<int, int> HOST_SHAPES[] = {{1280, 1024}, {1920, 1200}, {1080, 1920}, {160, 120}};

// The bodies take the window's shape: they reach every edge, as dense as in the 16:9 scene (1000
// bodies there), and in the preview's miniature they are points, not a blur of blots.
TEST(HostWindow, TheBodiesSpreadOverAHostWindowOfAnyShapeAsDenseAsAt16By9) {
    XServer server({1920, 1920, 24, false, 0});
    for (const auto& [width, height] : HOST_SHAPES) {
        const std::string where = std::to_string(width) + " x " + std::to_string(height);
        HostWindow host(server, width, height);
        Program program(server, ANIMACOES_EXECUTABLE, {}, {"--window-id", host.id_text()});
        Image image;
        ASSERT_TRUE(eventually([&] { return shows_bodies_over(image = host.capture()); }, 10s))
            << where << program.error_output();
        const double scale = std::min(width / 1920.0, height / 1080.0);
        const double bodies = 1000 * (width / scale) * (height / scale) / (1920.0 * 1080);
        // Overlapping bodies make one blob: more where they are denser on the screen.
        EXPECT_GT(static_cast<double>(find_blobs(image).size()), bodies * (scale < 0.1 ? 0.3 : 0.6)) << where;
        const auto inked = std::ranges::count_if(image.pixels, [](Rgb pixel) { return !pixel.is_black(); });
        EXPECT_LT(static_cast<double>(inked), 0.15 * width * height) << where << ": ink over much of the window";
        program.signal(SIGTERM);
        EXPECT_EQ(program.wait_for_exit(), 0) << where << program.error_output();
    }
}

// The fireworks rise from the window's own bottom row, across its whole width.
TEST(HostWindow, TheFireworksRiseFromTheBottomRowOfAHostWindowOfAnyShapeAcrossItsWidth) {
    XServer server({1920, 1920, 24, false, 0});
    for (const auto& [width, height] : HOST_SHAPES) {
        const std::string where = std::to_string(width) + " x " + std::to_string(height);
        HostWindow host(server, width, height);
        Program program(server, ANIMACOES_EXECUTABLE, {}, {"--window-id", host.id_text(), "--animation", "fireworks"});
        // A firework's first disc, risen 5 to 15 px of the scene, of radius 3 to 6.
        const double scale = std::min(width / 1920.0, height / 1080.0);
        const int launch_row = height - 2 - static_cast<int>(12 * scale);
        bool at_bottom = false, at_left = false, at_right = false, high = false;
        eventually(
            [&] {
                for (const Blob& blob : find_blobs(host.capture())) {
                    if (!is_firework(blob)) {
                        continue;
                    }
                    at_bottom = at_bottom || blob.bottom >= launch_row;
                    at_left = at_left || blob.right < width / 10;
                    at_right = at_right || blob.left >= width * 9 / 10;
                    high = high || blob.top < height / 10;
                }
                return at_bottom && at_left && at_right && high;
            },
            20s);
        EXPECT_TRUE(at_bottom) << where << ": launched from the bottom row";
        EXPECT_TRUE(at_left && at_right) << where << ": across the whole width";
        EXPECT_TRUE(high) << where << ": risen to the top";
        program.signal(SIGTERM);
        EXPECT_EQ(program.wait_for_exit(), 0) << where << program.error_output();
    }
}

// As xscreensaver stops its hack: the window may go before the signal comes.
TEST(HostWindow, AHostWindowThatGoesAwayEndsTheProgramAtOnceWithStatusZeroAndNothingSaid) {
    for (const char* animation : {"celestial-bodies", "fireworks"}) {
        XServer server;
        HostWindow host(server, 800, 450);
        Program program(server, ANIMACOES_EXECUTABLE, {}, {"--window-id", host.id_text(), "--animation", animation});
        ASSERT_TRUE(eventually([&] { return !find_blobs(host.capture()).empty(); }, 10s))
            << animation << program.error_output();
        host.destroy();
        EXPECT_EQ(program.wait_for_exit(), 0) << animation;
        EXPECT_EQ(program.error_output(), "") << animation;
    }
}

// An id above 32 bits names no X window: cut to 32 bits it would name the host's, drawn in
// unasked.
TEST(HostWindow, AnIdThatNamesNoWindowIsOneLineAndStatusOneAndAMalformedOneIsRefusedByItsValue) {
    XServer server;
    HostWindow host(server, 320, 180);
    const std::string above_32_bits =
        "0x1" + std::string(8 - (host.id_text().size() - 2), '0') + host.id_text().substr(2);
    const struct {
        std::string id;
        int status;
        std::string said;
    } cases[] = {
        {"0x7ffff0", 1, "animacoes: no window 0x7ffff0 on the X display\n"},
        {"0x7z", 2,
         "animacoes: \"0x7z\" is not a window id: 0x and hexadecimal digits, or decimal, 32 bits at most (try "
         "--help)\n"},
        {above_32_bits, 2,
         "animacoes: \"" + above_32_bits +
             "\" is not a window id: 0x and hexadecimal digits, or decimal, 32 bits at most (try --help)\n"},
    };
    for (const auto& c : cases) {
        Program program(server, ANIMACOES_EXECUTABLE, {}, {"--window-id", c.id, "--root"});
        EXPECT_EQ(program.wait_for_exit(), c.status) << c.id;
        EXPECT_EQ(program.error_output(), c.said) << c.id;
    }
    EXPECT_TRUE(find_blobs(host.capture()).empty()) << "drawn in the host's window under another id";
}

TEST(Root, DrawsInXscreensaversWindowWithEitherSpellingAndInTheRootWindowWithoutIt) {
    for (const char* option : {"--root", "-root"}) {
        XServer server;
        HostWindow host(server, 960, 540);
        Program program(server, ANIMACOES_EXECUTABLE, {"XSCREENSAVER_WINDOW=" + host.id_text()},
                        {option, "--animation", "fireworks"});
        EXPECT_TRUE(eventually([&] { return shows_fireworks_alone(host.capture()); }, 10s))
            << option << program.error_output();
        program.signal(SIGTERM);
        EXPECT_EQ(program.wait_for_exit(), 0) << option << program.error_output();
    }
    XServer server;
    Program program(server, ANIMACOES_EXECUTABLE, {}, {"-root"});
    EXPECT_TRUE(eventually([&] { return shows_bodies_over(capture_window(server.connection(), server.root())); }, 10s))
        << program.error_output();
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_for_exit(), 0) << program.error_output();
}

// xscreensaver's preview adds --window-id to the programs line's --root, and its hacks' options
// have one dash: the window named by its id is drawn in, never $XSCREENSAVER_WINDOW's.
TEST(Root, WithAWindowIdInEitherOrderAndEitherSpellingTheWindowNamedByItsIdIsDrawnIn) {
    const std::vector<std::vector<std::string>> forms = {
        {"--root", "--window-id"},
        {"--window-id", "--root"},
        {"-root", "-window-id"},
        {"-window-id", "-root", "-fps"},
    };
    for (const std::vector<std::string>& form : forms) {
        XServer server;
        HostWindow named(server, 640, 360);
        HostWindow daemons(server, 320, 180);
        std::vector<std::string> arguments;
        for (const std::string& argument : form) {
            arguments.push_back(argument);
            if (argument.ends_with("window-id")) {
                arguments.push_back(named.id_text());
            }
        }
        Program program(server, ANIMACOES_EXECUTABLE, {"XSCREENSAVER_WINDOW=" + daemons.id_text()}, arguments);
        EXPECT_TRUE(eventually([&] { return shows_bodies_over(named.capture()); }, 10s))
            << form[0] << ' ' << form[1] << program.error_output();
        EXPECT_TRUE(find_blobs(daemons.capture()).empty()) << form[0] << ' ' << form[1];
        program.signal(SIGTERM);
        EXPECT_EQ(program.wait_for_exit(), 0) << program.error_output();
        EXPECT_EQ(program.error_output(), "");
    }
}

// The white of the frame-rate text's ink: in the fireworks, which draw no white, only the text.
Rect white_extent(const Image& image) {
    int left = image.width, top = image.height, right = -1, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y) == Rgb{255, 255, 255}) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? Rect{0, 0, 0, 0} : Rect{left, top, right - left + 1, bottom - top + 1};
}

// With -fps, as xscreensaver's "Show frame rate" passes it, the frames a second are written in the
// window's bottom-left corner once a second has been measured, and nowhere else; without it,
// nothing is.
TEST(HostWindow, WithFpsTheFramesASecondAreWrittenInTheBottomLeftCornerAtTheWindowsSize) {
    const struct { int width, height; } sizes[] = {{640, 360}, {160, 120}, {1280, 1024}};
    for (const auto& size : sizes) {
        for (const bool fps : {true, false}) {
            XServer server;
            HostWindow host(server, size.width, size.height);
            std::vector<std::string> arguments{"--window-id", host.id_text(), "--animation", "fireworks"};
            if (fps) {
                arguments.push_back("-fps");
            }
            Program program(server, ANIMACOES_EXECUTABLE, {}, arguments);
            const std::string told =
                std::to_string(size.width) + " x " + std::to_string(size.height) + (fps ? " with -fps" : " without");
            ASSERT_TRUE(eventually([&] { return !find_blobs(host.capture()).empty(); }, 10s))
                << told << program.error_output();
            Rect text{0, 0, 0, 0};
            const bool written = eventually(
                [&] {
                    text = white_extent(host.capture());
                    return text.width > 0;
                },
                fps ? 5s : 2s);
            EXPECT_EQ(written, fps) << told;
            if (fps) {
                // Left and low: within a sixth of the width from the left edge, and its lowest
                // ink within a tenth of the height, and 12 px, of the bottom.
                EXPECT_LT(text.x, std::max(12, size.width / 6)) << told;
                EXPECT_GT(text.y + text.height, size.height - std::max(12, size.height / 10)) << told;
                EXPECT_LT(text.width, size.width / 2 + 40) << told;
                EXPECT_LT(text.height, std::max(16, size.height / 12)) << told;
            }
            program.signal(SIGTERM);
            EXPECT_EQ(program.wait_for_exit(), 0) << told << program.error_output();
        }
    }
}

// The real host: activated, xscreensaver runs the program in its own window over the screen;
// deactivated, it stops it, and the program says nothing as it goes.
TEST(Xscreensaver, ActivatedItShowsTheChosenAnimationAndDeactivatedItEndsThePrograms) {
    for (const char* arguments : {"", "--animation fireworks"}) {
        XServer server;
        XscreensaverSession xscreensaver(server, arguments);
        ASSERT_TRUE(xscreensaver.activate()) << xscreensaver.log();
        // Blanked, the daemon takes its own seconds (a look for a GL visual, a screenshot) before
        // it starts the program: the picture is waited for from the program's start.
        ASSERT_TRUE(eventually([&] { return xscreensaver.hack_running(); }, 20s))
            << arguments << ": never started" << xscreensaver.log();
        const bool fireworks = std::string(arguments).find("fireworks") != std::string::npos;
        EXPECT_TRUE(eventually(
            [&] {
                const Image screen = capture_window(server.connection(), server.root());
                return fireworks ? shows_fireworks_alone(screen) : shows_bodies_over(screen);
            },
            15s))
            << arguments << xscreensaver.log();
        EXPECT_TRUE(xscreensaver.hack_running()) << arguments;
        ASSERT_TRUE(xscreensaver.deactivate()) << xscreensaver.log();
        EXPECT_TRUE(eventually([&] { return !xscreensaver.hack_running(); }, 5s)) << arguments;
        EXPECT_EQ(xscreensaver.log().find("animacoes:"), std::string::npos) << xscreensaver.log();
    }
}

// Built on SDL alone (make test-sdl-only, which alone runs this), the program cannot watch another
// program's window: asked to draw in one, or in the root window, it says so in one line and ends
// with status 1, and the window is left as it was.
TEST(SdlAlone, AHostsWindowAndTheRootWindowAreRefusedWithOneLineAndStatusOneAndLeftAsTheyWere) {
    XServer server;
    HostWindow host(server, 640, 360);
    PropertyWatch watch(server, {host.id(), server.root()});
    // With the watch's own selection of the property changes.
    const HostWindow::State host_before = host.state();
    const auto host_properties = window_properties(server, host.id());
    const auto root_properties = window_properties(server, server.root());
    const struct {
        std::vector<std::string> environment;
        std::vector<std::string> arguments;
    } cases[] = {
        {{}, {"--window-id", host.id_text()}},
        {{"XSCREENSAVER_WINDOW=" + host.id_text()}, {"--root"}},
        {{}, {"-root"}},
    };
    for (const auto& c : cases) {
        Program program(server, ANIMACOES_EXECUTABLE, c.environment, c.arguments);
        EXPECT_EQ(program.wait_for_exit(), 1) << c.arguments[0];
        EXPECT_EQ(program.error_output(),
                  "animacoes: drawing in another program's window is not possible on this system\n")
            << c.arguments[0];
    }
    EXPECT_TRUE(find_blobs(host.capture()).empty());
    EXPECT_EQ(host.state(), host_before);
    EXPECT_EQ(watch.changes(), std::vector<std::string>{});
    EXPECT_EQ(window_properties(server, host.id()), host_properties);
    EXPECT_EQ(window_properties(server, server.root()), root_properties);
}

}  // namespace
