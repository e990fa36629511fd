// The layout of a UI element inside its parent's rect: anchors, pivot, anchored position and
// size, plus its rect on screen and hit-testing against it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Canvas;

/// Position rule: the object's Transform stays the only stored position. anchoredPosition is the
/// offset of the pivot from the anchor reference point in the parent's rect; reading it derives
/// it from localPosition and writing it writes localPosition at once. The layout step (each frame,
/// and Canvas::ForceUpdateCanvases) only reacts to the parent's rect moving or resizing (screen
/// size, scale factor, parent resized): it shifts localPosition so that anchoredPosition stays as
/// it was. So an element moved by position (a flying coin, a tween on position) stays exactly
/// where it was put, that place becomes its anchored position, and there is no flag to set.
/// A re-parent that kept the local pose (worldPositionStays false, as template copies do) keeps
/// the anchored position; one that kept the world position reads it from the new place. The
/// layout never touches z.
/// The walk goes through RectTransforms only: a child without one ends it.
///
/// Under a screen-space canvas the root is placed at the screen centre with scale = the scale
/// factor, so transform().position() of an element is in screen pixels (origin bottom-left).
/// World-space canvases are not placed; their elements sit where their transforms say.
class RectTransform : public Component {
public:
    using KindClass = RectTransform;
    static constexpr std::uint16_t kKind = kKindRectTransform;
    RectTransform() : Component(kKind) {}

    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    /// Size minus the part given by the anchors' spread over the parent's rect, in local units.
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    /// Lower-left corner of the rect relative to the lower-left anchor.
    Vector2 offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }
    /// Upper-right corner of the rect relative to the upper-right anchor.
    Vector2 offsetMax() const {
        return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
    }

    // Anchor and pivot changes keep anchoredPosition; every setter lays out the children at once.
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    /// SetAnchors, SetPivot, SetSizeDelta and SetAnchoredPosition in that order, the same result
    /// with the parent's rect worked out once.
    void SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta,
                   Vector2 anchoredPosition);
    /// Sets sizeDelta so that the rect has that size along the axis with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// In local units, relative to the pivot: x = -pivot.x * width. A screen-space root canvas's
    /// rect is the screen in canvas units, whatever its own fields say.
    Rect rect() const;
    /// World corners of rect(): bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    /// Bounds of the corners on screen in pixels (origin bottom-left); world-space canvases go
    /// through their camera. Empty outside a canvas, without a camera, or behind the camera.
    Rect screenRect() const;
    /// Whether the pointer at that pixel meets the rect: along z for screen-space canvases,
    /// along the canvas camera's ray for world-space ones. `distance` receives the distance
    /// along that ray (world space) or 0.
    bool ContainsScreenPoint(Vector2 screenPixels, float* distance = nullptr) const;
    /// The ray against the element's plane and rect; `anySide` also accepts hits behind the
    /// ray's origin. A collapsed element (zero scale) is never hit.
    bool IntersectRay(const Ray& ray, bool anySide, float* distance = nullptr) const;
    /// The same test for an element whose world matrix and rect() are already known (a walk that
    /// computes them top-down, once per object).
    static bool IntersectRay(const Matrix4x4& localToWorld, const Rect& rect, const Ray& ray, bool anySide,
                             float* distance);

protected:
    // A new or re-enabled rect may sit under a parent that changed meanwhile.
    void Awake() override;
    void OnEnable() override;

private:
    friend class UiSystem;
    friend class EventSystem;

    Rect RectIn(Vector2 parentSize) const;
    Rect ParentRect() const;
    std::uint64_t ParentId() const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    /// The reference point in force for anchoredPosition: the last one laid out, while valid.
    Vector2 CurrentReference() const;
    /// Whether the last recorded reference still applies: same parent, or a re-parent that
    /// left localPosition as it was.
    bool ReferenceHolds(std::uint64_t parentId) const;
    void Record(Vector2 reference, std::uint64_t parentId);
    void PlaceAt(Vector2 anchoredPosition);
    /// The layout step for this element: follow a change of the parent's rect.
    void FollowParent(const Rect& parentRect);
    void DriveAsScreenRoot(Vector2 size);
    /// Lays out the RectTransforms under `parent`, whose rect is `parentRect`.
    static void LayoutChildren(Transform& parent, const Rect& parentRect);
    void LayoutOwnChildren();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 lastReference_;
    Vector3 lastLocal_;  // localPosition when lastReference_ was recorded
    std::uint64_t referenceParent_ = 0;
    bool referenceKnown_ = false;
};

}  // namespace engine
