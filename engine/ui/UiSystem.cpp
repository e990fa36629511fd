// Placement of screen-space canvases and the anchor layout pass over their trees.
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Keeps the enabled canvases as weak references and lays out their trees when something has
// changed. The first call creates the system and adds it to the world's AfterLate phase, once per
// process. Registration, removal and a world reset only set a dirty flag; the frame step compares
// it and the last screen size, and returns early when neither calls for work. Layout can also be
// run directly for one canvas.
UiSystem& UiSystem::Get() {
    static UiSystem* instance = [] {
        auto* system = new UiSystem();  // lives for the process, like every world system
        World::Get().AddSystem(FramePhase::AfterLate, system);
        return system;
    }();
    return *instance;
}

void UiSystem::OnFrame(FramePhase, const FrameTime&) {
    LayoutIfNeeded();
}

void UiSystem::LayoutIfNeeded() {
    if (!dirty_ && Screen::width() == lastWidth_ && Screen::height() == lastHeight_)
        return;
    LayoutAll();
}

void UiSystem::OnWorldReset() {
    canvases_.clear();
    slots_.clear();
    dirty_ = true;
}

void UiSystem::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* canvas = canvases_[i].get();
        auto slot = canvas != nullptr ? slots_.find(canvas) : slots_.end();
        if (slot == slots_.end() || slot->second != i)
            continue;  // gone, or a stale entry of a re-registered canvas
        slot->second = kept;
        if (kept != i)
            canvases_[kept] = std::move(canvases_[i]);
        ++kept;
    }
    canvases_.resize(kept);
    // Destroyed canvases never unregistered: their pointers may be reused, so forget them.
    if (slots_.size() != kept) {
        std::erase_if(slots_, [this](const auto& entry) {
            return entry.second >= canvases_.size() || canvases_[entry.second].get() != entry.first;
        });
    }
}

std::vector<Canvas*> UiSystem::canvases() {
    Compact();
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& c : canvases_) out.push_back(c.get());
    return out;
}

bool UiSystem::IsLiveRoot(const Canvas& canvas) {
    return canvas.isActiveAndEnabled() && !canvas.destroyRequested() && canvas.isRootCanvas();
}

void UiSystem::Register(Canvas& canvas) {
    dirty_ = true;
    auto [slot, added] = slots_.try_emplace(&canvas, canvases_.size());
    if (!added) {
        // Registered already, unless that entry belongs to a destroyed canvas at the same address.
        if (canvases_[slot->second].get() == &canvas)
            return;
        slot->second = canvases_.size();
    }
    canvases_.emplace_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    dirty_ = true;
    auto slot = slots_.find(&canvas);
    if (slot == slots_.end())
        return;
    canvases_[slot->second] = nullptr;
    slots_.erase(slot);
}

void UiSystem::LayoutAll() {
    dirty_ = false;
    lastWidth_ = Screen::width();
    lastHeight_ = Screen::height();
    // Root canvases own disjoint trees, so the order they are laid out in does not matter: no
    // need for the drawing order's sort.
    ForEachLiveRoot([this](Canvas& canvas) { LayoutCanvas(canvas); });
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
    Canvas& root = *canvas.rootCanvas();
    Transform& t = root.transform();
    RectTransform* rootRect = root.gameObject().GetComponent<RectTransform>();
    if (root.isScreenSpace()) {
        float scale = root.scaleFactor();
        // The root sits at the screen centre in pixels: 1080 x 1920 gives (540, 960, 0).
        t.SetPosition(
            {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0});
        t.SetRotation(Quaternion::identity());
        Vector3 parentScale = t.parent() != nullptr ? t.parent()->lossyScale() : Vector3::one();
        auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
        // Cancels the parent's scale so the world scale equals the scale factor: 1.5 under a
        // parent of 0.5 gives a local 3. A zero parent axis keeps the undivided value.
        t.SetLocalScale(
            {divide(scale, parentScale.x), divide(scale, parentScale.y), divide(scale, parentScale.z)});
        if (rootRect != nullptr)
            rootRect->DriveAsScreenRoot(root.rootSize());
    }
    // Runs last, since the children need the root rect sized just above.
    if (rootRect != nullptr)
        RectTransform::LayoutChildren(t, rootRect->rect());
}

}  // namespace engine
