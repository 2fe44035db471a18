// The web build in headless Chromium and Firefox: the page of ANIMACOES_WEB_BUILD served on
// 127.0.0.1, each test with a browser of its own, worked from the keyboard or by touch and seen in
// its screenshots.
#include "browser.h"
#include "expect.h"
#include "firefox.h"
#include "program.h"
#include "served_folder.h"
#include "x_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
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

    // The page's title; empty while a document replaces another, which answers nothing.
    std::string title() {
        try {
            return browser_->evaluate("document.title").get<std::string>();
        } catch (const std::runtime_error&) {
            return {};
        }
    }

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
        return ends();
    }

    // The page's ending: its message shown and the ordinary status logged.
    testing::AssertionResult ends() {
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
               << "at the end, the message shown: \"" << browser_->evaluate(SHOWN_MESSAGE).get<std::string>()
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
    EXPECT_EQ(browser_->evaluate("document.getElementById('controls').hidden"), true) << "touch controls on a desktop";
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

// The browser's own keys and wheel, while an animation runs: each arrives at a listener the page
// adds after the program's, its default not prevented. The program's keys still work around them.
struct BrowserKey {
    const char* key;
    int modifiers;
};

// Zoom in, out and back; find; the address bar; the focus's move; the developer tools.
constexpr BrowserKey BROWSER_KEYS[] = {
    {"=", Browser::CTRL}, {"-", Browser::CTRL}, {"0", Browser::CTRL}, {"f", Browser::CTRL},
    {"l", Browser::CTRL}, {"Tab", 0},           {"F12", 0},
};

// Those that leave the page's document, as headless Chromium does: reload, reload, history's back;
// each is tried on an animation of its own.
constexpr BrowserKey LEAVING_KEYS[] = {{"F5", 0}, {"r", Browser::CTRL}, {"ArrowLeft", Browser::ALT}};

// What the listener heard, on the console, which outlives a reload: one line an event, its key (or
// "wheel"), Ctrl, and whether its default was prevented.
constexpr const char* LISTEN_AFTER_THE_PAGE = R"(
(() => {
    const tell = (event, what) => console.log('heard: ' + what + (event.ctrlKey ? ' ctrl' : '') +
                                              (event.defaultPrevented ? ' prevented' : ''));
    window.addEventListener('keydown', (event) => tell(event, event.key));
    window.addEventListener('wheel', (event) => tell(event, 'wheel'), {passive: false});
    window.animacoesDocument = true;
    return true;
})()
)";

class WebKeys : public Web {
protected:
    // The bodies under way, and the listener added after the page's.
    void start_the_bodies_and_listen() {
        ASSERT_TRUE(title_becomes(MENU_CAPTION)) << "title: " << title() << said();
        ASSERT_TRUE(eventually([&] { return lines_at_their_points(browser_->screenshot()); }, 10s));
        browser_->press("1");
        ASSERT_TRUE(title_becomes(BODIES_CAPTION)) << "title: " << title() << said();
        ASSERT_EQ(browser_->evaluate(LISTEN_AFTER_THE_PAGE), true);
    }

    std::vector<std::string> heard() {
        std::vector<std::string> lines;
        for (const ConsoleEntry& entry : browser_->console()) {
            if (entry.source == "console" && entry.text.starts_with("heard: ")) {
                lines.push_back(entry.text.substr(7));
            }
        }
        return lines;
    }

    static std::string line_of(const BrowserKey& key) {
        return std::string(key.key) + (key.modifiers & Browser::CTRL ? " ctrl" : "");
    }
};

TEST_F(WebKeys, TheBrowsersOwnKeysAndWheelKeepTheirDefaultsWhileAnAnimationRuns) {
    ASSERT_TRUE(open({scene::WIDTH, scene::HEIGHT, 1})) << "title: " << title() << said();
    ASSERT_NO_FATAL_FAILURE(start_the_bodies_and_listen());
    std::vector<std::string> expected;
    for (const BrowserKey& key : BROWSER_KEYS) {
        browser_->press(key.key, key.modifiers);
        expected.push_back(line_of(key));
    }
    browser_->wheel(scene::WIDTH / 2, scene::HEIGHT / 2, Browser::CTRL);
    expected.emplace_back("wheel ctrl");
    EXPECT_TRUE(eventually([&] { return heard().size() >= expected.size(); }, 10s));
    EXPECT_EQ(heard(), expected) << "a key or the wheel with \" prevented\" had its default taken (zoom, find, address "
                                    "bar, focus, history, developer tools)";
    EXPECT_EQ(title(), BODIES_CAPTION) << "a browser's key reached the program as one of its own";
    EXPECT_TRUE(ends_on_escape());
    // Once the program has ended, its own keys are the browser's again.
    browser_->press("Escape");
    browser_->press("1");
    expected.insert(expected.end(), {"Escape", "Escape", "1"});
    EXPECT_TRUE(eventually([&] { return heard().size() >= expected.size(); }, 10s));
    EXPECT_EQ(heard(), expected) << "a key's default taken after the program's end";
}

// F5, Ctrl+R and Alt+Left, their default not prevented, leave the page's document: reloaded (the
// menu again), then back in the history.
TEST_F(WebKeys, F5CtrlRAndAltLeftReloadAndGoBackDuringAnAnimation) {
    ASSERT_TRUE(open({scene::WIDTH, scene::HEIGHT, 1})) << "title: " << title() << said();
    std::vector<std::string> expected;
    for (const BrowserKey& key : LEAVING_KEYS) {
        ASSERT_NO_FATAL_FAILURE(start_the_bodies_and_listen());
        browser_->press(key.key, key.modifiers);
        expected.push_back(line_of(key));
        const auto left = [&] {
            try {
                return browser_->evaluate("window.animacoesDocument === undefined") == true;
            } catch (const std::runtime_error&) {
                return false;  // the document is being replaced
            }
        };
        EXPECT_TRUE(eventually(left, 10s)) << line_of(key) << " left the page's document as it was";
    }
    EXPECT_EQ(heard(), expected);
    EXPECT_EQ(browser_->evaluate("location.href"), "about:blank") << "Alt+Left went back to the page before";
}

// The page's full-screen requests, and the event each was asked from.
constexpr const char* WATCH_FULL_SCREEN = R"(
(() => {
    window.fullScreenAsked = [];
    const request = Element.prototype.requestFullscreen;
    Element.prototype.requestFullscreen = function (...args) {
        fullScreenAsked.push(window.event ? window.event.type : 'none');
        return request.apply(this, args);
    };
})();
)";

// F11's press and release, back to back as a quick tap, ask for the full screen from the press's
// own handler, which browsers require, and headless Chromium grants it. In it, Escape still ends
// the program (the page holds Escape while it runs); once it has ended, Escape leaves the full
// screen.
TEST_F(WebKeys, F11GivesTheFullScreenOnAQuickTapAndEscapeInItStillEnds) {
    browser_->run_first_on_every_document(WATCH_FULL_SCREEN);
    ASSERT_TRUE(open({scene::WIDTH, scene::HEIGHT, 1})) << "title: " << title() << said();
    browser_->press("F11");
    const auto full = [&] { return browser_->evaluate("!!document.fullscreenElement") == true; };
    EXPECT_TRUE(eventually(full, 5s)) << "no full screen";
    EXPECT_EQ(browser_->evaluate("fullScreenAsked"), Json::array({"keydown"}));
    browser_->press("1");
    EXPECT_TRUE(title_becomes(BODIES_CAPTION)) << "title: " << title() << said();
    EXPECT_TRUE(ends_on_escape());
    EXPECT_TRUE(full()) << "the program's Escape left the full screen";
    browser_->press("Escape");
    EXPECT_TRUE(eventually([&] { return !full(); }, 5s)) << "Escape, after the end, left the full screen as it was";
}

// The page says what it is: Portuguese, a main landmark, a description, and the canvas an image
// (role img, "image" in Chromium's tree) named by the screen's caption, as a screen reader finds it.
TEST_F(Web, HasItsLandmarksAndNamesItsCanvasByEachScreensCaption) {
    ASSERT_TRUE(open({scene::WIDTH, scene::HEIGHT, 1})) << "title: " << title() << said();
    EXPECT_EQ(browser_->evaluate("document.documentElement.lang"), "pt");
    EXPECT_EQ(browser_->evaluate("document.querySelectorAll('main').length"), 1);
    EXPECT_GT(browser_->evaluate("document.querySelector('meta[name=description]').content.length").get<int>(), 50);
    EXPECT_TRUE(eventually([&] { return browser_->find_by_role("image", MENU_CAPTION).has_value(); }, 5s));
    browser_->press("1");
    ASSERT_TRUE(title_becomes(BODIES_CAPTION)) << "title: " << title() << said();
    EXPECT_TRUE(eventually([&] { return browser_->find_by_role("image", BODIES_CAPTION).has_value(); }, 5s));
    EXPECT_TRUE(ends_on_escape());
}

// A phone: a page of 390 × 844 CSS pixels at ratio 3, touch alone, a phone's user agent.
constexpr Viewport PHONE{390, 844, 3};
constexpr const char* PHONE_AGENT =
    "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/156.0.0.0 Mobile Safari/537.36";

// The fireworks from the page's own bottom row: a firework's disc within its bottom tenth, where
// the scene's shape alone would put none (its bottom edge at two thirds of a portrait page).
bool fireworks_from_the_bottom_tenth(const Image& image) {
    for (const Blob& blob : find_blobs(image)) {
        if (is_firework(blob) && blob.centre_y() > image.height * 0.9) {
            return true;
        }
    }
    return false;
}

// Bodies over the whole portrait page: a few dozen at least in its top tenth and in its bottom
// tenth, where the scene's shape alone would put none.
bool bodies_in_the_top_and_bottom_tenths(const Image& image) {
    int top = 0, bottom = 0;
    for (const Blob& blob : find_blobs(image)) {
        if (is_grey_body(blob.colour)) {
            top += blob.centre_y() < image.height * 0.1;
            bottom += blob.centre_y() > image.height * 0.9;
        }
    }
    return top >= 30 && bottom >= 30;
}

// A choice on the phone: its button's name, the title it leads to, what that screen shows, and its
// name.
struct PhoneChoice {
    const char* control;
    const char* caption;
    bool (*shown)(const Image&);
    const char* name;
};

void PrintTo(const PhoneChoice& choice, std::ostream* out) { *out << choice.name; }

class WebPhone : public Web, public testing::WithParamInterface<PhoneChoice> {
protected:
    // The control of that name, found as a screen reader finds it (a button), tapped with a finger.
    testing::AssertionResult tap_control(const std::string& name) {
        std::optional<std::pair<double, double>> at;
        if (!eventually([&] { return (at = browser_->find_by_role("button", name)).has_value(); }, 10s)) {
            return testing::AssertionFailure() << "no button named \"" << name << "\"";
        }
        browser_->tap(at->first, at->second);
        return testing::AssertionSuccess();
    }
};

// The menu's choices are buttons, in Portuguese and at 16 CSS px or more; each starts its animation
// over the whole portrait page, and the way out ends it.
TEST_P(WebPhone, ItsControlStartsTheAnimationOverThePageAndSairEndsIt) {
    const PhoneChoice& choice = GetParam();
    browser_->emulate_phone(PHONE.width, PHONE.height, PHONE.device_scale, PHONE_AGENT);
    ASSERT_TRUE(open(PHONE)) << "title: " << title() << said();
    const Json sizes = browser_->evaluate(
        "[...document.querySelectorAll('#controls button:not([hidden])')].map(b => "
        "parseFloat(getComputedStyle(b).fontSize))");
    ASSERT_EQ(sizes.size(), 3U) << "the menu's buttons: " << sizes.dump();
    for (const Json& size : sizes) {
        EXPECT_GE(size.get<double>(), 16) << "a control's text in CSS px";
    }
    ASSERT_TRUE(tap_control(choice.control));
    ASSERT_TRUE(title_becomes(choice.caption)) << "title: " << title() << said();
    Image image;
    EXPECT_TRUE(eventually([&] { return choice.shown(image = browser_->screenshot()); }, 15s))
        << "not over the portrait page of " << image.width << " x " << image.height;
    EXPECT_FALSE(browser_->find_by_role("button", choice.control)) << "the menu's choice during the animation";
    ASSERT_TRUE(tap_control("Sair"));
    EXPECT_TRUE(ends());
}

INSTANTIATE_TEST_SUITE_P(Choices, WebPhone,
                         testing::Values(PhoneChoice{"1 - Movimento dos Astros Celestes", BODIES_CAPTION,
                                                     bodies_in_the_top_and_bottom_tenths, "bodies"},
                                         PhoneChoice{"2 - Fogos de Artifício", FIREWORKS_CAPTION,
                                                     fireworks_from_the_bottom_tenth, "fireworks"}),
                         [](const testing::TestParamInfo<PhoneChoice>& info) {
                             return info.param.name == std::string("bodies") ? "BodiesOverThePage"
                                                                             : "FireworksFromItsBottomRow";
                         });

// Opened from the file system, the page cannot fetch its program: one line says it must be served,
// and how.
TEST_F(Web, OpenedAsAFileSaysInOneLineThatItMustBeServedAndHow) {
    browser_->navigate("file://" + std::filesystem::absolute(web_build() / "index.html").string());
    std::string shown;
    EXPECT_TRUE(
        eventually([&] { return !(shown = browser_->evaluate(SHOWN_MESSAGE).get<std::string>()).empty(); }, 10s));
    EXPECT_NE(shown.find("servidor"), std::string::npos) << shown;
    EXPECT_NE(shown.find("make serve-web"), std::string::npos) << shown;
    EXPECT_EQ(shown.find('\n'), std::string::npos) << shown;
}

// Over a slow connection, the page says how far its download has come until the menu's first frame.
TEST_F(Web, UnderASlowConnectionShowsItsDownloadsProgressUntilTheMenu) {
    browser_->throttle(40ms, 500'000);
    load({scene::WIDTH, scene::HEIGHT, 1}, web_build());
    const std::regex progress(R"(Carregando o programa: (\d+) %)");
    std::vector<int> seen;
    const bool menu = eventually(
        [&] {
            const Json state = browser_->evaluate(
                "[document.title, document.getElementById('loading')?.hidden ?? true, "
                "document.getElementById('loading')?.textContent ?? '']");
            std::smatch found;
            const std::string text = state[2].get<std::string>();
            if (!state[1].get<bool>() && std::regex_search(text, found, progress)) {
                seen.push_back(std::stoi(found[1]));
            }
            return state[0] == MENU_CAPTION;
        },
        90s);
    ASSERT_TRUE(menu) << "title: " << title() << said();
    ASSERT_FALSE(seen.empty()) << "no progress shown before the menu";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LT(seen.front(), 50);
    EXPECT_EQ(browser_->evaluate("document.getElementById('loading').hidden"), true);
    std::cout << "progress shown: " << seen.size() << " times, from " << seen.front() << " % to " << seen.back()
              << " %\n";
}

// The page's costs, as figures for docs/performance.md: printed, not checked.
class WebCost : public Web {
protected:
    // The busiest renderer's share of a core over `period`, in per cent.
    double renderer_share(std::chrono::milliseconds period) {
        const auto before = browser_->renderer_times();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(period);
        const auto after = browser_->renderer_times();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double most = 0;
        for (const auto& [id, time] : after) {
            double earlier = 0;
            for (const auto& [old_id, old_time] : before) {
                earlier = old_id == id ? old_time : earlier;
            }
            most = std::max(most, (time - earlier) / seconds * 100);
        }
        return most;
    }
};

// The long tasks of the page's main thread, the first frame and the page's marks, by the page's
// clock: the tasks observed from the page's start, buffered.
constexpr const char* WATCH_THE_START = R"(
(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => {
        for (const task of list.getEntries()) longTasks.push([task.startTime, task.duration]);
    }).observe({type: 'longtask', buffered: true});
    const put = CanvasRenderingContext2D.prototype.putImageData;
    window.firstFrame = 0;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        window.firstFrame = window.firstFrame || performance.now();
        return put.apply(this, args);
    };
    // The frame waits: each browser timer of 10 ms or more asked for, and how long it took.
    const timer = window.setTimeout;
    window.waits = [];
    window.setTimeout = function (callback, delay, ...rest) {
        const asked = performance.now();
        return timer.call(window, (...args) => {
            if (delay >= 10) waits.push([delay, performance.now() - asked]);
            return callback(...args);
        }, delay, ...rest);
    };
})();
)";

TEST_F(WebCost, TheStillMenusShareOfTheRenderer) {
    for (const Viewport viewport : {Viewport{1920, 1080, 1}, Viewport{1366, 768, 2}}) {
        ASSERT_TRUE(open(viewport)) << "title: " << title() << said();
        ASSERT_TRUE(eventually([&] { return lines_at_their_points(browser_->screenshot()); }, 10s));
        std::this_thread::sleep_for(1s);
        std::cout << "still menu at ";
        PrintTo(viewport, &std::cout);
        std::cout << ": " << renderer_share(5s) << " % of a core in the renderer over 5 s\n";
    }
    EXPECT_TRUE(ends_on_escape());
}

TEST_F(WebCost, TheLongTasksBeforeTheFirstFrame) {
    browser_->run_first_on_every_document(WATCH_THE_START);
    ASSERT_TRUE(open({scene::WIDTH, scene::HEIGHT, 1})) << "title: " << title() << said();
    ASSERT_TRUE(eventually([&] { return browser_->evaluate("window.firstFrame > 0") == true; }, 10s));
    std::this_thread::sleep_for(500ms);
    const Json start = browser_->evaluate(
        "[firstFrame, longTasks, performance.getEntriesByType('mark').map(m => [m.name, m.startTime])]");
    std::cout << "first frame at " << start[0].get<double>() << " ms; the page's marks " << start[2].dump()
              << "; long tasks [start, duration] " << start[1].dump() << "\n";
    EXPECT_TRUE(ends_on_escape());
}

TEST_F(WebCost, TheBodiesFramesASecondAtScale2AndTheirFrameWait) {
    browser_->run_first_on_every_document(WATCH_THE_START);
    ASSERT_TRUE(open({1366, 768, 2})) << "title: " << title() << said();
    browser_->press("1");
    ASSERT_TRUE(title_becomes(BODIES_CAPTION)) << "title: " << title() << said();
    std::this_thread::sleep_for(1s);
    browser_->evaluate("waits.length = 0");
    print_frames_a_second("celestial bodies at 1366 x 768, ratio 2");
    std::vector<double> late;
    const Json waits = browser_->evaluate("waits");
    for (const Json& wait : waits) {
        late.push_back(wait[1].get<double>() - 1000.0 / 60);
    }
    ASSERT_FALSE(late.empty());
    std::sort(late.begin(), late.end());
    std::cout << "the frame wait against 1000/60 ms, over " << late.size() << " waits: least " << late.front()
              << " ms, median " << late[late.size() / 2] << " ms, 95th " << late[late.size() * 95 / 100] << " ms, most "
              << late.back() << " ms\n";
    EXPECT_TRUE(ends_on_escape());
}

// Firefox ESR, through WebDriver BiDi: the menu, the bodies, which leave Tab and F12 their
// defaults, and the end.
class WebFirefox : public testing::Test {
protected:
    void SetUp() override {
        if (web_build().empty()) {
            GTEST_SKIP() << "ANIMACOES_WEB_BUILD names no folder with index.html: run make test-web";
        }
        if (!std::filesystem::exists("/usr/bin/firefox-esr")) {
            GTEST_SKIP() << "no /usr/bin/firefox-esr: run make test-web";
        }
    }
};

TEST_F(WebFirefox, ShowsTheMenuThenTheBodiesUntilEscape) {
    const ServedFolder served(web_build());
    Firefox firefox;
    firefox.set_viewport(scene::WIDTH, scene::HEIGHT, 1);
    firefox.navigate(served.url("index.html"));
    const auto title = [&] { return firefox.evaluate("document.title").get<std::string>(); };
    ASSERT_TRUE(eventually([&] { return title() == MENU_CAPTION; }, 30s)) << "title: " << title();
    EXPECT_TRUE(eventually([&] { return lines_at_their_points(firefox.screenshot()); }, 10s));
    firefox.press("1");
    ASSERT_TRUE(eventually([&] { return title() == BODIES_CAPTION; }, 10s)) << "title: " << title();
    expect_about_a_thousand_grey_discs_drifting_slowly([&] { return firefox.screenshot(); });
    firefox.evaluate(
        "window.heard = []; window.addEventListener('keydown', (event) =>"
        " heard.push(event.key + (event.defaultPrevented ? ' prevented' : ''))); true");
    firefox.press("Tab");
    firefox.press("F12");
    EXPECT_TRUE(eventually([&] { return firefox.evaluate("heard.join()") == "Tab,F12"; }, 10s))
        << "heard: " << firefox.evaluate("heard.join()");
    firefox.press("Escape");
    EXPECT_TRUE(eventually([&] { return firefox.evaluate(SHOWN_MESSAGE) == ENDED_MESSAGE; }, 10s))
        << "shown: " << firefox.evaluate(SHOWN_MESSAGE);
}

// Firefox grants a page its full screen only in a focused window, so this one runs on a private
// X server with a window manager, clicked as a user does. In its full screen Firefox keeps Escape
// to leave it and never gives it to the page; Escape there still ends the program.
TEST_F(WebFirefox, F11GivesTheFullScreenInAWindowAndEscapeInItStillEnds) {
    XServer server({.window_manager = true});
    const ServedFolder served(web_build());
    Firefox firefox(server.display_name());
    firefox.navigate(served.url("index.html"));
    const auto title = [&] { return firefox.evaluate("document.title").get<std::string>(); };
    ASSERT_TRUE(eventually([&] { return title() == MENU_CAPTION; }, 30s)) << "title: " << title();
    click_at(server, scene::WIDTH / 2, scene::HEIGHT / 2);
    ASSERT_TRUE(eventually([&] { return firefox.evaluate("document.hasFocus()") == true; }, 10s))
        << "the window never had the focus";
    const auto full = [&] { return firefox.evaluate("!!document.fullscreenElement") == true; };
    firefox.press("F11");
    ASSERT_TRUE(eventually(full, 10s)) << "no full screen";
    firefox.press("1");
    ASSERT_TRUE(eventually([&] { return title() == BODIES_CAPTION; }, 10s)) << "title: " << title();
    firefox.press("Escape");
    EXPECT_TRUE(eventually([&] { return firefox.evaluate(SHOWN_MESSAGE) == ENDED_MESSAGE; }, 10s))
        << "shown: " << firefox.evaluate(SHOWN_MESSAGE);
    EXPECT_FALSE(full()) << "Escape left Firefox in its full screen";
}

}  // namespace
