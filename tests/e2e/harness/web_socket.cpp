// A WebSocket client over TCP to a port of this machine: text messages out, masked as a client's
// must be, and whole messages in, from frames of any length and their continuations.
#include "web_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <random>
#include <stdexcept>

namespace e2e {
namespace {

// Speaks the client's half of the WebSocket protocol over a loopback TCP connection. The
// constructor connects, sends the HTTP upgrade and requires a 101 answer; after that, send_text
// sends each message as one frame, and receive takes incoming frames apart and joins their
// payloads. All input goes through fill into buffer_, which may hold bytes beyond the frame at
// hand, so a reader erases only what it has used. The pieces of an unfinished message wait in
// partial_, from one receive to the next if need be.
constexpr int CONTINUATION = 0x0, TEXT = 0x1, BINARY = 0x2, CLOSE = 0x8, PING = 0x9, PONG = 0xA;

// Packs three bytes into 24 bits and writes them as four digits of six bits, with '=' for each
// byte missing at the end: "M" (0x4d) gives the digits 19 and 16, hence "TQ==".
std::string base64(const std::string& bytes) {
    static constexpr char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        }
        if (i + 2 < bytes.size()) {
            group |= static_cast<std::uint8_t>(bytes[i + 2]);
        }
        text += DIGITS[(group >> 18) & 63];
        text += DIGITS[(group >> 12) & 63];
        text += i + 1 < bytes.size() ? DIGITS[(group >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? DIGITS[group & 63] : '=';
    }
    return text;
}

std::string random_bytes(std::size_t count) {
    // Seeded once for the process, so that successive keys and masks continue one sequence.
    static std::mt19937 generator{std::random_device{}()};
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xff);
    }
    return bytes;
}

void send_all(int socket, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return, where SIGPIPE
        // would end the test process. The call may take only part of the bytes, hence the loop.
        const ssize_t count = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            throw std::runtime_error("the WebSocket's connection is lost");
        }
        sent += static_cast<std::size_t>(count);
    }
}

}  // namespace

WebSocket::WebSocket(int port, const std::string& path) {
    socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket_ < 0 || connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // The destructor does not run for a constructor that throws, so the socket is closed here.
        if (socket_ >= 0) {
            close(socket_);
        }
        throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
    }
    send_all(socket_, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                          "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " +
                          base64(random_bytes(16)) + "\r\nSec-WebSocket-Version: 13\r\n\r\n");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::size_t end = std::string::npos;
    while ((end = buffer_.find("\r\n\r\n")) == std::string::npos) {
        // Asking for one byte more than is held makes fill wait for new data; asking for what is
        // already there would return at once and spin.
        if (!fill(buffer_.size() + 1, deadline)) {
            close(socket_);
            throw std::runtime_error("no answer to the WebSocket's upgrade at " + path);
        }
    }
    const std::string head = buffer_.substr(0, end);
    // What follows the blank line stays in the buffer: the server's first frame may have arrived
    // together with its answer.
    buffer_.erase(0, end + 4);
    if (!head.starts_with("HTTP/1.1 101")) {
        close(socket_);
        throw std::runtime_error("the WebSocket's upgrade at " + path + " was refused: " + head);
    }
}

WebSocket::~WebSocket() { close(socket_); }

// Makes buffer_ hold at least `count` bytes, without touching the socket if it already does. On
// false, the bytes that did arrive are kept for the next call.
bool WebSocket::fill(std::size_t count, std::chrono::steady_clock::time_point deadline) {
    while (buffer_.size() < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{socket_, POLLIN, 0};
        // A negative timeout would make poll wait for ever, so a deadline already passed counts as
        // 0, which still picks up data that is waiting.
        const int ready = poll(&readable, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        std::array<char, 65536> chunk{};
        const ssize_t got = recv(socket_, chunk.data(), chunk.size(), 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero bytes from recv mean that the other side has closed its end.
        if (got <= 0) {
            throw std::runtime_error("the WebSocket's connection is closed");
        }
        buffer_.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return true;
}

void WebSocket::send_frame(int opcode, const std::string& payload) const {
    // The top bit marks the frame as final, since a message is never split here.
    std::string frame(1, static_cast<char>(0x80 | opcode));
    const std::size_t length = payload.size();
    // The second byte holds the mask bit and a length up to 125; 126 and 127 announce a length in
    // the next two or eight bytes, highest first. A payload of 300 is written as 126, 0x01, 0x2c.
    if (length < 126) {
        frame += static_cast<char>(0x80 | length);
    } else if (length <= 0xffff) {
        frame += static_cast<char>(0x80 | 126);
        frame += static_cast<char>(length >> 8);
        frame += static_cast<char>(length & 0xff);
    } else {
        frame += static_cast<char>(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8) {
            frame += static_cast<char>((static_cast<std::uint64_t>(length) >> shift) & 0xff);
        }
    }
    const std::string mask = random_bytes(4);
    frame += mask;
    for (std::size_t i = 0; i < length; ++i) {
        // The four mask bytes repeat along the payload, and the same XOR applied again restores
        // it.
        frame += static_cast<char>(payload[i] ^ mask[i % 4]);
    }
    send_all(socket_, frame);
}

void WebSocket::send_text(const std::string& message) { send_frame(TEXT, message); }

std::optional<std::string> WebSocket::receive(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // Nothing is erased before the whole frame is in, so after a nullopt the next call starts
        // again at the same header.
        if (!fill(2, deadline)) {
            return std::nullopt;
        }
        const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(buffer_[i]); };
        const bool final = (byte(0) & 0x80) != 0;
        const int opcode = byte(0) & 0x0f;
        const bool masked = (byte(1) & 0x80) != 0;
        std::uint64_t length = byte(1) & 0x7f;
        std::size_t header = 2;
        if (length == 126 || length == 127) {
            const std::size_t bytes = length == 126 ? 2 : 8;
            if (!fill(2 + bytes, deadline)) {
                return std::nullopt;
            }
            length = 0;
            for (std::size_t i = 0; i < bytes; ++i) {
                // The highest byte comes first: 0x01, 0x2c becomes 1 * 256 + 44 = 300.
                length = (length << 8) | byte(2 + i);
            }
            header += bytes;
        }
        // The mask, if there is one, follows the length, at offset 2, 4 or 10.
        const std::size_t mask_at = header;
        header += masked ? 4 : 0;
        // A frame that has begun is read whole: its rest is on its way.
        if (!fill(header + length, deadline + std::chrono::seconds(10))) {
            throw std::runtime_error("a WebSocket frame came only in part");
        }
        std::string payload = buffer_.substr(header, length);
        if (masked) {
            for (std::size_t i = 0; i < payload.size(); ++i) {
                payload[i] = static_cast<char>(payload[i] ^ buffer_[mask_at + i % 4]);
            }
        }
        buffer_.erase(0, header + length);
        if (opcode == CLOSE) {
            throw std::runtime_error("the WebSocket was closed by the other side");
        }
        // A ping may come between the pieces of a message, so it is answered without touching
        // partial_.
        if (opcode == PING) {
            send_frame(PONG, payload);
            continue;
        }
        if (opcode != CONTINUATION && opcode != TEXT && opcode != BINARY) {
            continue;
        }
        partial_ += payload;
        // Until the final frame the loop goes on collecting; the swap then hands over the message
        // and leaves partial_ empty for the next one.
        if (final) {
            std::string message;
            message.swap(partial_);
            return message;
        }
    }
}

}  // namespace e2e
