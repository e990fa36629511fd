// Sprite textures loaded on first use from assets/sprites/<name>.png (under Resources::root()),
// kept with premultiplied alpha and mipmaps for the UI shader.
#pragma once

#include <string>
#include <unordered_map>

struct SDL_Surface;

namespace engine::sdl {

class SpriteCache {
public:
    struct Sprite {
        unsigned texture = 0;
        int width = 0;
        int height = 0;
    };

    SpriteCache() = default;
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// Null when the file is missing or unreadable (logged once per name).
    const Sprite* Get(const std::string& name);
    /// A texture of any SDL surface, premultiplied; 0 on failure. `mipmaps` for scaled-down use.
    static unsigned Upload(SDL_Surface* surface, bool mipmaps, int* width, int* height);

private:
    std::unordered_map<std::string, Sprite> sprites_;  // texture 0: known to be missing
};

}  // namespace engine::sdl
