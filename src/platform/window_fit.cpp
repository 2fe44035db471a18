// Where a window of a scene's shape goes on a desktop: whole inside the usable area, decoration and all.
#include "platform/window_fit.h"

#include <algorithm>

namespace platform {

SDL_Rect fit_window(const SDL_Rect& usable, const DecorationExtents& decoration, int scene_width, int scene_height) {
    const int room_width = std::max(1, usable.w - decoration.left - decoration.right);
    const int room_height = std::max(1, usable.h - decoration.top - decoration.bottom);
    int width = scene_width, height = scene_height;
    if (room_width < scene_width || room_height < scene_height) {
        // The side that binds first sets the size; the other follows the scene's shape.
        if (static_cast<long>(room_width) * scene_height <= static_cast<long>(room_height) * scene_width) {
            width = room_width;
            height = std::max(1, static_cast<int>(static_cast<long>(room_width) * scene_height / scene_width));
        } else {
            height = room_height;
            width = std::max(1, static_cast<int>(static_cast<long>(room_height) * scene_width / scene_height));
        }
    }
    return {usable.x + decoration.left + (room_width - width) / 2,
            usable.y + decoration.top + (room_height - height) / 2, width, height};
}

}  // namespace platform
