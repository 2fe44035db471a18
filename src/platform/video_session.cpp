// SDL's and SDL_ttf's session for the process: their start, the video driver's check, their close.
#include "platform/video_session.h"

#include "platform/doors.h"
#include "platform/process.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <string_view>

namespace platform {
namespace {

constexpr Uint32 SDL_SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;

// SDL_ttf counts its starts, one for each unit's display set-up: all of them are undone.
void quit_ttf() {
    while (TTF_WasInit() > 0) {
        TTF_Quit();
    }
}

bool names_driver(std::string_view list, std::string_view driver) {
    while (!list.empty()) {
        const auto comma = list.find(',');
        if (list.substr(0, comma) == driver) {
            return true;
        }
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return false;
}

// With no display at all SDL falls back to a driver that shows nothing, and the program
// would run unseen for ever. Such a driver is accepted only when asked for by name.
void refuse_invisible_driver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy") {
        return;
    }
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (requested && names_driver(requested, name)) {
        return;
    }
    const Message hint = missing_display_hint();
    const std::string chosen = quoted(name);
    fail_with({"no display to open a window on (SDL chose its " + chosen + " video driver)" +
                   (hint.english.empty() ? "" : "; " + hint.english),
               "Não há tela onde abrir uma janela (o SDL escolheu seu driver de vídeo " + chosen + ")" +
                   (hint.portuguese.empty() ? "" : "; " + hint.portuguese)});
}

}  // namespace

// Each unit's display set-up starts the session again.
void start_video_session(bool first) {
    // The first start registers the closing of both; either is harmless if its start fails.
    if (first) {
        close_at_shut_down(SDL_Quit);
        close_at_shut_down(quit_ttf);
        end_on_broken_connections();
    }
    if (SDL_Init(SDL_SUBSYSTEMS) != 0) {
        fail("SDL_Init");
    }
    if (TTF_Init() != 0) {
        fail("TTF_Init");
    }
    if (first) {
        refuse_invisible_driver();
    }
}

void restart_video() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fail("SDL_InitSubSystem");
    }
}

}  // namespace platform
