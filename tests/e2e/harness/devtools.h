// The DevTools protocol over one WebSocket: commands with ids, answered by their replies, and the
// events that come between, kept for reading.
#pragma once

#include "web_socket.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using Json = nlohmann::json;

class DevTools {
public:
    // The browser's own endpoint, `path` on 127.0.0.1:`port`.
    DevTools(int port, const std::string& path);

    // A command's result, once its reply comes; throws on an error reply or none within the
    // (scaled) limit. A session's command names its session, from Target.attachToTarget.
    Json command(const std::string& method, const Json& params = Json::object(), const std::string& session = {},
                 std::chrono::milliseconds limit = std::chrono::seconds(30));

    // Every event so far, each {"method", "params"}: what has come is read first, without waiting.
    const std::vector<Json>& events();

private:
    // Reads one message if it comes before the deadline: an event is kept, a reply returned.
    std::optional<Json> read_one(std::chrono::steady_clock::time_point deadline);

    WebSocket socket_;
    int next_id_ = 1;
    std::vector<Json> events_;
};

}  // namespace e2e
