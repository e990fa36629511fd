// The world walk behind each drawn frame, and its pose cache.
#include "engine/platform/sdl/FrameScene.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"

namespace engine::sdl {

// Turns the world into the lists a frame is drawn from and works out the matrices for its
// renderers. Collect() drops the last frame's results and refills them in a single walk, posing
// each animator once however many parts it drives; RendererMatrix() then reads those poses back
// through PoseOf(). The lists hold raw pointers, so they serve only while the listed objects live
// and until the next Collect().
void FrameScene::Collect() {
    renderers_.clear();
    outlines_.clear();
    worldParticles_.clear();
    screenParticles_.clear();
    bodies_.clear();
    sun_ = nullptr;
    poses_.clear();
    // Must go together with poses_.clear(): the table holds positions in poses_, and a stale one
    // would pick another body's pose or run past the end.
    poseIndex_.Clear();

    for (const GameObject* object : World::Get().objects()) {
        if (!object->activeInHierarchy() || object->destroyRequested())
            continue;
        for (const auto& component : object->components()) {
            Component* c = component.get();
            if (!c->enabled() || c->destroyRequested())
                continue;
            if (const auto* renderer = ComponentCast<MeshRenderer>(c)) {
                if (renderer->mesh == nullptr)
                    continue;
                renderers_.push_back(renderer);
                if (const auto* skinned = ComponentCast<SkinnedMeshRenderer>(c)) {
                    if (const Animator* animator = skinned->animator()) {
                        // The body is listed with its first part; its pose is worked out then.
                        auto [index, known] = poseIndex_.Find(animator);
                        // With two animators, the first gets index 0 and the second 1; further
                        // parts of the first find 0 and add nothing.
                        if (!known) {
                            *index = static_cast<std::uint32_t>(poses_.size());
                            poses_.push_back(StickmanPose::Of(*animator));
                            bodies_.push_back(&animator->transform());
                        }
                    }
                }
            } else if (const auto* outline = ComponentCast<Outline>(c)) {
                outlines_.push_back(outline);
            } else if (const auto* particles = ComponentCast<ParticleSystem>(c)) {
                if (particles->particleCount() == 0)
                    continue;
                const Canvas* canvas = object->GetComponentInParent<Canvas>();
                if (canvas != nullptr && canvas->isScreenSpace()) {
                    // Filed under the root canvas, not the nearest one, because the screen UI is
                    // prepared from root canvases.
                    screenParticles_.push_back({canvas->rootCanvas(), particles});
                } else {
                    worldParticles_.push_back(particles);
                }
            } else if (const auto* light = ComponentCast<Light>(c)) {
                if (sun_ == nullptr && light->type == LightType::Directional)
                    sun_ = light;
            }
        }
    }
}

Matrix4x4 FrameScene::WorldOf(const Transform& transform) const {
    return transform.localToWorldMatrix();
}

const StickmanPose& FrameScene::PoseOf(const Animator& animator) {
    auto [index, known] = poseIndex_.Find(&animator);
    // An animator that Collect() did not meet is posed here and kept for the frame, without an
    // entry in bodies_.
    if (!known) {
        *index = static_cast<std::uint32_t>(poses_.size());
        poses_.push_back(StickmanPose::Of(animator));
    }
    // Points into a vector, so the next new pose may move it; finish with one pose before asking
    // for another.
    return poses_[*index];
}

Matrix4x4 FrameScene::RendererMatrix(const MeshRenderer& renderer) {
    const Transform& transform = renderer.transform();
    const SkinnedMeshRenderer* skinned =
        ComponentCast<SkinnedMeshRenderer>(const_cast<MeshRenderer*>(&renderer));
    const Animator* animator = skinned != nullptr ? skinned->animator() : nullptr;
    if (animator == nullptr)
        return WorldOf(transform);
    const StickmanPose& pose = PoseOf(*animator);
    Matrix4x4 local =
        Matrix4x4::TRS(transform.localPosition(), transform.localRotation(), transform.localScale());
    Matrix4x4 parent = transform.parent() != nullptr ? WorldOf(*transform.parent()) : Matrix4x4::identity();
    // Read right to left: the posed part, then its parent's plain world matrix, then the lift.
    // Being outermost, the lift moves the part in world space, untouched by the parent's rotation
    // or scale.
    return Matrix4x4::Translate(pose.BodyLift(animator->transform())) * parent *
           pose.PartLocal(*skinned, local);
}

}  // namespace engine::sdl
