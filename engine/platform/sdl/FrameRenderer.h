// One drawn frame of the world: the layout step, the 3D pass through the main camera with the
// world-space canvases among its transparent objects, then the screen-space UI on top. Owns the
// GPU-side caches; needs a current OpenGL ES 3.0 context for its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdl/FrameScene.h"
#include "engine/platform/sdl/ParticleRenderer.h"
#include "engine/platform/sdl/ProgramCache.h"
#include "engine/platform/sdl/SceneRenderer.h"
#include "engine/platform/sdl/SpriteCache.h"
#include "engine/platform/sdl/TextRenderer.h"
#include "engine/platform/sdl/UiRenderer.h"

namespace engine::sdl {

class FrameRenderer {
public:
    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    /// Compiles the shaders and starts FreeType; false with a message when a shader fails. Text
    /// is skipped (with a warning) when FreeType cannot start or the font file is missing or damaged.
    /// Programs kept in `cache` are loaded rather than compiled.
    bool Init(const ProgramCache& cache, std::string* error);
    /// Draws the current world into the bound framebuffer of that size; returns the draw calls.
    /// With `skipUnchanged`, a frame that would draw exactly what the last drawn one did is not
    /// drawn (`skipped` says so): the framebuffer on screen already shows it.
    int Draw(int widthPixels, int heightPixels, bool skipUnchanged = false, bool* skipped = nullptr);
    void ObservePasses(PassObserver observer) { observer_ = observer; }
    /// Null when FreeType could not start.
    TextRenderer* text() { return hasText_ ? &text_ : nullptr; }

private:
    ParticleRenderer particles_;
    SpriteCache sprites_;
    TextRenderer text_;
    SceneRenderer scene3d_;
    UiRenderer ui_;
    FrameScene frame_;
    PassObserver observer_;
    std::vector<Canvas*> roots_;
    std::vector<const Canvas*> worldCanvases_, screenCanvases_;
    std::uint64_t lastDigest_ = 0;
    bool hasDrawn_ = false;
    bool hasText_ = false;
    int framesSinceCollect_ = 0;
};

}  // namespace engine::sdl
