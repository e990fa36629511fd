// Loading sprite files and uploading surfaces as premultiplied textures.
#include "engine/platform/sdl/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine::sdl {

// Loads sprite images by name on first use, converts them to premultiplied RGBA and keeps them as
// GL textures. Get looks in the map first and otherwise reads the file and passes the surface to
// Upload, which also works alone for other surfaces. The cache owns its textures, so its GL
// context must be current when it is destroyed.
SpriteCache::~SpriteCache() {
    for (auto& [name, sprite] : sprites_) {
        if (sprite.texture != 0)
            glDeleteTextures(1, &sprite.texture);
    }
}

// The caller keeps ownership of the surface and receives ownership of the texture. The sizes are
// written only on success.
unsigned SpriteCache::Upload(SDL_Surface* surface, bool mipmaps, int* width, int* height) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (rgba == nullptr)
        return 0;
    const int w = rgba->w, h = rgba->h;
    // Premultiplying keeps linear filtering from bleeding the colour of transparent texels.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y) {
        const auto* row =
            static_cast<const unsigned char*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        unsigned char* out = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            unsigned a = row[x * 4 + 3];
            // Adding 127 before dividing rounds to nearest: colour 200 at alpha 128 gives (25600 +
            // 127) / 255 = 100.
            for (int c = 0; c < 3; ++c)
                out[x * 4 + c] = static_cast<unsigned char>((row[x * 4 + c] * a + 127) / 255);
            out[x * 4 + 3] = static_cast<unsigned char>(a);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        // Mipmaps are averaged from the premultiplied texels, so transparent ones add no colour to
        // the smaller levels either.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
    return texture;
}

const SpriteCache::Sprite* SpriteCache::Get(const std::string& name) {
    auto it = sprites_.find(name);
    // A stored texture of 0 marks an earlier failure, so the file is neither read nor warned about
    // again.
    if (it != sprites_.end())
        return it->second.texture != 0 ? &it->second : nullptr;
    Sprite sprite;
    std::string path = (Resources::root() / "sprites" / (name + ".png")).string();
    if (SDL_Surface* surface = IMG_Load(path.c_str())) {
        sprite.texture = Upload(surface, true, &sprite.width, &sprite.height);
        SDL_FreeSurface(surface);
    }
    if (sprite.texture == 0)
        Log::Warning("Sprite not found: " + path);
    // Elements of an unordered_map stay in place when it grows, so the returned pointer survives
    // later insertions.
    auto& stored = sprites_.emplace(name, sprite).first->second;
    return stored.texture != 0 ? &stored : nullptr;
}

}  // namespace engine::sdl
