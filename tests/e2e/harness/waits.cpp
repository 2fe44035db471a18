// The harness's waits: every one with a deadline, stretched for slow runs.
#include "waits.h"

#include <cstdlib>
#include <thread>

namespace e2e {

std::chrono::milliseconds scaled(std::chrono::milliseconds limit) {
    static const double factor = [] {
        const char* text = std::getenv("ANIMACOES_E2E_SLOWDOWN");
        const double value = text ? std::atof(text) : 1.0;
        return value >= 1.0 ? value : 1.0;
    }();
    return std::chrono::milliseconds(static_cast<long long>(static_cast<double>(limit.count()) * factor));
}

void let_run(std::chrono::milliseconds time) { std::this_thread::sleep_for(scaled(time)); }

}  // namespace e2e
