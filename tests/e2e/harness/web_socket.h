// A WebSocket client over TCP to a port of this machine: text messages out, masked as a client's
// must be, and whole messages in, from frames of any length and their continuations.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace e2e {

class WebSocket {
public:
    // Connects to 127.0.0.1:`port` and upgrades the connection at `path`; throws if either fails.
    WebSocket(int port, const std::string& path);
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    void send_text(const std::string& message);

    // The next whole text or binary message, if one comes before `deadline`; throws once the
    // connection is closed. Pings are answered on the way.
    std::optional<std::string> receive(std::chrono::steady_clock::time_point deadline);

private:
    // Reads until the buffer holds `count` bytes; false if the deadline passes first.
    bool fill(std::size_t count, std::chrono::steady_clock::time_point deadline);
    void send_frame(int opcode, const std::string& payload) const;

    int socket_ = -1;
    std::string buffer_;
    std::string partial_;
};

}  // namespace e2e
