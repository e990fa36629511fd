// The 3D pass: meshes lit by the sun and the ambient light, instanced by mesh; the outline hulls;
// contact shadows; transparent meshes and world-space canvases back to front; world particles.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/platform/sdl/GpuMeshCache.h"
#include "engine/platform/sdl/InstanceBatcher.h"
#include "engine/platform/sdl/MeshDetail.h"
#include "engine/platform/sdl/ParticleRenderer.h"
#include "engine/platform/sdl/ShaderProgram.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace engine::sdl {

class FrameDigest;
class FrameScene;
class ParticleRenderer;

/// The parts of a drawn frame, in the order they are drawn.
enum class FramePass { Opaque, Outlines, ContactShadows, Transparent, WorldParticles, ScreenUi, kCount };

/// Told as each part of a drawn frame begins (a benchmark counts each part's fragments).
struct PassObserver {
    void (*begin)(FramePass pass, void* context) = nullptr;
    void* context = nullptr;

    void operator()(FramePass pass) const {
        if (begin != nullptr)
            begin(pass, context);
    }
};

/// How the camera sees the world this frame.
struct CameraView {
    Matrix4x4 viewProjection;
    Vector3 eye;
    Vector3 forward;
    Vector3 right;
    Vector3 up;
    bool orthographic = false;
    /// World units of screen height at distance 1 (perspective) or in all (orthographic).
    float heightAtUnitDepth = 1;
    float orthographicHeight = 10;
    float screenHeightPixels = 1;
    Color background;

    /// Screen pixels per world unit at that point.
    float PixelsPerUnitAt(Vector3 world) const;

    static CameraView Of(const Camera& camera);
};

class SceneRenderer {
public:
    /// Draws one world-space canvas with the camera; returns the draw calls it made.
    using CanvasDrawer = std::function<int(const Canvas&)>;
    /// Gathers one world-space canvas for drawing with the camera.
    using CanvasPreparer = std::function<void(const Canvas&)>;

    explicit SceneRenderer(ParticleRenderer& particles) : particles_(particles) {}
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(const ProgramCache& cache, std::string* error);
    /// Works out the pass on the CPU: instances, batches, the order of the transparent meshes
    /// and of `worldCanvases` (each handed to `prepareCanvas` in that order), discs.
    void Prepare(FrameScene& scene, const CameraView& view, const std::vector<const Canvas*>& worldCanvases,
                 const CanvasPreparer& prepareCanvas);
    /// Everything Prepare made that reaches the GPU.
    void Digest(FrameDigest& digest) const;
    /// Draws what Prepare made into the bound framebuffer, already cleared; the world canvases
    /// through `drawCanvas` in their place among the transparent meshes. Returns the draw calls.
    int Submit(const CameraView& view, const CanvasDrawer& drawCanvas, const PassObserver& observer = {});
    /// Frees GPU meshes nobody holds any more.
    void CollectMeshes() {
        detail_.Collect();
        meshes_.Collect();
    }

private:
    struct Transparent {
        float distance;
        const GpuMesh* mesh;  // null for a world canvas
        const Canvas* canvas;
        bool mirrored;
        MeshInstance instance;
        std::size_t order = 0;  // as gathered
    };

    void GatherOpaqueAndTransparent(FrameScene& scene, const CameraView& view);
    void GatherOutlines(FrameScene& scene, const CameraView& view);
    /// The GPU mesh to draw `mesh` with under `model`, coarser when it looks small;
    /// `spanPixels` receives the size of its bounding sphere on screen.
    const GpuMesh& MeshFor(const MeshPtr& mesh, const Matrix4x4& model, const CameraView& view,
                           float* spanPixels = nullptr);
    int DrawBatches(std::span<const InstanceBatch> batches);
    void SetLitUniforms(const CameraView& view);
    void SetOutlineUniforms(const CameraView& view);

    ParticleRenderer& particles_;
    ShaderProgram lit_;
    ShaderProgram outline_;
    GpuMeshCache meshes_;
    MeshDetail detail_;
    unsigned instanceBuffer_ = 0;

    struct LitUniforms {
        int viewProjection = -1, lightDirection = -1, lightColor = -1, ambient = -1, eye = -1, fogColor = -1,
            fogRange = -1;
    } litU_;
    struct OutlineUniforms {
        int viewProjection = -1, eye = -1, forward = -1, widthScale = -1;
    } outlineU_;

    // Per-frame scratch, kept to reuse its memory.
    // Opaque meshes by their size on screen, the small first: large ones (shelves) after them,
    // the ones that fill much of the screen (the ground) last, so the depth test spares most of
    // the pixels of what lies behind.
    InstanceBatcher opaqueBatcher_, largeBatcher_, backdropBatcher_, hullBatcher_;
    std::vector<MeshInstance> instances_;
    std::vector<InstanceBatch> opaque_, hulls_, transparentRuns_;
    std::vector<const Canvas*> runCanvas_;  // per transparent run: the canvas drawn there, or null
    std::vector<Transparent> transparent_;
    std::vector<ParticleRenderer::Disc> shadows_, particleDiscs_;
    Vector3 toLight_{0, 1, 0};
    Color lightColor_ = Color::black();
    Color ambient_ = Color::black();
};

}  // namespace engine::sdl
