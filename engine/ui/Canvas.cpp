// Canvas queries: root, mode, scale, camera, graphics in drawing order and the canvas list.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Walks the subtree depth first, pushing an object's own graphics before its children's, which
// gives back-to-front order. Each early return drops the object together with everything below it.
void Collect(const GameObject& object, bool raycastTargetsOnly, bool isRoot, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy())
        return;
    // The starting canvas is exempt because GraphicsInDrawOrder has already checked its enabled
    // flag.
    if (!isRoot) {
        const Canvas* nested = object.GetComponent<Canvas>();
        if (nested != nullptr && !nested->enabled())
            return;
    }
    if (raycastTargetsOnly) {
        // Groups are checked before any graphic is pushed, so a non-blocking group also hides
        // graphics on its own object, whatever the component order. A blocking group further down
        // cannot bring its part back, since the walk never gets there.
        for (const auto& c : object.components()) {
            if ((c->kinds() & kKindCanvasGroup) == 0 || c->destroyRequested())
                continue;
            const auto* group = static_cast<const CanvasGroup*>(c.get());
            if (group->enabled() && !group->blocksRaycasts)
                return;
        }
    }
    for (const auto& c : object.components()) {
        if ((c->kinds() & kKindGraphic) == 0 || c->destroyRequested())
            continue;
        auto* graphic = static_cast<Graphic*>(c.get());
        if (!graphic->enabled())
            continue;
        if (raycastTargetsOnly && !graphic->raycastTarget)
            continue;
        out.push_back(graphic);
    }
    for (const Transform* child : object.transform().children()) {
        Collect(child->gameObject(), raycastTargetsOnly, false, out);
    }
}

// Drawing rank of a canvas, lowest drawn first. The hit-test in EventSystem.cpp numbers its groups
// the other way round, with overlays at 0, so the two must not be mixed.
int Group(const Canvas& canvas) {
    switch (canvas.renderMode) {
        case Canvas::RenderMode::WorldSpace:
            return 0;
        case Canvas::RenderMode::ScreenSpaceCamera:
            return 1;
        case Canvas::RenderMode::ScreenSpaceOverlay:
            return 2;
    }
    return 2;
}

}  // namespace

// Climbs all the way to the top without stopping at the first hit, so the topmost canvas wins,
// even a disabled one. The result is stored with the current structure version, and rootCanvas()
// reuses it until that version changes.
const Canvas* Canvas::FindRoot() const {
    const Canvas* root = this;
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>())
            root = c;
    }
    root_ = root;
    rootVersion_ = World::structureVersion();
    return root_;
}

bool Canvas::isScreenSpace() const {
    return rootCanvas()->renderMode != RenderMode::WorldSpace;
}

// Only the root's scaler counts; one on a nested canvas has no effect. With a 720x1280 reference
// in ScaleWithScreenSize mode, a 1440x2560 screen gives 2, and rootSize() then returns 720x1280.
float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace)
        return 1;
    const CanvasScaler* scaler = root->gameObject().GetComponent<CanvasScaler>();
    if (scaler == nullptr || !scaler->enabled())
        return 1;
    return scaler->ComputeScaleFactor(
        {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

Vector2 Canvas::rootSize() const {
    // The divisor is always positive, because ComputeScaleFactor falls back to 1 for any factor
    // that is not finite and above zero.
    float scale = scaleFactor();
    return {static_cast<float>(Screen::width()) / scale, static_cast<float>(Screen::height()) / scale};
}

Camera* Canvas::eventCamera() const {
    if (Camera* camera = rootCanvas()->worldCamera.get())
        return camera;
    return Camera::main();
}

Camera* Canvas::eventCamera(Camera* mainCamera) const {
    if (Camera* camera = rootCanvas()->worldCamera.get())
        return camera;
    return mainCamera;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder(bool raycastTargetsOnly) const {
    std::vector<Graphic*> out;
    GraphicsInDrawOrder(out, raycastTargetsOnly);
    return out;
}

void Canvas::GraphicsInDrawOrder(std::vector<Graphic*>& out, bool raycastTargetsOnly) const {
    out.clear();
    // A disabled canvas leaves the list empty rather than keeping the caller's old contents.
    if (enabled())
        Collect(gameObject(), raycastTargetsOnly, true, out);
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    RootCanvases(roots);
    return roots;
}

void Canvas::RootCanvases(std::vector<Canvas*>& roots) {
    roots.clear();
    UiSystem::Get().ForEachLiveRoot([&roots](Canvas& canvas) { roots.push_back(&canvas); });
    Camera* camera = Camera::main();
    // Without a main camera the eye is the origin, but the comparison below then ignores distances
    // and world-space canvases fall back to instance id order.
    Vector3 eye = camera != nullptr ? camera->transform().position() : Vector3::zero();
    // Distances once per canvas, not once per comparison.
    struct Keyed {
        Canvas* canvas;
        int group;
        float distance;
    };
    // Keeps its memory between calls and is never freed. All calls share this one buffer, so they
    // must not overlap.
    static auto& keyed = *new std::vector<Keyed>();
    keyed.clear();
    for (Canvas* c : roots) {
        float d =
            c->renderMode == RenderMode::WorldSpace ? Vector3::Distance(eye, c->transform().position()) : 0;
        keyed.push_back({c, Group(*c), d});
    }
    // A total order (instance ids break every tie), so sort gives what a stable sort would,
    // without its scratch buffer.
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (a.group != b.group)
            return a.group < b.group;
        // Both canvases are in the same group here, so testing the mode of one covers both.
        // World-space canvases ignore sortingOrder.
        if (a.canvas->renderMode == RenderMode::WorldSpace) {
            // Farther comes first: at distances 10 and 4, the canvas at 10 is drawn first and the
            // nearer one over it.
            if (camera != nullptr && a.distance != b.distance)
                return a.distance > b.distance;
        } else if (a.canvas->sortingOrder != b.canvas->sortingOrder) {
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        }
        return a.canvas->instanceId() < b.canvas->instanceId();
    });
    // keyed holds one entry per root, so the sorted order can overwrite the list in place.
    for (std::size_t i = 0; i < keyed.size(); ++i) roots[i] = keyed[i].canvas;
}

void Canvas::ForceUpdateCanvases() {
    UiSystem::Get().LayoutAll();
}

// Nested canvases register as well; nothing here checks for being a root.
void Canvas::OnEnable() {
    UiSystem::Get().Register(*this);
}

void Canvas::OnDisable() {
    UiSystem::Get().Unregister(*this);
}

}  // namespace engine
