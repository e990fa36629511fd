// The UI pass: images (solid, rounded, sprites, filled) and texts (underlay, outline) as quads on
// their rect's world corners, batched by texture in drawing order. Screen-space canvases draw in
// pixels over the scene; world-space canvases draw through the camera, depth-tested.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/sdl/ParticleRenderer.h"
#include "engine/platform/sdl/ShaderProgram.h"
#include "engine/ui/UIVertex.h"

namespace engine {
class Camera;
class Canvas;
class Graphic;
class Image;
class Text;
}  // namespace engine

namespace engine::sdl {

class FrameDigest;
class FrameScene;
class SpriteCache;
class TextRenderer;
struct CameraView;

class UiRenderer {
public:
    UiRenderer(TextRenderer* text, SpriteCache& sprites, ParticleRenderer& particles)
        : text_(text), sprites_(sprites), particles_(particles) {}
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init(const ProgramCache& cache, std::string* error);
    /// Texts are skipped from now on (no font could be opened).
    void DisableText() { text_ = nullptr; }
    /// A frame is prepared on the CPU (world canvases in their drawing order as the 3D pass meets
    /// them, then the screen-space ones), digested, then submitted: nothing reaches the GPU
    /// before the whole frame is known.
    void BeginFrame();
    /// One world-space canvas seen by the camera, to be blended and depth-tested against the scene.
    void PrepareWorld(const Canvas& canvas, FrameScene& scene, const CameraView& view, const Camera& camera);
    /// Screen-space root canvases, back to front, over a screen of that many pixels; each is
    /// followed by the particle systems under it.
    void PrepareScreen(const std::vector<const Canvas*>& canvases, FrameScene& scene, int widthPixels,
                       int heightPixels);
    void Digest(FrameDigest& digest) const;
    /// Draws the next world canvas prepared; returns the draw calls made.
    int SubmitWorld();
    /// Draws the screen-space canvases prepared; returns the draw calls made.
    int SubmitScreen();

private:
    struct Vertex {
        float position[3];
        float local[2];
        float uv[2];
        float color[4];
        float shape[4];  // rect width, height, corner radius, fill amount (local units)
        float mode[4];   // fill method (-1: none), fill origin, clockwise, 1 for a text's underlay
    };
    /// Shader variants: plain, with rounded corners, with a fill (and maybe rounded corners).
    enum Variant { kPlain = 0, kRounded = 1, kFilled = 2, kVariants = 3 };
    struct Quad {
        Vector3 corners[4];  // bottom-left, top-left, top-right, bottom-right
        Vector2 size;        // local extent of the quad (for rounding and fill)
        Vector2 uvMin{0, 0}, uvMax{1, 1};
        Color color;  // premultiplied
        float radius = 0;
        float fillAmount = 1;
        int fillMethod = -1;
        int fillOrigin = 0;
        bool clockwise = true;
        bool underlay = false;
        unsigned texture = 0;  // 0: solid
    };
    /// Maps a graphic's local rect units to screen pixels, to size text rasters.
    struct PixelScale {
        bool screenSpace = true;
        const Camera* camera = nullptr;
    };

    /// Queues `quad` (drawn over `local`, a rect in the graphic's local units), or, when the
    /// graphic carries active mesh effects, the quads its effects make of it. `snap` moves every
    /// corner (whole-pixel placement of screen text). `color` is the straight vertex colour.
    void Emit(const Graphic& graphic, const Quad& quad, const Rect& local, Color color,
              const Matrix4x4& world, Vector3 snap = {});
    void AddImage(const Image& image, const Matrix4x4& world);
    void AddText(const Text& text, const Matrix4x4& world, const PixelScale& scale);
    void AddGraphics(const Canvas& canvas, FrameScene& scene, const PixelScale& scale);
    struct Batch {
        std::size_t firstQuad = 0, quadCount = 0;
        std::size_t firstDisc = 0, discCount = 0;  // screen particles drawn after the canvas
        Matrix4x4 viewProjection;
        bool world = false;
    };
    /// Turns the quads queued since `firstQuad` into vertices and a batch.
    void EndBatch(std::size_t firstQuad, const Matrix4x4& viewProjection, bool flatten, bool world);
    int DrawBatch(const Batch& batch);

    TextRenderer* text_;
    SpriteCache& sprites_;
    ParticleRenderer& particles_;
    struct Program {
        ShaderProgram shader;
        int viewProjection = -1, texture = -1;
    };
    static Variant VariantOf(const Quad& quad);

    Program programs_[kVariants];
    unsigned vertexArray_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, whiteTexture_ = 0;
    std::size_t indexQuads_ = 0;
    std::vector<Quad> quads_;
    std::vector<Vertex> vertices_;
    std::vector<UIVertex> mesh_;  // one graphic's vertices while its mesh effects run
    std::vector<Batch> batches_;
    std::vector<Graphic*> graphics_;
    std::vector<ParticleRenderer::Disc> discs_, screenDiscs_;
    std::size_t nextWorldBatch_ = 0;
    bool uploaded_ = false;
};

}  // namespace engine::sdl
