// The UI's per-frame layout step (phase AfterLate) and the list of enabled canvases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class Canvas;

class UiSystem : public WorldSystem {
public:
    /// Registers the system with the world on first use.
    static UiSystem& Get();

    /// Places every enabled screen-space root canvas at the screen centre (scale = its scale
    /// factor) and lays out every RectTransform under every enabled root canvas.
    void LayoutAll();
    /// The same for the root of `canvas` alone.
    void LayoutCanvas(Canvas& canvas);

    /// Live enabled canvases (nested ones included), in the order they were enabled.
    std::vector<Canvas*> canvases();
    /// Calls `visit(Canvas&)` on each root canvas that is enabled, on an active object and not
    /// being destroyed, in the order they were enabled, straight from the list: nothing is copied.
    /// A canvas enabled by `visit` is seen from the next call; `visit` must not list canvases.
    template <class Visit>
    void ForEachLiveRoot(Visit&& visit) {
        Compact();
        for (std::size_t i = 0, n = canvases_.size(); i < n; ++i) {
            if (Canvas* canvas = canvases_[i].get(); canvas != nullptr && IsLiveRoot(*canvas))
                visit(*canvas);
        }
    }
    /// Constant time, so that building a board with a canvas per piece stays linear.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    /// LayoutAll when a rect or canvas appeared, or the screen changed size, since the last one.
    void LayoutIfNeeded();
    /// Asks the next frame's step to lay everything out again (a rect was created or moved).
    void MarkDirty() { dirty_ = true; }

    void OnFrame(FramePhase phase, const FrameTime& time) override;
    void OnWorldReset() override;

private:
    UiSystem() = default;
    /// Compacts canvases_ (unregistered and destroyed entries) and renumbers slots_.
    void Compact();
    static bool IsLiveRoot(const Canvas& canvas);

    std::vector<Ref<Canvas>> canvases_;
    /// Where each registered canvas stands in canvases_; an unregistered one leaves a null entry
    /// there until the next Compact.
    std::unordered_map<const Canvas*, std::size_t> slots_;
    // Setters lay out their children at once; the frame step only catches what they cannot see:
    // new rects and canvases, and a screen that changed size.
    bool dirty_ = true;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
};

}  // namespace engine
