// Windows' own windows under Wine as Windows itself tells them, through the test's small Windows
// programs (message_box_text.exe, window_texts.exe, window_rect.exe, preview_window.exe, which
// make windows builds).
#include "wine_windows.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace e2e {
namespace {

// The test's Windows program of that name, copied beside the zip's.
std::filesystem::path copied(const Wine& wine, const char* name) {
    const std::filesystem::path tool = wine.unpacked() / name;
    if (!std::filesystem::exists(tool)) {
        std::filesystem::copy_file(windows_build() / name, tool);
    }
    return tool;
}

std::vector<std::string> preview_arguments(const std::filesystem::path& handle_file, const std::string& kind) {
    std::vector<std::string> words{"Z:" + handle_file.string()};
    if (!kind.empty()) {
        words.push_back(kind);
    }
    return words;
}

// window_rect.exe's answer, once it wrote one.
std::optional<WindowsPlace> read_place(const std::filesystem::path& answer) {
    std::ifstream in(answer);
    std::string word;
    int w[18];
    in >> word >> w[0] >> w[1] >> w[2] >> w[3] >> word >> w[4] >> w[5] >> w[6] >> w[7] >> word >> w[8] >> w[9] >>
        w[10] >> w[11] >> word >> w[12] >> word >> w[13] >> w[14] >> w[15] >> w[16] >> word >> w[17];
    if (!in) {
        return std::nullopt;
    }
    auto rect = [&](int i) { return Rect{w[i], w[i + 1], w[i + 2] - w[i], w[i + 3] - w[i + 1]}; };
    return WindowsPlace{rect(0), rect(4), rect(8), w[12] != 0, rect(13), w[17]};
}

}  // namespace

std::optional<WindowsPlace> windows_place(const Wine& wine) {
    const std::filesystem::path answer = wine.unpacked() / "place";
    std::filesystem::remove(answer);
    wine.run({copied(wine, "window_rect.exe").string(), "Z:" + answer.string()});
    return read_place(answer);
}

std::optional<MessageBoxWords> message_box(const Wine& wine) {
    const std::filesystem::path tool = copied(wine, "message_box_text.exe");
    const std::filesystem::path answer = wine.unpacked() / "box";
    std::filesystem::remove(answer);
    if (wine.run({tool.string(), "Z:" + answer.string()}) != 0) {
        return std::nullopt;
    }
    std::ifstream in(answer, std::ios::binary);
    MessageBoxWords words;
    std::getline(in, words.title);
    words.text.assign(std::istreambuf_iterator<char>(in), {});
    return words;
}

std::string window_texts(const Wine& wine) {
    const std::filesystem::path tool = copied(wine, "window_texts.exe");
    const std::filesystem::path answer = wine.unpacked() / "texts";
    std::filesystem::remove(answer);
    if (wine.run({tool.string(), "Z:" + answer.string()}) != 0) {
        return {};
    }
    std::ifstream in(answer, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::optional<RetryBox> retry_box(const Wine& wine) {
    const std::filesystem::path tool = copied(wine, "message_box_text.exe");
    const std::filesystem::path answer = wine.unpacked() / "retry-box";
    std::filesystem::remove(answer);
    if (wine.run({tool.string(), "Z:" + answer.string(), "retry"}) != 0) {
        return std::nullopt;
    }
    std::ifstream in(answer, std::ios::binary);
    RetryBox box;
    std::getline(in, box.caption);
    in >> box.retry_x >> box.retry_y >> box.cancel_x >> box.cancel_y;
    in.ignore(1);
    if (!in) {
        return std::nullopt;
    }
    box.text.assign(std::istreambuf_iterator<char>(in), {});
    return box;
}

WineDesktop::WineDesktop(XServer& server, Wine& wine, int width, int height)
    : server_(server), wine_(wine), name_("animacoes," + std::to_string(width) + "x" + std::to_string(height)) {
    copied(wine, "window_rect.exe");
}

Program WineDesktop::start(const std::filesystem::path& executable) const {
    return Program(server_, "wine", wine_.environment(), {"explorer", "/desktop=" + name_, executable.string()});
}

std::optional<WineDesktop::Place> WineDesktop::place() const {
    const std::filesystem::path answer = wine_.unpacked() / "place";
    std::filesystem::remove(answer);
    wine_.run(
        {"explorer", "/desktop=" + name_, (wine_.unpacked() / "window_rect.exe").string(), "Z:" + answer.string()});
    return read_place(answer);
}

XWindow WineDesktop::window() const {
    return find_window_captioned(server_, name_.substr(0, name_.find(',')) + " - Wine desktop");
}

PreviewHost::PreviewHost(XServer& server, const Wine& wine, const std::string& kind)
    : handle_file(wine.unpacked() / "handle"),
      program(wine.start(copied(wine, "preview_window.exe"), preview_arguments(handle_file, kind))) {
    if (!eventually(
            [&] {
                std::ifstream in(handle_file);
                return static_cast<bool>(in >> handle);
            },
            30s)) {
        throw std::runtime_error("preview_window.exe wrote no handle: " + program.error_output());
    }
    if (!eventually([&] { return (window = find_window_captioned(server, "animacoes preview")) != 0; }, 10s)) {
        throw std::runtime_error("preview_window.exe's window never showed");
    }
}

}  // namespace e2e
