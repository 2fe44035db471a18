// The scene in a surface of another size: its scale, its place, its bars.
#include "renderer/canvas.h"
#include "test_surface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A scene of the menu's size: the canvas takes a scene of any.
constexpr int SCENE_WIDTH = 1920;
constexpr int SCENE_HEIGHT = 1080;

constexpr renderer::Color WHITE{255, 255, 255};

TEST(Canvas, CentresTheSceneAtOneScaleWithBlackBarsThatNoDrawingReaches) {
    struct Case {
        int width, height;
        double scale;
        SDL_Rect area;
    };
    const Case cases[] = {
        {1920, 1080, 1, {0, 0, 1920, 1080}},
        {1366, 768, 768.0 / 1080, {0, 0, 1365, 768}},
        {3840, 2160, 2, {0, 0, 3840, 2160}},
        {1000, 1000, 1000.0 / 1920, {0, 218, 1000, 563}},
        {1920, 600, 600.0 / 1080, {426, 0, 1067, 600}},
    };
    for (const Case& c : cases) {
        const SurfacePtr surface = make_surface(c.width, c.height);
        SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, 9, 9, 9));
        renderer::Canvas canvas(surface.get(), SCENE_WIDTH, SCENE_HEIGHT);
        EXPECT_DOUBLE_EQ(canvas.scale(), c.scale) << c.width << " x " << c.height;
        EXPECT_EQ(canvas.area(), c.area) << c.width << " x " << c.height;
        renderer::clear(canvas, WHITE);
        // Discs on every corner of the scene are cut by its edges, not drawn on the bars.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1920, 0}, std::pair{0, 1080}, std::pair{1920, 1080}}) {
            renderer::draw_disc(canvas, x, y, 200, renderer::Color{255, 0, 0});
        }
        EXPECT_EQ(ink_bounds(surface.get(), {0, 0, c.width, c.height}), c.area) << c.width << " x " << c.height;
        EXPECT_EQ(pixel_at(surface.get(), c.area.x, c.area.y), (renderer::Color{255, 0, 0}));
    }
}

// On a screen of another shape an animation's scene takes the screen's: the scale at which the
// 16:9 scene fits, and the scene as large as the screen at that scale, with no bar.
TEST(Canvas, FittedToTheSurfaceTheSceneWidensToItsShapeAtTheSameScale) {
    struct Case {
        int width, height;
        double scale;
        int scene_width, scene_height;
    };
    const Case cases[] = {
        {1920, 1080, 1, 1920, 1080},           {3840, 2160, 2, 1920, 1080},
        {1366, 768, 768.0 / 1080, 1921, 1080}, {1280, 1024, 1280.0 / 1920, 1920, 1536},
        {1920, 1200, 1, 1920, 1200},           {1080, 1920, 1080.0 / 1920, 1920, 3413},
        {160, 120, 160.0 / 1920, 1920, 1440},  {2560, 1080, 1, 2560, 1080},
    };
    for (const Case& c : cases) {
        const SurfacePtr surface = make_surface(c.width, c.height);
        SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, 9, 9, 9));
        renderer::Canvas canvas(surface.get(), SCENE_WIDTH, SCENE_HEIGHT, renderer::SceneFit::surface);
        const std::string where = std::to_string(c.width) + " x " + std::to_string(c.height);
        EXPECT_DOUBLE_EQ(canvas.scale(), c.scale) << where;
        EXPECT_EQ(canvas.scene_width(), c.scene_width) << where;
        EXPECT_EQ(canvas.scene_height(), c.scene_height) << where;
        EXPECT_EQ(canvas.area(), (SDL_Rect{0, 0, c.width, c.height})) << where;
        // The scene's far corner lands on the surface's.
        const SDL_Point corner = canvas.to_surface(c.scene_width, c.scene_height);
        EXPECT_NEAR(corner.x, c.width, 1) << where;
        EXPECT_NEAR(corner.y, c.height, 1) << where;
        renderer::clear(canvas, WHITE);
        EXPECT_EQ(ink_bounds(surface.get(), {0, 0, c.width, c.height}), (SDL_Rect{0, 0, c.width, c.height})) << where;
    }
    // Met with bars again, as the menu meets the screen, the scene is its own size.
    const SurfacePtr surface = make_surface(1280, 1024);
    renderer::Canvas canvas(surface.get(), SCENE_WIDTH, SCENE_HEIGHT, renderer::SceneFit::surface);
    canvas.retarget(surface.get(), renderer::SceneFit::bars);
    EXPECT_EQ(canvas.scene_height(), SCENE_HEIGHT);
    EXPECT_EQ(canvas.area(), (SDL_Rect{0, 152, 1280, 720}));
}

TEST(Canvas, DrawsADiscOnTheMappedPointWithItsRadiusScaledToTheNearestPixelAPointInAMiniature) {
    struct Case {
        int width, height, x, y, radius;
        SDL_Rect disc;
    };
    const Case cases[] = {
        {1920, 1080, 100, 200, 3, {97, 197, 7, 7}}, {3840, 2160, 100, 200, 3, {194, 394, 13, 13}},
        {960, 540, 100, 200, 3, {48, 98, 5, 5}},    {960, 540, 101, 201, 1, {50, 100, 3, 3}},
        {480, 270, 100, 200, 1, {25, 50, 1, 1}},    {1920, 1500, 0, 0, 2, {0, 210, 3, 3}},
        {160, 90, 600, 600, 5, {50, 50, 1, 1}},     {160, 90, 600, 600, 6, {49, 49, 3, 3}},
    };
    for (const Case& c : cases) {
        const SurfacePtr surface = make_surface(c.width, c.height);
        renderer::Canvas canvas(surface.get(), SCENE_WIDTH, SCENE_HEIGHT);
        renderer::draw_disc(canvas, c.x, c.y, c.radius, WHITE);
        EXPECT_EQ(ink_bounds(surface.get(), {0, 0, c.width, c.height}), c.disc)
            << "radius " << c.radius << " at (" << c.x << ", " << c.y << ") in " << c.width << " x " << c.height;
    }
}

}  // namespace
