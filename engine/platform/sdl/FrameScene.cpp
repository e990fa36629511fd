// The world walk behind each drawn frame, and its matrix and pose caches.
#include "engine/platform/sdl/FrameScene.h"

#include <unordered_set>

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

// Gathers what a frame draws in one walk over the world, then serves matrices for it on demand.
// Collect must run first in each frame: it empties the lists and both caches before refilling the
// lists. RendererMatrix builds on WorldOf and PoseOf, which compute a value on first request and
// reuse it until the next Collect.
void FrameScene::Collect() {
    renderers_.clear();
    outlines_.clear();
    worldParticles_.clear();
    screenParticles_.clear();
    bodies_.clear();
    sun_ = nullptr;
    // The caches are keyed by address and hold last frame's values. Objects may have moved or been
    // destroyed since, so keeping entries would give stale matrices.
    world_.clear();
    poses_.clear();
    std::unordered_set<const Transform*> bodySeen;

    for (const GameObject* object : World::Get().objects()) {
        if (!object->activeInHierarchy() || object->destroyRequested())
            continue;
        for (const auto& component : object->components()) {
            const Component* c = component.get();
            if (!c->enabled() || c->destroyRequested())
                continue;
            // Skinned renderers take this branch too, since they derive from MeshRenderer; the
            // inner cast picks them out.
            if (const auto* renderer = dynamic_cast<const MeshRenderer*>(c)) {
                if (renderer->mesh == nullptr)
                    continue;
                renderers_.push_back(renderer);
                if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(renderer)) {
                    if (const Animator* animator = skinned->animator()) {
                        // Several skinned parts can share one animator, and insert reports true
                        // only for the first, so each body is listed once.
                        if (bodySeen.insert(&animator->transform()).second)
                            bodies_.push_back(&animator->transform());
                    }
                }
            } else if (const auto* outline = dynamic_cast<const Outline*>(c)) {
                outlines_.push_back(outline);
            } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(c)) {
                if (particles->particleCount() == 0)
                    continue;
                const Canvas* canvas = object->GetComponentInParent<Canvas>();
                if (canvas != nullptr && canvas->isScreenSpace()) {
                    // The root canvas is stored, not the nearest one, so particles under a nested
                    // canvas are filed with the canvas that gets drawn.
                    screenParticles_.push_back({canvas->rootCanvas(), particles});
                } else {
                    worldParticles_.push_back(particles);
                }
            } else if (const auto* light = dynamic_cast<const Light*>(c)) {
                // The first match in world order wins; later directional lights are ignored.
                if (sun_ == nullptr && light->type == LightType::Directional)
                    sun_ = light;
            }
        }
    }
}

const Matrix4x4& FrameScene::WorldOf(const Transform& transform) {
    auto it = world_.find(&transform);
    if (it != world_.end())
        return it->second;
    Matrix4x4 local =
        Matrix4x4::TRS(transform.localPosition(), transform.localRotation(), transform.localScale());
    // The parent goes through the same cache, so siblings share the work done for their ancestors.
    // With no rotation or scale, a parent at (1, 0, 0) and a child at local (0, 2, 0) give (1, 2,
    // 0).
    Matrix4x4 world = transform.parent() != nullptr ? WorldOf(*transform.parent()) * local : local;
    // References into an unordered_map survive later insertions, so the result stays valid until
    // Collect clears the map.
    return world_.emplace(&transform, world).first->second;
}

const StickmanPose& FrameScene::PoseOf(const Animator& animator) {
    auto it = poses_.find(&animator);
    if (it != poses_.end())
        return it->second;
    return poses_.emplace(&animator, StickmanPose::Of(animator)).first->second;
}

Matrix4x4 FrameScene::RendererMatrix(const MeshRenderer& renderer) {
    const Transform& transform = renderer.transform();
    const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer);
    const Animator* animator = skinned != nullptr ? skinned->animator() : nullptr;
    // A skinned renderer without an animator has no pose and is drawn like a plain mesh.
    if (animator == nullptr)
        return WorldOf(transform);
    const StickmanPose& pose = PoseOf(*animator);
    // Local and parent matrices are kept apart because the pose changes the local part;
    // WorldOf(transform) would already have the unposed one multiplied in.
    Matrix4x4 local =
        Matrix4x4::TRS(transform.localPosition(), transform.localRotation(), transform.localScale());
    Matrix4x4 parent = transform.parent() != nullptr ? WorldOf(*transform.parent()) : Matrix4x4::identity();
    // The rightmost factor applies first: the posed local matrix, then the parent's, then the
    // body's lift as a shift in world space.
    return Matrix4x4::Translate(pose.BodyLift(animator->transform())) * parent *
           pose.PartLocal(*skinned, local);
}

}  // namespace engine::sdl
