// stb's PNG decoder and encoder, only PNG: the sprites are 8-bit RGBA, and stb decodes them to
// the same bytes as libpng (checked on every shipped sprite when SDL_image was replaced).
#include "engine/platform/sdl/PngFile.h"

#include <SDL.h>

#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine::sdl {

// Moves pictures between PNG files and SDL surfaces in one memory layout, 8-bit RGBA. LoadPng has
// stb expand any PNG to four channels, copies the rows into a new surface and frees stb's pixels
// whether or not the surface could be made. SavePng accepts only that same layout and hands the
// surface's memory straight to stb. Both report failure through the return value and fill in the
// error text only when given a string.
SDL_Surface* LoadPng(const std::filesystem::path& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        if (error != nullptr)
            *error = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "cannot read";
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (surface != nullptr) {
        // Rows are copied one by one because the surface's pitch may be larger than the w * 4
        // bytes of a decoded row.
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<unsigned char*>(surface->pixels) +
                            static_cast<std::ptrdiff_t>(y) * surface->pitch,
                        pixels + static_cast<std::size_t>(y) * row, row);
    } else if (error != nullptr) {
        *error = SDL_GetError();
    }
    stbi_image_free(pixels);
    return surface;
}

bool SavePng(SDL_Surface* surface, const std::filesystem::path& path, std::string* error) {
    // The writer is told four bytes per pixel in R, G, B, A order, so another format would be
    // misread.
    if (surface->format->format != SDL_PIXELFORMAT_ABGR8888) {
        if (error != nullptr)
            *error = "not an RGBA surface";
        return false;
    }
    SDL_LockSurface(surface);
    int ok =
        stbi_write_png(path.string().c_str(), surface->w, surface->h, 4, surface->pixels, surface->pitch);
    SDL_UnlockSurface(surface);
    if (ok == 0 && error != nullptr)
        *error = "cannot write the file";
    return ok != 0;
}

}  // namespace engine::sdl
