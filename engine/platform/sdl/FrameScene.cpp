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

FrameScene::PoseSlot* FrameScene::Find(const Animator& animator) {
    // Kept at most half full, so a probe ends at an empty slot.
    if (poseSlots_.size() < 2 * (poses_.size() + 1)) {
        std::vector<PoseSlot> old = std::move(poseSlots_);
        poseSlots_.assign(std::max<std::size_t>(64, old.size() * 2), PoseSlot{});
        for (const PoseSlot& s : old) {
            if (s.frame == collects_)
                *Find(*s.animator) = s;
        }
    }
    std::size_t mask = poseSlots_.size() - 1;
    std::size_t at = (reinterpret_cast<std::uintptr_t>(&animator) >> 4) & mask;
    while (poseSlots_[at].frame == collects_ && poseSlots_[at].animator != &animator) at = (at + 1) & mask;
    return &poseSlots_[at];
}

void FrameScene::Collect() {
    renderers_.clear();
    outlines_.clear();
    worldParticles_.clear();
    screenParticles_.clear();
    bodies_.clear();
    sun_ = nullptr;
    poses_.clear();
    ++collects_;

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
                        PoseSlot* slot = Find(*animator);
                        if (slot->frame != collects_) {
                            *slot = {animator, static_cast<std::uint32_t>(poses_.size()), collects_};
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
    PoseSlot* slot = Find(animator);
    if (slot->frame != collects_) {
        *slot = {&animator, static_cast<std::uint32_t>(poses_.size()), collects_};
        poses_.push_back(StickmanPose::Of(animator));
    }
    return poses_[slot->index];
}

Matrix4x4 FrameScene::RendererMatrix(const MeshRenderer& renderer) {
    const Transform& transform = renderer.transform();
    const SkinnedMeshRenderer* skinned = ComponentCast<SkinnedMeshRenderer>(const_cast<MeshRenderer*>(&renderer));
    const Animator* animator = skinned != nullptr ? skinned->animator() : nullptr;
    if (animator == nullptr)
        return WorldOf(transform);
    const StickmanPose& pose = PoseOf(*animator);
    Matrix4x4 local =
        Matrix4x4::TRS(transform.localPosition(), transform.localRotation(), transform.localScale());
    Matrix4x4 parent = transform.parent() != nullptr ? WorldOf(*transform.parent()) : Matrix4x4::identity();
    return Matrix4x4::Translate(pose.BodyLift(animator->transform())) * parent *
           pose.PartLocal(*skinned, local);
}

}  // namespace engine::sdl
