// The DevTools protocol over one WebSocket: commands with ids, answered by their replies, and the
// events that come between, kept for reading.
#include "devtools.h"

#include "processes.h"

#include <stdexcept>

namespace e2e {

// Sends each command with an id of its own, then reads the socket until the reply with that id
// comes or time runs out. A message without an id is an event and goes to events_, whether a
// waiting command or events() happens to read it.
DevTools::DevTools(int port, const std::string& path) : socket_(port, path) {}

// Nothing by the deadline gives nullopt, an event gives a null Json, and a reply gives itself.
std::optional<Json> DevTools::read_one(std::chrono::steady_clock::time_point deadline) {
    const std::optional<std::string> message = socket_.receive(deadline);
    if (!message) {
        return std::nullopt;
    }
    Json parsed = Json::parse(*message);
    if (parsed.contains("id")) {
        return parsed;
    }
    events_.push_back(std::move(parsed));
    return Json();
}

Json DevTools::command(const std::string& method, const Json& params, const std::string& session,
                       std::chrono::milliseconds limit) {
    const int id = next_id_++;
    Json message = {{"id", id}, {"method", method}, {"params", params}};
    if (!session.empty()) {
        message["sessionId"] = session;
    }
    socket_.send_text(message.dump());
    // Set once, so a stream of events cannot prolong the wait.
    const auto deadline = std::chrono::steady_clock::now() + scaled(limit);
    for (;;) {
        const std::optional<Json> reply = read_one(deadline);
        if (!reply) {
            throw std::runtime_error("no reply to " + method + " within " + std::to_string(scaled(limit).count()) +
                                     " ms");
        }
        // Another id belongs to an earlier command that gave up waiting; its late reply is
        // dropped.
        if (reply->is_null() || reply->at("id") != id) {
            continue;
        }
        if (reply->contains("error")) {
            throw std::runtime_error(method + " failed: " + reply->at("error").dump());
        }
        return reply->value("result", Json::object());
    }
}

const std::vector<Json>& DevTools::events() {
    // A null Json still counts as a value here, so events keep the loop going and only nullopt
    // ends it.
    while (read_one(std::chrono::steady_clock::now())) {
    }
    return events_;
}

}  // namespace e2e
