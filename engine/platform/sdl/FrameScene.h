// What one frame draws, gathered in one walk over the world: visible renderers, enabled outlines,
// particle systems with live particles, the sun, and the world matrices of everything drawn
// (stickman parts posed from their animators).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/platform/sdl/FrameTable.h"
#include "engine/platform/sdl/StickmanPose.h"

namespace engine {
class Animator;
class Canvas;
class Light;
class MeshRenderer;
class Outline;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace engine::sdl {

class FrameScene {
public:
    struct ScreenParticles {
        const Canvas* rootCanvas;
        const ParticleSystem* system;
    };

    /// Walks the world; the lists hold only objects alive and drawn this frame.
    void Collect();

    const std::vector<const MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<const Outline*>& outlines() const { return outlines_; }
    /// Particle systems outside screen-space canvases.
    const std::vector<const ParticleSystem*>& worldParticles() const { return worldParticles_; }
    /// Particle systems under a screen-space canvas, drawn with that canvas.
    const std::vector<ScreenParticles>& screenParticles() const { return screenParticles_; }
    /// Roots of the posed bodies (their animators' objects), for the contact shadows.
    const std::vector<const Transform*>& bodies() const { return bodies_; }
    /// The first active, enabled directional light, else null.
    const Light* sun() const { return sun_; }

    /// World matrix of a transform (the transform keeps it while no pose changes).
    Matrix4x4 WorldOf(const Transform& transform) const;
    /// World matrix a renderer draws with: its transform's, posed for skinned renderers.
    Matrix4x4 RendererMatrix(const MeshRenderer& renderer);

private:
    const StickmanPose& PoseOf(const Animator& animator);

    std::vector<const MeshRenderer*> renderers_;
    std::vector<const Outline*> outlines_;
    std::vector<const ParticleSystem*> worldParticles_;
    std::vector<ScreenParticles> screenParticles_;
    std::vector<const Transform*> bodies_;
    const Light* sun_ = nullptr;
    // A frame's poses, found by animator.
    FrameTable<std::uint32_t> poseIndex_;
    std::vector<StickmanPose> poses_;
};

}  // namespace engine::sdl
