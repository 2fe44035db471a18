// Headless Chromium with one page, worked through the DevTools protocol: its size, its address,
// its keyboard, its script, and what it shows and logs.
#include "browser.h"

#include "png_image.h"
#include "processes.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace e2e {
namespace {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string base64_decoded(const std::string& text) {
    std::array<int, 256> values{};
    values.fill(-1);
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        values[static_cast<unsigned char>(digits[i])] = static_cast<int>(i);
    }
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    unsigned group = 0;
    int bits = 0;
    for (const char digit : text) {
        const int value = values[static_cast<unsigned char>(digit)];
        if (value < 0) {
            continue;
        }
        group = (group << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((group >> bits) & 0xff);
        }
    }
    return bytes;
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
            text += value.is_string() ? value.get<std::string>() : value.dump();
        } else {
            text += argument.value("description", argument.value("type", std::string()));
        }
    }
    return text;
}

struct Key {
    const char* key;
    const char* code;
    int virtual_code;
    const char* text;
};
constexpr Key KEYS[] = {{"1", "Digit1", 49, "1"}, {"2", "Digit2", 50, "2"}, {"Escape", "Escape", 27, ""}};

}  // namespace

Browser::Browser() : folder_(own_folder("chromium")) {
    const std::filesystem::path profile = folder_ / "profile";
    std::filesystem::create_directory(profile);
    const int log = open((folder_ / "chromium.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pid_ = spawn({"/usr/bin/chromium", "--headless", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
                  "--remote-debugging-port=0", "--user-data-dir=" + profile.string(), "about:blank"},
                 environment_without_display(), log);
    if (log >= 0) {
        close(log);
    }
    // Chromium writes its port, then its own endpoint's path, once it listens.
    int port = 0;
    std::string path;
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
        const std::string said = error_output();
        end();
        throw std::runtime_error("Chromium never said its DevTools port: " + said);
    }
    try {
        devtools_.emplace(port, path);
        const Json target = devtools_->command("Target.createTarget", {{"url", "about:blank"}});
        session_ = devtools_->command("Target.attachToTarget", {{"targetId", target.at("targetId")}, {"flatten", true}})
                       .at("sessionId");
        page("Page.enable");
        page("Runtime.enable");
        page("Log.enable");
    } catch (...) {
        end();
        throw;
    }
}

Browser::~Browser() { end(); }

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

void Browser::run_first_on_every_document(const std::string& script) {
    page("Page.addScriptToEvaluateOnNewDocument", {{"source", script}});
}

void Browser::navigate(const std::string& url) {
    const Json result = page("Page.navigate", {{"url", url}});
    if (result.contains("errorText")) {
        throw std::runtime_error("cannot open " + url + ": " + result.at("errorText").get<std::string>());
    }
}

Json Browser::evaluate(const std::string& expression) {
    const Json result = page("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}});
    if (result.contains("exceptionDetails")) {
        throw std::runtime_error(expression + " threw: " + result.at("exceptionDetails").dump());
    }
    return result.at("result").value("value", Json());
}

void Browser::press(const std::string& key) {
    for (const Key& known : KEYS) {
        if (key == known.key) {
            Json event = {{"type", "keyDown"},
                          {"key", known.key},
                          {"code", known.code},
                          {"windowsVirtualKeyCode", known.virtual_code},
                          {"nativeVirtualKeyCode", known.virtual_code}};
            if (*known.text) {
                event["text"] = known.text;
            }
            page("Input.dispatchKeyEvent", event);
            event["type"] = "keyUp";
            event.erase("text");
            page("Input.dispatchKeyEvent", event);
            return;
        }
    }
    throw std::invalid_argument("no key " + key);
}

Image Browser::screenshot() {
    const Json shot = page("Page.captureScreenshot", {{"format", "png"}});
    return image_of_png(base64_decoded(shot.at("data").get<std::string>()));
}

std::vector<ConsoleEntry> Browser::console() {
    std::vector<ConsoleEntry> entries;
    for (const Json& event : devtools_->events()) {
        const std::string method = event.value("method", std::string());
        const Json& params = event.value("params", Json::object());
        if (method == "Runtime.consoleAPICalled") {
            entries.push_back({"console",
                               params.value("type", std::string()),
                               console_text(params.value("args", Json::array())),
                               {}});
        } else if (method == "Runtime.exceptionThrown") {
            const Json& details = params.at("exceptionDetails");
            const Json& exception = details.value("exception", Json::object());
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

std::vector<ConsoleEntry> Browser::errors() {
    std::vector<ConsoleEntry> entries = console();
    std::erase_if(entries, [](const ConsoleEntry& entry) { return entry.level != "error"; });
    return entries;
}

std::string Browser::error_output() const { return read_file(folder_ / "chromium.log"); }

}  // namespace e2e
