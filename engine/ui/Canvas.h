// The root of a UI tree: how it is placed (over the screen, or in the world), its drawing order
// among canvases, and its scale factor. Nested canvases take their root's mode, order and camera.
#pragma once

#include <cstdint>
#include <vector>

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"

namespace engine {

class Graphic;

class Canvas : public Component {
public:
    using KindClass = Canvas;
    static constexpr std::uint16_t kKind = kKindCanvas;
    Canvas() : Component(kKind) {}

    /// ScreenSpaceCamera is laid out and hit-tested exactly like ScreenSpaceOverlay (canvas
    /// units over screen pixels); it differs only in being drawn under the overlays.
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Screen-space canvases: higher is drawn later and hit first.
    int sortingOrder = 0;
    /// The camera that projects a world-space canvas; Camera::main() when unset.
    Ref<Camera> worldCamera;

    /// No Canvas on any ancestor.
    bool isRootCanvas() const { return rootCanvas() == this; }
    Canvas* rootCanvas() { return const_cast<Canvas*>(std::as_const(*this).rootCanvas()); }
    const Canvas* rootCanvas() const {
        return rootVersion_ == World::structureVersion() ? root_ : FindRoot();
    }
    /// The root's mode is not WorldSpace.
    bool isScreenSpace() const;
    /// Pixels per canvas unit: from the root's CanvasScaler for screen-space canvases, else 1.
    float scaleFactor() const;
    /// A screen-space root's rect size in canvas units: the screen divided by the scale factor.
    Vector2 rootSize() const;
    /// The root's worldCamera, else the main camera; null when there is none.
    Camera* eventCamera() const;
    /// The same with the main camera already looked up (one query over many canvases).
    Camera* eventCamera(Camera* mainCamera) const;

    /// Enabled graphics of this canvas's tree on active objects, back to front (parents before
    /// children, earlier siblings before later ones); disabled nested canvases hide their subtree.
    /// With raycastTargetsOnly, only raycast targets outside CanvasGroups that block no raycasts.
    std::vector<Graphic*> GraphicsInDrawOrder(bool raycastTargetsOnly = false) const;
    /// The same into `out` (emptied first), so that a caller each frame can keep its memory.
    void GraphicsInDrawOrder(std::vector<Graphic*>& out, bool raycastTargetsOnly = false) const;

    /// Enabled root canvases on active objects, back to front: world-space ones (farthest from
    /// the main camera first), then ScreenSpaceCamera, then overlays; screen-space ones by
    /// sortingOrder, ties in creation order.
    static std::vector<Canvas*> RootCanvases();
    /// The same into `out` (emptied first).
    static void RootCanvases(std::vector<Canvas*>& out);
    /// Runs the layout step now: places screen-space roots and lays out every RectTransform. It
    /// also runs each frame (phase AfterLate) and before every UI hit-test; a root canvas added
    /// with AddComponent is placed at the screen centre only from then on.
    static void ForceUpdateCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    const Canvas* FindRoot() const;
    // The root, worked out again only when the hierarchy changed (World::structureVersion).
    mutable std::uint64_t rootVersion_ = ~std::uint64_t{0};
    mutable const Canvas* root_ = nullptr;
};

}  // namespace engine
