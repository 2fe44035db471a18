// The present through a renderer and a streaming texture of the window's size in pixels.
#include "platform/texture_present.h"

#include <string_view>

namespace platform {
namespace {

// Kept from the start to the shut-down; destroyed by stop_texture_present before the window.
struct {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;
    int width = 0;
    int height = 0;
} shown;

void free_surface_and_texture() {
    SDL_DestroyTexture(shown.texture);
    SDL_FreeSurface(shown.surface);
    shown.texture = nullptr;
    shown.surface = nullptr;
}

// The renderer's first format of 32 bits without alpha, which the texture takes without a
// conversion; the window's alpha is never used.
Uint32 texture_format(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            const Uint32 format = info.texture_formats[i];
            if (SDL_BYTESPERPIXEL(format) == 4 && !SDL_ISPIXELFORMAT_ALPHA(format) &&
                !SDL_ISPIXELFORMAT_FOURCC(format)) {
                return format;
            }
        }
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

// Of the renderer's output size, by which the present tells a texture that is too small or too
// large.
bool make_surface_and_texture() {
    if (SDL_GetRendererOutputSize(shown.renderer, &shown.width, &shown.height) != 0) {
        return false;
    }
    const Uint32 format = texture_format(shown.renderer);
    shown.texture = SDL_CreateTexture(shown.renderer, format, SDL_TEXTUREACCESS_STREAMING, shown.width, shown.height);
    shown.surface = SDL_CreateRGBSurfaceWithFormat(0, shown.width, shown.height, 32, format);
    if (!shown.texture || !shown.surface || SDL_SetTextureBlendMode(shown.texture, SDL_BLENDMODE_NONE) != 0) {
        free_surface_and_texture();
        return false;
    }
    return true;
}

}  // namespace

bool texture_present_wanted() { return std::string_view(SDL_GetCurrentVideoDriver()) == "wayland"; }

SDL_Surface* start_texture_present(SDL_Window* window) {
    // Without vertical sync: the frame timer paces the frames, and a present that also waited for
    // the compositor's next frame would lose every other one.
    shown.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!shown.renderer || !make_surface_and_texture()) {
        stop_texture_present();
        return nullptr;
    }
    return shown.surface;
}

bool texture_present_started() { return shown.renderer != nullptr; }

SDL_Surface* remake_texture_surface() {
    free_surface_and_texture();
    if (!make_surface_and_texture()) {
        stop_texture_present();
        return nullptr;
    }
    return shown.surface;
}

void stop_texture_present() {
    free_surface_and_texture();
    if (shown.renderer) {
        SDL_DestroyRenderer(shown.renderer);
        shown.renderer = nullptr;
    }
}

Shown present_texture(std::span<const SDL_Rect> boxes, bool whole, const char** failed_call) {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(shown.renderer, &width, &height) != 0) {
        *failed_call = "SDL_GetRendererOutputSize";
        return Shown::failed;
    }
    if (width != shown.width || height != shown.height) {
        return Shown::stale;
    }
    const auto upload = [](const SDL_Rect* box) {
        const auto* pixels = static_cast<const Uint8*>(shown.surface->pixels);
        if (box) {
            pixels += static_cast<std::ptrdiff_t>(box->y) * shown.surface->pitch + box->x * 4;
        }
        return SDL_UpdateTexture(shown.texture, box, pixels, shown.surface->pitch) == 0;
    };
    if (whole) {
        if (!upload(nullptr)) {
            *failed_call = "SDL_UpdateTexture";
            return Shown::failed;
        }
    } else {
        for (const SDL_Rect& box : boxes) {
            if (!upload(&box)) {
                *failed_call = "SDL_UpdateTexture";
                return Shown::failed;
            }
        }
    }
    // The back buffer holds nothing of the last frame after a swap: the whole texture is drawn.
    if (SDL_RenderCopy(shown.renderer, shown.texture, nullptr, nullptr) != 0) {
        *failed_call = "SDL_RenderCopy";
        return Shown::failed;
    }
    SDL_RenderPresent(shown.renderer);
    return Shown::shown;
}

}  // namespace platform
