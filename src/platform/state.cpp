// The platform's state for the process, in one object.
#include "platform/state.h"

namespace platform {

State& state() {
    static auto* const made = new State;
    return *made;
}

}  // namespace platform
