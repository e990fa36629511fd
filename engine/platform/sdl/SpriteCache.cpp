// Loading sprite files, uploading surfaces and run-time pictures as premultiplied textures.
#include "engine/platform/sdl/SpriteCache.h"

#include "engine/platform/sdl/FrameDigest.h"
#include "engine/platform/sdl/PngFile.h"

#include <SDL.h>
#include "engine/platform/sdl/Gl.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"

namespace engine::sdl {

namespace {

// Textures whose smaller levels are still to be made, with their full-size premultiplied pixels.
struct PendingMipmaps {
    // Entries are found by this GL name. It has to be cancelled before the texture is deleted, as
    // GL may give the name out again and the levels would then land in another texture.
    unsigned texture;
    int width;
    int height;
    // RGBA, width * height * 4 bytes with no padding between rows.
    std::vector<unsigned char> pixels;
};

// One list shared by all caches, so the static Upload can queue a texture without having a cache
// at hand.
std::vector<PendingMipmaps>& Pending() {
    // Never freed: a cache destroyed during static destruction still cancels its entries.
    static auto* pending = new std::vector<PendingMipmaps>();
    return *pending;
}

void Cancel(unsigned texture) {
    std::erase_if(Pending(), [texture](const PendingMipmaps& p) { return p.texture == texture; });
}

// Each level the mean of 2x2 texels of the one above (premultiplied, so colours do not bleed),
// uploaded level by level: a box filter on the CPU, as the driver's would be.
void MakeMipmaps(const PendingMipmaps& p) {
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<unsigned char> above = p.pixels, below;
    int w = p.width, h = p.height;
    // Runs down to 1x1, as GL wants the full chain: 5x3 gives 2x1, then 1x1. The longer side goes
    // on halving while the shorter stays at 1.
    for (int level = 1; w > 1 || h > 1; ++level) {
        int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        below.assign(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * 4, 0);
        for (int y = 0; y < nh; ++y) {
            for (int x = 0; x < nw; ++x) {
                // The clamp matters once a side is down to 1: both samples then fall on the same
                // row or column, which counts twice and keeps the mean right.
                int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int tx, int ty) {
                        return static_cast<unsigned>(
                            above[(static_cast<std::size_t>(ty) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(tx)) *
                                      4 +
                                  static_cast<std::size_t>(c)]);
                    };
                    unsigned sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                    // Adding 2 rounds to nearest: 10, 11, 11 and 11 sum to 43, and 45 / 4 gives
                    // 11. The largest sum, 1020, still gives 255.
                    below[(static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) +
                           static_cast<std::size_t>(x)) *
                              4 +
                          static_cast<std::size_t>(c)] = static_cast<unsigned char>((sum + 2) / 4);
                }
            }
        }
        FrameDigest::resourceChanges()++;
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, below.data());
        // The level just made becomes the source of the next, and the old buffer is reused for its
        // output.
        above.swap(below);
        w = nw;
        h = nh;
    }
    // Set only after the last level is in place: a texture with a mipmap filter and missing levels
    // is incomplete and samples as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
}

// Until its smaller levels exist a texture filters its full size alone.
void QueueMipmaps(unsigned texture, int width, int height, std::vector<unsigned char> pixels) {
    // A picture refreshed again before its turn would otherwise have two entries, the older with
    // outdated pixels.
    Cancel(texture);
    // Works on the bound texture, so callers bind `texture` first. GL's default minifying filter
    // expects mipmaps, hence the explicit change.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    Pending().push_back({texture, width, height, std::move(pixels)});
}

}  // namespace

// Takes the oldest entries first and stops early when the list runs out. It leaves the last
// texture it worked on bound.
void SpriteCache::MakePendingMipmaps(std::size_t count) {
    auto& pending = Pending();
    for (std::size_t i = 0; i < count && !pending.empty(); ++i) {
        MakeMipmaps(pending.front());
        pending.erase(pending.begin());
    }
}

std::size_t SpriteCache::pendingMipmaps() {
    return Pending().size();
}

SpriteCache::~SpriteCache() {
    for (auto& [name, sprite] : sprites_) {
        // Names that failed to load are kept with texture 0 and own nothing in GL.
        if (sprite.texture != 0) {
            Cancel(sprite.texture);
            FrameDigest::resourceChanges()++;
            glDeleteTextures(1, &sprite.texture);
        }
    }
    for (auto& [id, upload] : uploads_) {
        Cancel(upload.texture);
        FrameDigest::resourceChanges()++;
        glDeleteTextures(1, &upload.texture);
    }
}

// Uploads the whole picture again under the same GL name. Wrap and filter modes are read only
// here, so a change to them shows at the next refresh.
void SpriteCache::Refresh(Uploaded& upload, const Texture2D& texture) {
    const int w = texture.width(), h = texture.height();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // The picture's rows run from the bottom; textures here keep their top row first.
    for (int y = 0; y < h; ++y) {
        // With h = 4, picture row 0 goes to output row 3 and row 3 to row 0.
        unsigned char* out =
            pixels.data() + static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            Color32 c = texture.GetPixel32(x, y);
            // Adding 127 rounds to nearest: 200 at alpha 128 is 25600 / 255, about 100.4, stored
            // as 100. Alpha 255 leaves the colour unchanged.
            out[x * 4 + 0] = static_cast<unsigned char>((c.r * c.a + 127) / 255);
            out[x * 4 + 1] = static_cast<unsigned char>((c.g * c.a + 127) / 255);
            out[x * 4 + 2] = static_cast<unsigned char>((c.b * c.a + 127) / 255);
            out[x * 4 + 3] = c.a;
        }
    }
    if (upload.texture == 0)
        glGenTextures(1, &upload.texture);
    glBindTexture(GL_TEXTURE_2D, upload.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    FrameDigest::resourceChanges()++;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    GLint wrap = texture.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    bool point = texture.filterMode == FilterMode::Point;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    if (texture.filterMode == FilterMode::Trilinear) {
        // After an earlier version the smaller levels still show old pixels; the plain linear
        // filter set by the queueing keeps them unused until they are remade.
        QueueMipmaps(upload.texture, w, h, std::move(pixels));
    } else {
        // The picture may have been trilinear at its last refresh and still be waiting in the
        // list.
        Cancel(upload.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR);
    }
    upload.version = texture.version();
}

void SpriteCache::ReleaseGone() {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (it->second.source.expired()) {
            Cancel(it->second.texture);
            FrameDigest::resourceChanges()++;
            glDeleteTextures(1, &it->second.texture);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

// The result points at runtime_, which the next call of this overload overwrites, so it has to be
// used or copied before then.
const SpriteCache::Sprite* SpriteCache::Get(const engine::Sprite& sprite) {
    if (sprite.texture == nullptr)
        return nullptr;
    // Pictures of ended scenes linger until now and then; a sweep every few hundred asks is cheap.
    if (++asked_ % 512 == 0)
        ReleaseGone();
    const Texture2D& texture = *sprite.texture;
    // A new entry has version 0 and no texture; `added` forces its first upload even if the
    // picture's own version is 0.
    auto [it, added] = uploads_.try_emplace(texture.id());
    Uploaded& upload = it->second;
    if (added)
        upload.source = sprite.texture;
    if (added || upload.version != texture.version())
        Refresh(upload, texture);
    const float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
    runtime_.texture = upload.texture;
    runtime_.width = static_cast<int>(sprite.rect.width);
    runtime_.height = static_cast<int>(sprite.rect.height);
    // The rect counts from the bottom and uv from the top, so the rect's upper edge gives uvMin.
    // In a picture 100 high, y = 20 with height 30 gives v from 0.5 to 0.8.
    runtime_.uvMin = {sprite.rect.x / w, 1.0f - (sprite.rect.y + sprite.rect.height) / h};
    runtime_.uvMax = {(sprite.rect.x + sprite.rect.width) / w, 1.0f - sprite.rect.y / h};
    return &runtime_;
}

// The caller keeps ownership of `surface`; only a converted copy is freed here. On failure `width`
// and `height` are not written.
unsigned SpriteCache::Upload(SDL_Surface* surface, bool mipmaps, int* width, int* height) {
    // PNGs arrive in this format already; only another one is converted (the browser's SDL has
    // only its generic, slow converter).
    const bool converted = surface->format->format != SDL_PIXELFORMAT_ABGR8888;
    SDL_Surface* rgba = converted ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0) : surface;
    if (rgba == nullptr)
        return 0;
    const int w = rgba->w, h = rgba->h;
    // Premultiplying keeps linear filtering from bleeding the colour of transparent texels.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, since a surface may pad them beyond w * 4 bytes.
        const auto* row =
            static_cast<const unsigned char*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        unsigned char* out = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            unsigned a = row[x * 4 + 3];
            for (int c = 0; c < 3; ++c)
                out[x * 4 + c] = static_cast<unsigned char>((row[x * 4 + c] * a + 127) / 255);
            out[x * 4 + 3] = static_cast<unsigned char>(a);
        }
    }
    SDL_UnlockSurface(rgba);
    if (converted)
        SDL_FreeSurface(rgba);

    GLuint texture = 0;
    FrameDigest::resourceChanges()++;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    FrameDigest::resourceChanges()++;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        QueueMipmaps(texture, w, h, std::move(pixels));
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
    return texture;
}

// Failures are stored too, so a missing file is tried and warned about once. A returned pointer
// stays good while the cache lives: entries are not erased before that, and a growing
// unordered_map does not move them.
const SpriteCache::Sprite* SpriteCache::Get(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end())
        return it->second.texture != 0 ? &it->second : nullptr;
    Sprite sprite;
    std::string path = (Resources::root() / "sprites" / (name + ".png")).string();
    std::string error;
    if (SDL_Surface* surface = LoadPng(path, &error)) {
        sprite.texture = Upload(surface, true, &sprite.width, &sprite.height);
        SDL_FreeSurface(surface);
        if (sprite.texture == 0)
            Log::Warning("Sprite could not be uploaded: " + path);
    } else {
        // The error_code form does not throw; the check only chooses between the two warnings.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
            Log::Warning("Sprite could not be decoded: " + path + " (" + error + ")");
        else
            Log::Warning("Sprite not found: " + path);
    }
    auto& stored = sprites_.emplace(name, sprite).first->second;
    return stored.texture != 0 ? &stored : nullptr;
}

}  // namespace engine::sdl
