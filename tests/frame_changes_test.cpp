// Frames that erase only what the frame before drew, and a window shown only the boxes that
// changed, hold the very pixels of a whole clear and redraw, at every scale.
#include "celestial_bodies_animation.h"
#include "fireworks_animation.h"
#include "scene.h"
#include "test_surface.h"

#include "builders.h"
#include "platform/wayland/present_cost.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

namespace {

using celestial_bodies_animation::CelestialBody;
using fireworks_animation::Firework;

struct Scale {
    const char* name;
    int width, height;
};
const Scale SCALES[] = {{"scale 1", 1920, 1080}, {"scale 0.711", 1366, 768}, {"scale 2", 3840, 2160}};

// The present's costs the boxes are joined by: none (as on SDL's framebuffer), Wayland's buffers',
// and one where every box joins.
const struct {
    const char* name;
    renderer::PresentCost cost;
} COSTS[] = {{"boxes alone", {0, 1, 1, 1, true}},
             {"Wayland's buffers", platform::wayland::BUFFERS_COST},
             {"all boxes in one", {1, 0, 0, 0, true}}};
constexpr std::size_t COST_COUNT = std::size(COSTS);

// What a window shows of the canvas after a present: all of it when the canvas says the whole
// changed, otherwise what was there before with only the changed boxes, joined by a present's
// cost, copied over.
void present_into(renderer::Canvas& canvas, SDL_Surface* window, const renderer::PresentCost& cost) {
    if (canvas.record().whole_changed()) {
        SDL_BlitSurface(canvas.surface(), nullptr, window, nullptr);
    } else {
        for (const SDL_Rect& box : canvas.record().changed_boxes(cost)) {
            SDL_Rect place = box;
            SDL_BlitSurface(canvas.surface(), &box, window, &place);
        }
    }
}

// Each frame draws the same state onto a canvas kept from frame to frame, which erases only what
// it drew before and is shown in a window for each present's cost by its changes, and onto one
// made new, which clears everything; neither the kept surface nor any window may differ from the
// new one.
void expect_same_as_whole_redraw(const Scale& scale, int frames,
                                 const std::function<void(renderer::Canvas& kept, renderer::Canvas& whole)>& frame) {
    const SurfacePtr kept_surface = make_surface(scale.width, scale.height);
    std::vector<SurfacePtr> windows;
    for (std::size_t i = 0; i < COST_COUNT; ++i) {
        windows.push_back(make_surface(scale.width, scale.height));
    }
    const SurfacePtr whole_surface = make_surface(scale.width, scale.height);
    renderer::Canvas kept(kept_surface.get(), scene::WIDTH, scene::HEIGHT);
    for (int i = 0; i < frames; ++i) {
        renderer::Canvas whole(whole_surface.get(), scene::WIDTH, scene::HEIGHT);
        frame(kept, whole);
        kept.record().settle();
        ASSERT_TRUE(same_pixels(kept_surface.get(), whole_surface.get())) << scale.name << ", frame " << i;
        for (std::size_t c = 0; c < COST_COUNT; ++c) {
            present_into(kept, windows[c].get(), COSTS[c].cost);
            ASSERT_TRUE(same_pixels(windows[c].get(), whole_surface.get()))
                << scale.name << ", the window at frame " << i << ", " << COSTS[c].name;
        }
        kept.record().mark_presented();
    }
}

TEST(FrameChanges, CelestialFramesMatchAWholeRedrawWithBodiesOnEveryEdgeAndCorner) {
    for (const Scale& scale : SCALES) {
        std::vector<CelestialBody> bodies(300);
        // Corners and edges, drifting out of the window or along it; one all but still.
        for (const auto& [x, y] :
             {std::pair{0.0, 0.0}, std::pair{1920.0, 0.0}, std::pair{0.0, 1080.0}, std::pair{1920.0, 1080.0},
              std::pair{0.2, 540.0}, std::pair{1919.8, 540.0}, std::pair{960.0, 0.3}, std::pair{960.0, 1079.7}}) {
            for (int size = 1; size <= 5; size += 2) {
                bodies.push_back(body_at(x, y, x < 960 ? -0.3 : 0.3, y < 540 ? -0.2 : 0.2, size));
                bodies.push_back(body_at(x, y, 0.01, -0.01, size));
            }
        }
        bodies.push_back(body_at(700, 300, 1e-9, -1e-9, 5));
        expect_same_as_whole_redraw(scale, 300, [&](renderer::Canvas& kept, renderer::Canvas& whole) {
            celestial_bodies_animation::update_all(bodies);
            celestial_bodies_animation::draw_all(kept, bodies);
            celestial_bodies_animation::draw_all(whole, bodies);
        });
    }
}

TEST(FrameChanges, OverlappingBodiesMatchAWholeRedrawWhenOnlyTheLowerOrOnlyTheUpperMoves) {
    const struct {
        const char* what;
        double lower_drift, upper_drift;
    } cases[] = {{"the lower moves", 0.3, 0}, {"the upper moves", 0, 0.3}, {"both move apart", -0.2, 0.2}};
    for (const Scale& scale : SCALES) {
        for (const auto& c : cases) {
            // Earlier in the list is lower: the upper body covers part of it.
            CelestialBody lower = body_at(500, 500, c.lower_drift, c.lower_drift / 2, 5);
            CelestialBody upper = body_at(504, 502, c.upper_drift, -c.upper_drift / 3, 4);
            lower.color = {120, 120, 120};
            upper.color = {250, 250, 250};
            std::vector<CelestialBody> bodies{lower, upper};
            expect_same_as_whole_redraw(scale, 60, [&](renderer::Canvas& kept, renderer::Canvas& whole) {
                celestial_bodies_animation::update_all(bodies);
                celestial_bodies_animation::draw_all(kept, bodies);
                celestial_bodies_animation::draw_all(whole, bodies);
            });
            if (HasFatalFailure()) {
                FAIL() << c.what;
            }
        }
    }
}

TEST(FrameChanges, FireworksFramesMatchAWholeRedrawAsTheyRiseOverlapAndLeaveTheTop) {
    // Never a multiple of ten: the frames add no firework of their own.
    constexpr std::uint64_t NO_SPAWN = 7;
    for (const Scale& scale : SCALES) {
        std::vector<Firework> kept_list{
            firework_at(0, 5, 6, fireworks_animation::RED, 1080),
            firework_at(1920, 15, 3, fireworks_animation::ORANGE, 1080),
            firework_at(960, 7, 6, fireworks_animation::YELLOW, 20),
            firework_at(964, 7, 6, fireworks_animation::RED, 30),
            firework_at(100, 15, 4, fireworks_animation::ORANGE, 8),
            firework_at(1920, 5, 6, fireworks_animation::YELLOW, 3),
        };
        std::vector<Firework> whole_list = kept_list;
        int frame = 0;
        expect_same_as_whole_redraw(scale, 400, [&](renderer::Canvas& kept, renderer::Canvas& whole) {
            // A new one every few frames, at places along the bottom edge and its ends.
            if (frame++ % 4 == 0) {
                const Firework born =
                    firework_at((frame * 97) % 1921, 5 + frame % 11, 3 + frame % 4,
                                frame % 3 ? fireworks_animation::YELLOW : fireworks_animation::RED, 1080);
                kept_list.push_back(born);
                whole_list.push_back(born);
            }
            fireworks_animation::frame(kept, kept_list, NO_SPAWN);
            fireworks_animation::frame(whole, whole_list, NO_SPAWN);
        });
        EXPECT_FALSE(kept_list.empty());
    }
}

// A clear on the last frame's colour puts its erase off while the frame repeats the last one
// drawing for drawing: a still frame, one that ends short of the last (what it left out must go),
// and one that repeats a few drawings and then differs (those must be drawn again after the erase,
// under what follows) all hold the pixels of a whole redraw. Overlapping discs and a
// half-transparent image, as the menu's lines are.
TEST(FrameChanges, FramesThatRepeatTheLastInPartMatchAWholeRedraw) {
    const SurfacePtr image = make_surface(40, 12, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(image.get(), nullptr, SDL_MapRGBA(image->format, 250, 250, 250, 128));
    SDL_SetSurfaceBlendMode(image.get(), SDL_BLENDMODE_BLEND);
    struct Drawing {
        int x, y, radius;  // a radius of 0: the image, centred there
        renderer::Color color;
    };
    const Drawing lower{500, 500, 6, {120, 120, 120}}, middle{505, 502, 5, {250, 250, 250}},
        upper{509, 500, 4, {200, 30, 30}}, line{505, 500, 0, {}}, moved{507, 503, 5, {250, 250, 250}};
    const std::vector<std::vector<Drawing>> frames{{lower, middle, line, upper},
                                                   {lower, middle, line, upper},
                                                   {lower, middle, line},
                                                   {lower, middle, line},
                                                   {lower, moved, line},
                                                   {lower},
                                                   {},
                                                   {line, upper},
                                                   {line, upper},
                                                   {lower, middle, line, upper},
                                                   {lower, line, middle, upper}};
    for (const Scale& scale : SCALES) {
        std::size_t frame = 0;
        expect_same_as_whole_redraw(scale, static_cast<int>(frames.size()),
                                    [&](renderer::Canvas& kept, renderer::Canvas& whole) {
                                        for (renderer::Canvas* canvas : {&kept, &whole}) {
                                            renderer::clear(*canvas, {0, 0, 0});
                                            for (const Drawing& d : frames[frame]) {
                                                if (d.radius == 0) {
                                                    renderer::draw_centred(*canvas, image.get(), d.x, d.y);
                                                } else {
                                                    renderer::draw_disc(*canvas, d.x, d.y, d.radius, d.color);
                                                }
                                            }
                                        }
                                        ++frame;
                                    });
    }
}

// The menu's owner of its lines frees them when the font changes size, while the last frame's
// record still names the old line; the new one, made at once and the same size, may be given the
// freed one's memory, and must still be drawn, not taken for the old one repeated.
TEST(FrameChanges, AnImageFreedByItsOwnerAndAnotherMadeInItsPlaceIsDrawn) {
    const auto line = [](Uint8 grey) {
        SurfacePtr image = make_surface(40, 12, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(image.get(), nullptr, SDL_MapRGBA(image->format, grey, grey, grey, 255));
        return image;
    };
    for (const Scale& scale : SCALES) {
        SurfacePtr image = line(250);
        Uint8 grey = 250;
        expect_same_as_whole_redraw(scale, 6, [&](renderer::Canvas& kept, renderer::Canvas& whole) {
            for (renderer::Canvas* canvas : {&kept, &whole}) {
                renderer::clear(*canvas, {0, 0, 0});
                renderer::draw_centred(*canvas, image.get(), 500, 500);
            }
            image.reset();
            grey = static_cast<Uint8>(grey - 40);
            image = line(grey);
        });
    }
}

}  // namespace
