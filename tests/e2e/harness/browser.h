// Headless Chromium with one page, worked through the DevTools protocol: its size, its address,
// its keyboard, its script, and what it shows and logs.
#pragma once

#include "devtools.h"
#include "pictures.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// A line of the page's console or log: where it comes from ("console" for the console's calls,
// "exception" for an exception nothing caught, the log's own source otherwise), its level ("log",
// "warning", "error", ...), its text, and the address it names, if any.
struct ConsoleEntry {
    std::string source;
    std::string level;
    std::string text;
    std::string url;
};

class Browser {
public:
    // A browser of the test's own, with a profile folder of its own, and a blank page.
    Browser();
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    // The page's viewport in CSS pixels, and the device pixels of one of them.
    void set_viewport(int width, int height, double device_scale);

    // A phone of that viewport: a mobile page, touch alone (no hover, a coarse pointer), and the
    // user agent's own words.
    void emulate_phone(int width, int height, double device_scale, const std::string& user_agent);

    // Every response slowed to `latency` and `bytes_per_second`, as over a slow connection.
    void throttle(std::chrono::milliseconds latency, int bytes_per_second);

    // A script that each document the page loads runs first, before its own.
    void run_first_on_every_document(const std::string& script);

    void navigate(const std::string& url);

    // The value of a JavaScript expression in the page; throws if it throws.
    Json evaluate(const std::string& expression);

    // A press and release of a key as from a keyboard ("1", "2", "Escape", "F5", "Tab", "r", "=",
    // "ArrowLeft", ...), with the modifiers held: ALT, CTRL.
    static constexpr int ALT = 1;
    static constexpr int CTRL = 2;
    void press(const std::string& key, int modifiers = 0);

    // A turn of the mouse's wheel down at (x, y) in CSS pixels, with the modifiers held.
    void wheel(int x, int y, int modifiers);

    // A tap of one finger at (x, y) in CSS pixels: its touch's start and end.
    void tap(double x, double y);

    // The centre in CSS pixels of the page's element of that accessible role and name, as a
    // screen reader finds it; none if there is none, or it has no box.
    std::optional<std::pair<double, double>> find_by_role(const std::string& role, const std::string& name);

    // Each renderer process's processor time so far, in seconds, by its id.
    std::vector<std::pair<int, double>> renderer_times();

    // What the page shows, at the device's pixels.
    Image screenshot();

    // The page's console and log so far, in order.
    std::vector<ConsoleEntry> console();

    // What of them is an error: console.error, an uncaught exception, a log entry of level error.
    std::vector<ConsoleEntry> errors();

    // What Chromium wrote on its stderr.
    std::string error_output() const;

private:
    // Chromium ended and its folder removed.
    void end();
    Json page(const std::string& method, const Json& params = Json::object());

    std::filesystem::path folder_;
    pid_t pid_ = -1;
    std::optional<DevTools> devtools_;
    std::string session_;
};

}  // namespace e2e
