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

void UiSystem::OnFrame(FramePhase, const FrameTime&) { LayoutIfNeeded(); }

void UiSystem::LayoutIfNeeded() {
    if (!dirty_ && Screen::width() == lastWidth_ && Screen::height() == lastHeight_) return;
    LayoutAll();
}

void UiSystem::OnWorldReset() {
    canvases_.clear();
    dirty_ = true;
}

// Drops references whose canvas is gone before handing out raw pointers, so the result holds no
// nulls.
std::vector<Canvas*> UiSystem::canvases() {
    canvases_.erase(
        std::remove_if(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& c) { return !c; }),
        canvases_.end());
    std::vector<Canvas*> out;
    out.reserve(canvases_.size());
    for (const Ref<Canvas>& c : canvases_) out.push_back(c.get());
    return out;
}

void UiSystem::Register(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.emplace_back(&canvas);
    dirty_ = true;
}

void UiSystem::Unregister(Canvas& canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
    dirty_ = true;
}

void UiSystem::LayoutAll() {
    // Cleared before the pass, so a MarkDirty made during it survives and brings another layout
    // next frame.
    dirty_ = false;
    lastWidth_ = Screen::width();
    lastHeight_ = Screen::height();
    for (Canvas* canvas : Canvas::RootCanvases()) LayoutCanvas(*canvas);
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
