// The web build in headless Chromium: the page of ANIMACOES_WEB_BUILD served on 127.0.0.1, each
// test with a browser of its own, worked from the keyboard and seen in its screenshots.
#include "browser.h"
#include "expect.h"
#include "served_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace e2e;

constexpr const char* ENDED_MESSAGE = "O programa terminou. Recarregue a página para o iniciar de novo.";
constexpr const char* ENDED_LOG = "animacoes: status 0";

// Counts the canvas's putImageData calls, and the frames they make: a frame may put several
// boxes, all in one run of the page's script, which ends before its microtasks run.
constexpr const char* COUNT_FRAMES = R"(
(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    let inFrame = false;
    window.animacoesPuts = 0;
    window.animacoesFrames = 0;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        ++window.animacoesPuts;
        if (!inFrame) {
            inFrame = true;
            ++window.animacoesFrames;
            queueMicrotask(() => { inFrame = false; });
        }
        return put.apply(this, args);
    };
})();
)";

// The folder make web left the page in; empty when ANIMACOES_WEB_BUILD names none with a page.
std::filesystem::path web_build() {
    const char* folder = std::getenv("ANIMACOES_WEB_BUILD");
    if (!folder || !std::filesystem::exists(std::filesystem::path(folder) / "index.html")) {
        return {};
    }
    return folder;
}

std::string line_of(const ConsoleEntry& entry) {
    return entry.source + " " + entry.level + ": " + entry.text + (entry.url.empty() ? "" : " (" + entry.url + ")");
}

// #message's text while it is shown; empty while it is hidden.
constexpr const char* SHOWN_MESSAGE =
    "(() => { const m = document.getElementById('message');"
    " return m && !m.hidden && getComputedStyle(m).display !== 'none' ? m.textContent.trim() : ''; })()";

struct Viewport {
    int width, height;
    double device_scale;
};

void PrintTo(const Viewport& viewport, std::ostream* out) {
    *out << viewport.width << " x " << viewport.height << " at " << viewport.device_scale;
}

class Web : public testing::Test {
protected:
    void SetUp() override {
        if (web_build().empty()) {
            GTEST_SKIP() << "ANIMACOES_WEB_BUILD names no folder with index.html: run make test-web";
        }
        browser_.emplace();
    }

    // Every test's page says no error, from the program or the browser, but where it must.
    void TearDown() override {
        if (browser_ && !errors_expected_) {
            for (const ConsoleEntry& entry : browser_->errors()) {
                ADD_FAILURE() << line_of(entry);
            }
        }
        browser_.reset();
        served_.reset();
        if (!copy_.empty()) {
            std::filesystem::remove_all(copy_);
        }
    }

    // The page of `folder` at the viewport's size.
    void load(Viewport viewport, const std::filesystem::path& folder) {
        served_.emplace(folder);
        browser_->set_viewport(viewport.width, viewport.height, viewport.device_scale);
        browser_->run_first_on_every_document(COUNT_FRAMES);
        browser_->navigate(served_->url("index.html"));
    }

    // The web build's page at the viewport's size, once its title is the menu's; false if it never is.
    bool open(Viewport viewport) {
        load(viewport, web_build());
        return title_becomes(MENU_CAPTION);
    }

    std::string title() { return browser_->evaluate("document.title").get<std::string>(); }

    bool title_becomes(const std::string& expected) {
        return eventually([&] { return title() == expected; }, 20s);
    }

    std::string said() {
        std::string lines;
        for (const ConsoleEntry& entry : browser_->console()) {
            lines += "\n  " + line_of(entry);
        }
        return lines;
    }

    Look look() {
        return [this] { return browser_->screenshot(); };
    }

    // Escape, then the page's ending: its message shown and the ordinary status logged.
    testing::AssertionResult ends_on_escape() {
        browser_->press("Escape");
        const auto logged = [&] {
            for (const ConsoleEntry& entry : browser_->console()) {
                if (entry.source == "console" && entry.level == "log" && entry.text == ENDED_LOG) {
                    return true;
                }
            }
            return false;
        };
        const bool ended = eventually(logged, 10s);
        const bool told = eventually([&] { return browser_->evaluate(SHOWN_MESSAGE) == ENDED_MESSAGE; }, 10s);
        if (ended && told) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << "after Escape, the message shown: \"" << browser_->evaluate(SHOWN_MESSAGE).get<std::string>()
               << "\"; the console:" << said();
    }

    // The frames the page drew a second over a few seconds of the animation, by the page's clock,
    // and the boxes it put on the canvas.
    void print_frames_a_second(const char* animation) {
        const std::string count = "[window.animacoesFrames, window.animacoesPuts, performance.now()]";
        const Json before = browser_->evaluate(count);
        let_run(3s);
        const Json after = browser_->evaluate(count);
        const double seconds = (after[2].get<double>() - before[2].get<double>()) / 1000;
        const double frames = (after[0].get<double>() - before[0].get<double>()) / seconds;
        const double puts = (after[1].get<double>() - before[1].get<double>()) / seconds;
        std::cout << animation << ": " << frames << " frames a second, " << puts << " boxes put a second\n";
    }

    std::optional<ServedFolder> served_;
    std::optional<Browser> browser_;
    // A folder of the test's own, removed at its end (its links, not what they name).
    std::filesystem::path copy_;
    bool errors_expected_ = false;
};

class WebMenu : public Web, public testing::WithParamInterface<Viewport> {};

// The canvas fills the viewport at the device's pixels; the scene is drawn at the scale at which
// it fits, centred.
TEST_P(WebMenu, ShowsItsFiveLinesAtTheirPointsUnderItsTitleAndEndsOnEscape) {
    const Viewport viewport = GetParam();
    ASSERT_TRUE(open(viewport)) << "title: " << title() << said();
    EXPECT_EQ(browser_->evaluate("document.getElementById('message').hidden"), true);
    Image image;
    const bool shown = eventually([&] { return lines_at_their_points(image = browser_->screenshot()); }, 10s);
    EXPECT_EQ(image.width, static_cast<int>(viewport.width * viewport.device_scale));
    EXPECT_EQ(image.height, static_cast<int>(viewport.height * viewport.device_scale));
    EXPECT_TRUE(shown) << find_bands(image).size() << " lines in a picture of " << image.width << " x " << image.height;
    EXPECT_TRUE(ends_on_escape());
}

// The last, of another shape than the scene's: the scene between black bands above and below.
INSTANTIATE_TEST_SUITE_P(Viewports, WebMenu,
                         testing::Values(Viewport{1920, 1080, 1}, Viewport{1366, 768, 2}, Viewport{1280, 1024, 1.25}),
                         [](const testing::TestParamInfo<Viewport>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    "AtScale" + std::to_string(static_cast<int>(info.param.device_scale * 100)) +
                                    "Percent";
                         });

// An animation: the key that starts it from the menu, its title, what it shows, and its name.
struct Animation {
    const char* key;
    const char* caption;
    void (*expect_shown)(const Look&);
    const char* name;
};

void PrintTo(const Animation& animation, std::ostream* out) { *out << animation.name; }

class WebAnimation : public Web, public testing::WithParamInterface<Animation> {};

TEST_P(WebAnimation, ItsKeyOnTheMenuShowsItUnderItsTitleUntilEscape) {
    const Animation& animation = GetParam();
    ASSERT_TRUE(open({scene::WIDTH, scene::HEIGHT, 1})) << "title: " << title() << said();
    ASSERT_TRUE(eventually([&] { return lines_at_their_points(browser_->screenshot()); }, 10s));
    browser_->press(animation.key);
    ASSERT_TRUE(title_becomes(animation.caption)) << "title: " << title() << said();
    animation.expect_shown(look());
    print_frames_a_second(animation.name);
    EXPECT_TRUE(ends_on_escape());
}

INSTANTIATE_TEST_SUITE_P(
    Animations, WebAnimation,
    testing::Values(Animation{"1", BODIES_CAPTION, expect_about_a_thousand_grey_discs_drifting_slowly,
                              "celestial bodies"},
                    Animation{"2", FIREWORKS_CAPTION, expect_discs_of_the_fireworks_colours_rising, "fireworks"}),
    [](const testing::TestParamInfo<Animation>& info) {
        return info.param.key == std::string("1") ? "OneShowsTheBodiesDrifting" : "TwoShowsTheFireworksRising";
    });

class WebStartFailure : public Web, public testing::WithParamInterface<const char*> {};

// Without one of its files the program cannot start, and the page says so: in one line on the
// page, and to the console as an error.
TEST_P(WebStartFailure, IsShownInOneLineAndGivenToTheConsoleAsAnError) {
    errors_expected_ = true;
    // The page's folder as make web left it, but for the one file, each entry a link to its own.
    copy_ = own_folder("web");
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(web_build())) {
        if (entry.path().filename() != GetParam()) {
            std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), copy_ / entry.path().filename());
        }
    }
    load({scene::WIDTH, scene::HEIGHT, 1}, copy_);
    std::string shown;
    EXPECT_TRUE(
        eventually([&] { return !(shown = browser_->evaluate(SHOWN_MESSAGE).get<std::string>()).empty(); }, 20s))
        << "nothing shown; the console:" << said();
    EXPECT_EQ(shown.find('\n'), std::string::npos) << shown;
    EXPECT_NE(shown, ENDED_MESSAGE);
    const std::vector<ConsoleEntry> entries = browser_->console();
    EXPECT_TRUE(
        std::any_of(entries.begin(), entries.end(),
                    [](const ConsoleEntry& entry) { return entry.source == "console" && entry.level == "error"; }))
        << "no console.error; the console:" << said();
}

INSTANTIATE_TEST_SUITE_P(WithoutOneFile, WebStartFailure,
                         testing::Values("animacoes.js", "animacoes.wasm", "animacoes.data"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = std::string("Without_") + info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

}  // namespace
