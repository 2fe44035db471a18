// Firefox ESR with one tab, worked through WebDriver BiDi on its remote-debugging port.
#include "firefox.h"

#include "child_environment.h"
#include "png_image.h"
#include "processes.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>

namespace e2e {
namespace {

// Starts Firefox in a folder of its own, reads the port it chose from its log, and drives its tab
// with BiDi commands sent through DevTools, as both protocols pair a command and its reply by id.
// The constructor finds the port, opens the session and takes the tab's context in that order, and
// the page's methods then name that context in their commands. The same end() serves the
// destructor and a failed start.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// WebDriver's code points for the keys that type no text.
std::string key_value(const std::string& key) {
    if (key == "Escape") {
        // These are the code point's UTF-8 bytes: the bits of E00C split into 1110, 000000 and
        // 001100, which gives EE, 80 and 8C.
        return "\xee\x80\x8c";  // U+E00C
    }
    if (key == "Tab") {
        return "\xee\x80\x84";  // U+E004
    }
    if (key == "F11") {
        return "\xee\x80\xbb";  // U+E03B
    }
    if (key == "F12") {
        return "\xee\x80\xbc";  // U+E03C
    }
    if (key == "1" || key == "2") {
        return key;
    }
    throw std::invalid_argument("no key " + key);
}

}  // namespace

Firefox::Firefox(const std::string& display) : folder_(own_folder("firefox")) {
    const std::filesystem::path profile = folder_ / "profile";
    // The folder must exist before user.js is written, since an ofstream creates the file but no
    // directory.
    std::filesystem::create_directory(profile);
    // No updates, studies or remote settings to fetch: the tests run offline.
    std::ofstream(profile / "user.js") << "user_pref(\"app.update.enabled\", false);\n"
                                          "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                                          "user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                                          "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n";
    const std::filesystem::path log_path = folder_ / "firefox.log";
    const int log = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Port 0 lets the system pick a free one, so browsers running side by side don't collide; the
    // number is then known only from the log.
    std::vector<std::string> arguments = {
        "/usr/bin/firefox-esr", "--no-remote", "--remote-debugging-port=0", "--profile",
        profile.string(),       "about:blank"};
    // Inserted after the program's path, which has to stay first.
    if (display.empty()) {
        arguments.insert(arguments.begin() + 1, "--headless");
    }
    pid_ = spawn(arguments, display.empty() ? environment_without_display() : program_environment(display), log,
                 nullptr, log);
    if (log >= 0) {
        close(log);
    }
    const std::regex listening(R"(WebDriver BiDi listening on ws://127\.0\.0\.1:(\d+))");
    int port = 0;
    eventually(
        [&] {
            std::smatch found;
            const std::string said = read_file(log_path);
            if (std::regex_search(said, found, listening)) {
                port = std::stoi(found[1]);
            }
            return port != 0;
        },
        60s);
    if (port == 0) {
        // Read before end(), which removes the folder with the log in it.
        const std::string said = error_output();
        end();
        throw std::runtime_error("Firefox never said its WebDriver BiDi port: " + said);
    }
    // A constructor that throws gets no destructor call, so the process and the folder have to be
    // cleared away here.
    try {
        bidi_.emplace(port, "/session");
        command("session.new", {{"capabilities", Json::object()}});
        // The first context of the tree is the tab opened on about:blank.
        context_ = command("browsingContext.getTree", Json::object()).at("contexts").at(0).at("context");
    } catch (...) {
        end();
        throw;
    }
}

Firefox::~Firefox() { end(); }

void Firefox::end() {
    // The connection goes first, then the process, and last the folder that the process uses. With
    // an error code, a failed removal doesn't throw out of the destructor.
    bidi_.reset();
    stop_child(pid_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

Json Firefox::command(const std::string& method, const Json& params) { return bidi_->command(method, params); }

void Firefox::set_viewport(int width, int height, double device_scale) {
    command("browsingContext.setViewport", {{"context", context_},
                                            {"viewport", {{"width", width}, {"height", height}}},
                                            {"devicePixelRatio", device_scale}});
}

void Firefox::navigate(const std::string& url) {
    // With "complete" the reply comes only after the load event, so a page has DevTools::command's
    // default limit to load in.
    command("browsingContext.navigate", {{"context", context_}, {"url", url}, {"wait", "complete"}});
}

Json Firefox::evaluate(const std::string& expression) {
    const Json result = command("script.evaluate", {{"expression", expression},
                                                    {"target", {{"context", context_}}},
                                                    {"awaitPromise", false},
                                                    {"resultOwnership", "none"}});
    // A script that throws still gets a successful reply, with this type in its result, so
    // DevTools::command does not throw for it.
    if (result.value("type", std::string()) == "exception") {
        throw std::runtime_error(expression + " threw: " + result.at("exceptionDetails").dump());
    }
    // For 1 + 1 the inner result is {"type": "number", "value": 2}, which returns 2; undefined has
    // a type but no value and returns null.
    return result.at("result").value("value", Json());
}

void Firefox::press(const std::string& key) {
    // Looked up first, so an unknown key throws before anything is sent.
    const std::string value = key_value(key);
    command("input.performActions",
            {{"context", context_},
             {"actions", Json::array({{{"type", "key"},
                                       {"id", "keyboard"},
                                       {"actions", Json::array({{{"type", "keyDown"}, {"value", value}},
                                                                {{"type", "keyUp"}, {"value", value}}})}}})}});
}

Image Firefox::screenshot() {
    const Json shot = command("browsingContext.captureScreenshot", {{"context", context_}});
    return image_of_base64_png(shot.at("data").get<std::string>());
}

// Reads the file as it stands, so it can be called while Firefox still runs and writes.
std::string Firefox::error_output() const { return read_file(folder_ / "firefox.log"); }

}  // namespace e2e
