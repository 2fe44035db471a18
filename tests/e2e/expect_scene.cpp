// Where the scene lies in a window or on a screen: its captions, the menu's rows, their points.
#include "expect_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace e2e {

// Fits the scene whole into a picture of a given size and holds the menu's lines against the
// result. The smaller of the two axis scales wins, so the spare pixels fall on one axis and are
// halved into a margin on either side. lines_at_their_points then maps the expected centres
// through that same scale and offset.
Scene scene_in(int width, int height) {
    const double scale =
        std::min(static_cast<double>(width) / scene::WIDTH, static_cast<double>(height) / scene::HEIGHT);
    const int scene_width = std::min(width, static_cast<int>(std::lround(scene::WIDTH * scale)));
    const int scene_height = std::min(height, static_cast<int>(std::lround(scene::HEIGHT * scale)));
    return {scale, {(width - scene_width) / 2, (height - scene_height) / 2, scene_width, scene_height}};
}

Scene screen_scene_in(int width, int height) { return {scene_in(width, height).scale, {0, 0, width, height}}; }

bool lines_at_their_points(const Image& image) {
    const std::vector<Band> bands = find_bands(image);
    if (bands.size() != 5) {
        return false;
    }
    const Scene scene = scene_in(image.width, image.height);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        // The tolerances, 2 across and 6 down, are pixels of the picture and do not grow with the
        // scale.
        if (std::abs((bands[i].left + bands[i].right) / 2.0 - (scene.area.x + 960 * scene.scale)) > 2 ||
            std::abs((bands[i].top + bands[i].bottom) / 2.0 - (scene.area.y + LINE_ROWS[i] * scene.scale)) > 6) {
            return false;
        }
    }
    return true;
}

bool inside(const Blob& blob, const Image& image) {
    return blob.left > 0 && blob.top > 0 && blob.right < image.width - 1 && blob.bottom < image.height - 1;
}

}  // namespace e2e
