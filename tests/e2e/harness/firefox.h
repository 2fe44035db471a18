// Firefox ESR with one tab, headless or in a window of a private X server, worked through WebDriver
// BiDi on its remote-debugging port: Debian's firefox-esr alone, with no driver to download; its
// size, its address, its keyboard, its script, and what it shows.
#pragma once

#include "devtools.h"
#include "pictures.h"

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace e2e {

class Firefox {
public:
    // A browser of the test's own, with a profile folder of its own, and a blank tab: headless, or
    // in a window on the display named (where, focused, it grants a page its full screen).
    explicit Firefox(const std::string& display = {});
    ~Firefox();
    Firefox(const Firefox&) = delete;
    Firefox& operator=(const Firefox&) = delete;

    // The tab's viewport in CSS pixels, and the device pixels of one of them.
    void set_viewport(int width, int height, double device_scale);

    // Opens the address and waits for the document's load.
    void navigate(const std::string& url);

    // The value of a JavaScript expression of a string, a number or a boolean; null otherwise.
    Json evaluate(const std::string& expression);

    // A press and release of "1", "2", "Escape", "Tab", "F11" or "F12", as from a keyboard.
    void press(const std::string& key);

    // What the tab shows, at the device's pixels.
    Image screenshot();

    // What Firefox wrote on its stderr.
    std::string error_output() const;

private:
    void end();
    Json command(const std::string& method, const Json& params);

    std::filesystem::path folder_;
    pid_t pid_ = -1;
    std::optional<DevTools> bidi_;
    std::string context_;
};

}  // namespace e2e
