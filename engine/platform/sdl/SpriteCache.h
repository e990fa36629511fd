// Sprite textures loaded on first use from assets/sprites/<name>.png (under Resources::root()),
// and pictures made at run time uploaded on first use and again when they change; all kept with
// premultiplied alpha for the UI shader, and mipmaps where filtering asks for them, made on the
// CPU between frames (the driver's own generation costs a software rasteriser tens of ms).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/math/Vector2.h"

struct SDL_Surface;

namespace engine {
class Texture2D;
struct Sprite;
}  // namespace engine

namespace engine::sdl {

class SpriteCache {
public:
    struct Sprite {
        unsigned texture = 0;
        int width = 0;
        int height = 0;
        /// The texture region to draw: uv of the top-left and of the bottom-right corner.
        Vector2 uvMin{0, 0};
        Vector2 uvMax{1, 1};
    };

    SpriteCache() = default;
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// Null when the file is missing or unreadable (logged once per name).
    const Sprite* Get(const std::string& name);
    /// The run-time picture's region; null for an empty picture. Uploads are released once the
    /// picture is gone (checked when another is asked for).
    const Sprite* Get(const engine::Sprite& sprite);
    /// A texture of any SDL surface, premultiplied; 0 on failure. `mipmaps` for scaled-down use:
    /// they are made later (MakePendingMipmaps), off the path of the frame that first draws it.
    static unsigned Upload(SDL_Surface* surface, bool mipmaps, int* width, int* height);
    /// Makes the smaller levels of up to `count` textures waiting for them (after a frame is drawn).
    static void MakePendingMipmaps(std::size_t count);
    static std::size_t pendingMipmaps();

private:
    struct Uploaded {
        std::weak_ptr<const Texture2D> source;
        std::uint64_t version = 0;
        unsigned texture = 0;
    };
    void Refresh(Uploaded& upload, const Texture2D& texture);
    void ReleaseGone();

    std::unordered_map<std::string, Sprite> sprites_;      // texture 0: known to be missing
    std::unordered_map<std::uint64_t, Uploaded> uploads_;  // by Texture2D::id()
    Sprite runtime_;                                       // the last run-time region asked for
    std::size_t asked_ = 0;
};

}  // namespace engine::sdl
