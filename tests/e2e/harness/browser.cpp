// Headless Chromium with one page, worked through the DevTools protocol: its size, its address,
// its keyboard, its script, and what it shows and logs.
#include "browser.h"

#include "png_image.h"
#include "processes.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace e2e {
namespace {

// A file that is missing or cannot be opened reads as an empty string, not an error. The
// constructor's polling relies on this, since DevToolsActivePort does not exist until Chromium has
// started up.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The text of a console call's arguments, as the console shows them, one space between.
std::string console_text(const Json& arguments) {
    std::string text;
    for (const Json& argument : arguments) {
        if (!text.empty()) {
            text += ' ';
        }
        if (argument.contains("value")) {
            const Json& value = argument.at("value");
            // dump() would put a string in JSON quotes, so strings are taken as they are; numbers,
            // booleans and null go through dump().
            text += value.is_string() ? value.get<std::string>() : value.dump();
        } else {
            // Objects and functions come without a value but with a description, and undefined has
            // only its type. So console.log("a", 3, undefined) gives "a 3 undefined".
            text += argument.value("description", argument.value("type", std::string()));
        }
    }
    return text;
}

// An empty text marks a key that types nothing, which press() then sends as a raw key whatever the
// modifiers.
struct Key {
    const char* key;
    const char* code;
    int virtual_code;
    const char* text;
};
// press() throws for a name that is not in this table, so a test that needs another key has to add
// its row here first.
constexpr Key KEYS[] = {
    {"1", "Digit1", 49, "1"},     {"2", "Digit2", 50, "2"}, {"0", "Digit0", 48, "0"},
    {"Escape", "Escape", 27, ""}, {"F5", "F5", 116, ""},    {"F11", "F11", 122, ""},
    {"F12", "F12", 123, ""},      {"Tab", "Tab", 9, ""},    {"ArrowLeft", "ArrowLeft", 37, ""},
    {"r", "KeyR", 82, "r"},       {"f", "KeyF", 70, "f"},   {"l", "KeyL", 76, "l"},
    {"=", "Equal", 187, "="},     {"-", "Minus", 189, "-"},
};

}  // namespace

Browser::Browser() : folder_(own_folder("chromium")) {
    const std::filesystem::path profile = folder_ / "profile";
    std::filesystem::create_directory(profile);
    const int log = open((folder_ / "chromium.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Port 0 lets Chromium pick a free port itself, so several browsers can run side by side; the
    // one it picked is then read from the profile folder.
    pid_ = spawn({"/usr/bin/chromium", "--headless", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
                  "--remote-debugging-port=0", "--user-data-dir=" + profile.string(), "about:blank"},
                 environment_without_display(), log);
    if (log >= 0) {
        close(log);
    }
    // Chromium writes its port, then its own endpoint's path, once it listens.
    int port = 0;
    std::string path;
    // The file counts as ready only when a whole first line and the start of the endpoint's path
    // are there, so a half-written port is never parsed. "41234\n/devtools/browser/ab" gives port
    // 41234 and path "/devtools/browser/ab". The result of the wait is not needed, because port
    // stays 0 on a timeout.
    eventually(
        [&] {
            const std::string said = read_file(profile / "DevToolsActivePort");
            const std::size_t line_end = said.find('\n');
            if (line_end == std::string::npos || said.find("/devtools/browser/", line_end) == std::string::npos) {
                return false;
            }
            port = std::stoi(said.substr(0, line_end));
            path = said.substr(line_end + 1);
            path = path.substr(0, path.find_first_of("\r\n"));
            return true;
        },
        30s);
    if (port == 0) {
        // The log has to be read before end(), which deletes the folder it lies in.
        const std::string said = error_output();
        end();
        throw std::runtime_error("Chromium never said its DevTools port: " + said);
    }
    try {
        devtools_.emplace(port, path);
        const Json target = devtools_->command("Target.createTarget", {{"url", "about:blank"}});
        // With flatten, the page's session shares the browser's one connection, and each command
        // names the session it is for; page() adds that name.
        session_ = devtools_->command("Target.attachToTarget", {{"targetId", target.at("targetId")}, {"flatten", true}})
                       .at("sessionId");
        // Events are sent only for enabled domains, so these come before any navigation; console()
        // is built from the Runtime and Log events.
        page("Page.enable");
        page("Runtime.enable");
        page("Log.enable");
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the process and
        // the folder are cleaned up here.
        end();
        throw;
    }
}

Browser::~Browser() { end(); }

// The connection goes first, then the process, and the folder last, once its user has been
// stopped. It also works before devtools_ is filled, as on the constructor's timeout. Failure to
// remove the folder is ignored because the destructor calls this and must not throw.
void Browser::end() {
    devtools_.reset();
    stop_child(pid_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

Json Browser::page(const std::string& method, const Json& params) {
    return devtools_->command(method, params, session_);
}

void Browser::set_viewport(int width, int height, double device_scale) {
    page("Emulation.setDeviceMetricsOverride",
         {{"width", width}, {"height", height}, {"deviceScaleFactor", device_scale}, {"mobile", false}});
}

// The script runs before the page's own scripts, but only in documents created after this call, so
// call it before navigate().
void Browser::run_first_on_every_document(const std::string& script) {
    page("Page.addScriptToEvaluateOnNewDocument", {{"source", script}});
}

// Returns once the navigation has been answered, without waiting for the load event; a test has to
// poll for the content it needs.
void Browser::navigate(const std::string& url) {
    const Json result = page("Page.navigate", {{"url", url}});
    if (result.contains("errorText")) {
        throw std::runtime_error("cannot open " + url + ": " + result.at("errorText").get<std::string>());
    }
}

// The result comes back as JSON, and an expression without a JSON value, such as undefined, gives
// null. Promises are not awaited.
Json Browser::evaluate(const std::string& expression) {
    const Json result = page("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}});
    if (result.contains("exceptionDetails")) {
        throw std::runtime_error(expression + " threw: " + result.at("exceptionDetails").dump());
    }
    return result.at("result").value("value", Json());
}

// Call it before navigate(), so that the page is requested with the phone's user agent and laid
// out at its size from the start.
void Browser::emulate_phone(int width, int height, double device_scale, const std::string& user_agent) {
    page("Emulation.setDeviceMetricsOverride",
         {{"width", width}, {"height", height}, {"deviceScaleFactor", device_scale}, {"mobile", true}});
    page("Emulation.setTouchEmulationEnabled", {{"enabled", true}, {"maxTouchPoints", 5}});
    page("Emulation.setUserAgentOverride", {{"userAgent", user_agent}});
}

// The rate holds for each direction separately. At 50000 bytes per second, a download of 100000
// bytes takes about two seconds besides the latency.
void Browser::throttle(std::chrono::milliseconds latency, int bytes_per_second) {
    page("Network.enable");
    page("Network.emulateNetworkConditions", {{"offline", false},
                                              {"latency", latency.count()},
                                              {"downloadThroughput", bytes_per_second},
                                              {"uploadThroughput", bytes_per_second}});
}

// A key with text and no modifier types its text; any other is a raw press, as a browser's own
// shortcuts are.
void Browser::press(const std::string& key, int modifiers) {
    for (const Key& known : KEYS) {
        if (key == known.key) {
            // Any modifier, Shift included, suppresses the text: "0" alone types a 0, while "0"
            // with modifiers 2 (Ctrl) goes out as a rawKeyDown without text.
            const bool typed = *known.text && modifiers == 0;
            Json event = {{"type", typed ? "keyDown" : "rawKeyDown"},
                          {"key", known.key},
                          {"code", known.code},
                          {"modifiers", modifiers},
                          {"windowsVirtualKeyCode", known.virtual_code},
                          {"nativeVirtualKeyCode", known.virtual_code}};
            if (typed) {
                event["text"] = known.text;
            }
            page("Input.dispatchKeyEvent", event);
            event["type"] = "keyUp";
            // The release reuses the press's event; erasing the text does nothing when the key had
            // none.
            event.erase("text");
            page("Input.dispatchKeyEvent", event);
            return;
        }
    }
    throw std::invalid_argument("no key " + key);
}

void Browser::wheel(int x, int y, int modifiers) {
    page("Input.dispatchMouseEvent",
         {{"type", "mouseWheel"}, {"x", x}, {"y", y}, {"deltaX", 0}, {"deltaY", 100}, {"modifiers", modifiers}});
}

void Browser::tap(double x, double y) {
    page("Input.dispatchTouchEvent", {{"type", "touchStart"}, {"touchPoints", Json::array({{{"x", x}, {"y", y}}})}});
    // A touchEnd must list no points, since the list holds the fingers still down.
    page("Input.dispatchTouchEvent", {{"type", "touchEnd"}, {"touchPoints", Json::array()}});
}

std::optional<std::pair<double, double>> Browser::find_by_role(const std::string& role, const std::string& name) {
    // Not evaluate(), which asks for the value: the query needs the document's objectId, which
    // comes only with a result returned by reference.
    const Json document = page("Runtime.evaluate", {{"expression", "document"}}).at("result");
    const Json found = page("Accessibility.queryAXTree",
                            {{"objectId", document.at("objectId")}, {"accessibleName", name}, {"role", role}});
    for (const Json& node : found.at("nodes")) {
        if (!node.contains("backendDOMNodeId") || node.value("ignored", false)) {
            continue;
        }
        try {
            const Json quad =
                page("DOM.getBoxModel", {{"backendNodeId", node.at("backendDOMNodeId")}}).at("model").at("border");
            // The quad lists four corners as x, y pairs, so 0 and 4 are the x of opposite corners,
            // and 1 and 5 their y. A border of 10,20, 110,20, 110,60, 10,60 gives the centre (60,
            // 40), in the viewport coordinates that tap() takes.
            return std::pair{(quad[0].get<double>() + quad[4].get<double>()) / 2,
                             (quad[1].get<double>() + quad[5].get<double>()) / 2};
        } catch (const std::runtime_error&) {
            // A node without a box (hidden) is not one to tap.
        }
    }
    return std::nullopt;
}

// Asked of the browser itself, without the page's session. The times are totals in seconds since
// each process started, so a load is measured as the difference between two calls, matched by
// process id.
std::vector<std::pair<int, double>> Browser::renderer_times() {
    std::vector<std::pair<int, double>> times;
    const Json info = devtools_->command("SystemInfo.getProcessInfo");
    for (const Json& process : info.at("processInfo")) {
        if (process.value("type", std::string()) == "renderer") {
            times.emplace_back(process.at("id").get<int>(), process.at("cpuTime").get<double>());
        }
    }
    return times;
}

// Shows the viewport in device pixels: 400 by 300 at a device scale of 2 gives an image of 800 by
// 600.
Image Browser::screenshot() {
    const Json shot = page("Page.captureScreenshot", {{"format", "png"}});
    return image_of_base64_png(shot.at("data").get<std::string>());
}

std::vector<ConsoleEntry> Browser::console() {
    std::vector<ConsoleEntry> entries;
    for (const Json& event : devtools_->events()) {
        const std::string method = event.value("method", std::string());
        // value() returns a copy here, which the reference keeps alive until the end of the loop's
        // turn.
        const Json& params = event.value("params", Json::object());
        if (method == "Runtime.consoleAPICalled") {
            entries.push_back({"console",
                               params.value("type", std::string()),
                               console_text(params.value("args", Json::array())),
                               {}});
        } else if (method == "Runtime.exceptionThrown") {
            const Json& details = params.at("exceptionDetails");
            const Json& exception = details.value("exception", Json::object());
            // An exception that is an Error has a description with its stack; a thrown plain value
            // may have none, and then the general text stands in.
            entries.push_back({"exception", "error",
                               exception.value("description", details.value("text", std::string())),
                               details.value("url", std::string())});
        } else if (method == "Log.entryAdded") {
            const Json& entry = params.at("entry");
            entries.push_back({entry.value("source", std::string()), entry.value("level", std::string()),
                               entry.value("text", std::string()), entry.value("url", std::string())});
        }
    }
    return entries;
}

// For console calls the level is the call's type, so console.error counts and console.warn does
// not; uncaught exceptions always count.
std::vector<ConsoleEntry> Browser::errors() {
    std::vector<ConsoleEntry> entries = console();
    std::erase_if(entries, [](const ConsoleEntry& entry) { return entry.level != "error"; });
    return entries;
}

// Usable only until end() has removed the folder; after that it gives an empty string.
std::string Browser::error_output() const { return read_file(folder_ / "chromium.log"); }

}  // namespace e2e
