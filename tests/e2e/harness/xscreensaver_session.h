// A real xscreensaver daemon on a private X server, with the program as its one hack.
#pragma once

#include "x_server.h"

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace e2e {

// As a user whose ~/.xscreensaver lists the program (`animacoes --root`, with `arguments` after)
// as the one hack, without fading, locking or a splash; run as nobody where the test runs as
// root, since xscreensaver launches no hack as root. Stopped when the object goes.
class XscreensaverSession {
public:
    XscreensaverSession(XServer& server, const std::string& arguments = "");
    ~XscreensaverSession();
    XscreensaverSession(const XscreensaverSession&) = delete;
    XscreensaverSession& operator=(const XscreensaverSession&) = delete;

    // xscreensaver-command's -activate and -deactivate; each true once the daemon says the screen
    // is blanked, or no longer.
    bool activate();
    bool deactivate();

    // Whether the daemon says the screen is blanked or locked, on the root window
    // (_SCREENSAVER_STATUS).
    bool blanked() const;

    // Whether the program runs as the daemon's hack.
    bool hack_running() const;

    // What the daemon and its hacks wrote on stderr.
    std::string log() const;

private:
    bool command(const char* request, bool blanked_after);

    XServer* server_;
    std::filesystem::path folder_;
    std::vector<std::string> environment_;
    pid_t daemon_pid_ = -1;
};

}  // namespace e2e
