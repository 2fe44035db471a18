// The Windows program under Wine: the zip's files unpacked, and a Wine prefix of the test's own.
#pragma once

#include "program.h"
#include "x_server.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// ANIMACOES_WINDOWS_BUILD names the folder where make windows left the zip and the installer.
std::filesystem::path windows_build();

// The installer that make windows left there.
std::filesystem::path windows_installer();

// A Unix path as a program under Wine names it.
std::string windows_path(const std::filesystem::path& path);

// A Wine prefix copied from one made once for the build (wineboot, under a lock), with the zip
// unpacked beside it; its wineserver is ended and both folders removed when the object goes.
class Wine {
public:
    explicit Wine(XServer& server);
    ~Wine();
    Wine(const Wine&) = delete;
    Wine& operator=(const Wine&) = delete;

    // The zip's animacoes.exe, and the folder it was unpacked in.
    std::filesystem::path program() const { return unpacked_ / "animacoes.exe"; }
    // Windows starts a screensaver by its .scr with /s, /p HWND or /c; the zip's animacoes.scr is
    // the program under that name.
    std::filesystem::path screensaver() const { return unpacked_ / "animacoes.scr"; }
    const std::filesystem::path& unpacked() const { return unpacked_; }
    // The prefix's C: drive.
    std::filesystem::path drive_c() const { return prefix_ / "drive_c"; }

    // What a Windows process of this prefix needs besides the display ("NAME=value").
    std::vector<std::string> environment() const;

    // Starts a Windows program on the server, as from a console (its output to the test), or as
    // Explorer starts it, with no console to write to (`start`, which passes on its status).
    Program start(const std::filesystem::path& executable, const std::vector<std::string>& arguments = {}) const;
    Program start_from_the_desktop(const std::filesystem::path& executable,
                                   const std::vector<std::string>& arguments = {}) const;

    // The zip's program, or another, run to its end from a console, as for --help: what it wrote
    // to stdout and stderr, and its exit status (-1 past the limit).
    struct Answer {
        int status;
        std::string output;
        std::string errors;
    };
    Answer answer(const std::vector<std::string>& arguments) const { return answer(program(), arguments); }
    Answer answer(const std::filesystem::path& executable, const std::vector<std::string>& arguments) const;

    // Runs a Windows command to its end; its exit status, or -1 past the limit.
    int run(const std::vector<std::string>& command, std::chrono::milliseconds limit = 60s) const;

    // Waits for every process of the prefix to end, such as an uninstaller's copy of itself;
    // false past the limit.
    bool wait_for_its_processes(std::chrono::milliseconds limit) const;

    // The prefix's wineserver, which does a share of its programs' work; -1 while none runs.
    pid_t server_pid() const;

    // Windows' display scale for the prefix's programs, as its settings set it: 96 is 100 %.
    void set_dpi(int dpi) const;

private:
    XServer* server_;
    std::filesystem::path prefix_;
    std::filesystem::path folder_;
    std::filesystem::path unpacked_;
};

// The prefix's own user's folder under C:\users (Wine names it after the Unix user).
std::filesystem::path user_folder(const Wine& wine);

// A registry key of the prefix as `reg export` writes it (UTF-16), in UTF-8; empty when there is no
// such key.
std::string exported_key(const Wine& wine, const std::string& key);

}  // namespace e2e
