// Anchor layout arithmetic, the layout walk, and the rect's screen bounds and hit-test.
#include "engine/ui/RectTransform.h"

#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Turns anchors, pivot and size delta into local positions and rectangles, and tests screen points
// against the result. A rect lies in the object's own space with the pivot at the origin, and its
// size follows the parent's rect, except on a root screen canvas, which supplies its own.
// Positions are offsets from an anchor reference in the parent: PlaceAt writes them, and the
// layout walk shifts them, parents before children, when that reference moves. Setters that move
// the reference read the offset first, then place the object and lay out its children again.
const Canvas* ScreenRootCanvasOn(const GameObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    return canvas != nullptr && canvas->isRootCanvas() && canvas->isScreenSpace() ? canvas : nullptr;
}

Vector2 XY(const Vector3& v) {
    return {v.x, v.y};
}

}  // namespace

Rect RectTransform::RectIn(Vector2 parentSize) const {
    if (const Canvas* root = ScreenRootCanvasOn(gameObject())) {
        Vector2 size = root->rootSize();
        return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    }
    // With a parent 400 wide, anchors 0.25 and 0.75 and a size delta of 20, the width is 400 * 0.5
    // + 20 = 220; a pivot of 0.5 then puts the left edge at -110.
    Vector2 size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::ParentRect() const {
    const Transform* parent = transform().parent();
    if (parent == nullptr)
        return {};
    const RectTransform* parentRect = parent->gameObject().GetComponent<RectTransform>();
    return parentRect != nullptr ? parentRect->rect() : Rect{};
}

Rect RectTransform::rect() const {
    return RectIn(ParentRect().size());
}

std::uint64_t RectTransform::ParentId() const {
    const Transform* parent = transform().parent();
    return parent != nullptr ? parent->gameObject().instanceId() : 0;
}

// Finds the point between the anchors, weighted by the pivot, in the parent's space. For a parent
// spanning -200 to 200, anchors 0.25 and 0.75 and pivot 1, the fraction is 0.75 and the reference
// 100.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    Vector2 anchor = anchorMin_ + Vector2::Scale(pivot_, anchorMax_ - anchorMin_);
    return Vector2{parentRect.x, parentRect.y} + Vector2::Scale(parentRect.size(), anchor);
}

// Tells whether the recorded reference still explains the local position. It does under the same
// parent, even after a direct move, and under a new parent if the local position was left alone. A
// new parent together with a new position drops it, and the offset is measured afresh.
bool RectTransform::ReferenceHolds(std::uint64_t parentId) const {
    return referenceKnown_ &&
           (referenceParent_ == parentId || transform().localPosition().Equals(lastLocal_));
}

void RectTransform::Record(Vector2 reference, std::uint64_t parentId) {
    lastReference_ = reference;
    lastLocal_ = transform().localPosition();
    referenceParent_ = parentId;
    referenceKnown_ = true;
}

Vector2 RectTransform::CurrentReference() const {
    return ReferenceHolds(ParentId()) ? lastReference_ : AnchorReference(ParentRect());
}

Vector2 RectTransform::anchoredPosition() const {
    return XY(transform().localPosition()) - CurrentReference();
}

void RectTransform::PlaceAt(Vector2 anchored) {
    Vector2 reference = AnchorReference(ParentRect());
    Vector3 local = transform().localPosition();
    transform().SetLocalPosition({reference.x + anchored.x, reference.y + anchored.y, local.z});
    Record(reference, ParentId());
}

// Shifts by the reference's own movement, so the anchored offset survives a parent resize: local x
// 10 becomes 60 when the reference goes from 0 to 50. If the recorded reference no longer holds,
// the object stays put and only the new reference is recorded.
void RectTransform::FollowParent(const Rect& parentRect) {
    Vector2 reference = AnchorReference(parentRect);
    std::uint64_t parentId = ParentId();
    if (ReferenceHolds(parentId) && !reference.Equals(lastReference_)) {
        Vector3 local = transform().localPosition();
        transform().SetLocalPosition(
            {local.x + reference.x - lastReference_.x, local.y + reference.y - lastReference_.y, local.z});
    }
    Record(reference, parentId);
}

// Equal anchors cancel the parent's share in RectIn, so the size delta alone is the size.
void RectTransform::DriveAsScreenRoot(Vector2 size) {
    anchorMin_ = anchorMax_ = Vector2::zero();
    pivot_ = {0.5f, 0.5f};
    sizeDelta_ = size;
}

void RectTransform::LayoutChildren(Transform& parent, const Rect& parentRect) {
    // No hook runs during the walk, so the children cannot change under it.
    for (Transform* child : parent.children()) {
        RectTransform* rt = child->gameObject().GetComponent<RectTransform>();
        if (rt == nullptr)
            continue;
        rt->FollowParent(parentRect);
        LayoutChildren(*child, rt->RectIn(parentRect.size()));
    }
}

void RectTransform::LayoutOwnChildren() {
    LayoutChildren(transform(), rect());
}

void RectTransform::Awake() {
    UiSystem::Get().MarkDirty();
}

void RectTransform::OnEnable() {
    UiSystem::Get().MarkDirty();
}

void RectTransform::SetAnchorMin(Vector2 value) {
    SetAnchors(value, anchorMax_);
}

void RectTransform::SetAnchorMax(Vector2 value) {
    SetAnchors(anchorMin_, value);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Read before the anchors change: when the recorded reference does not hold, the offset is
    // computed from the current anchors. PlaceAt then applies the same offset to the new
    // reference.
    Vector2 anchored = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    PlaceAt(anchored);
    LayoutOwnChildren();
}

void RectTransform::SetPivot(Vector2 value) {
    Vector2 anchored = anchoredPosition();
    pivot_ = value;
    PlaceAt(anchored);
    LayoutOwnChildren();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    sizeDelta_ = value;
    LayoutOwnChildren();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    PlaceAt(value);
}

// Moves the lower and left edges and leaves the opposite ones in place. With pivot 0.5 and a
// change of 10, the position moves by 5 and the size shrinks by 10, so the far edge moves 5 - 5 =
// 0.
void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 change = value - offsetMin();
    Vector2 anchored = anchoredPosition() + Vector2::Scale(change, Vector2::one() - pivot_);
    sizeDelta_ -= change;
    PlaceAt(anchored);
    LayoutOwnChildren();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 change = value - offsetMax();
    Vector2 anchored = anchoredPosition() + Vector2::Scale(change, pivot_);
    sizeDelta_ += change;
    PlaceAt(anchored);
    LayoutOwnChildren();
}

void RectTransform::SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta,
                              Vector2 anchoredPosition) {
    if (!transform().children().empty()) {
        // Children follow each step, and their sums of shifts round as the steps did.
        SetAnchors(anchorMin, anchorMax);
        SetPivot(pivot);
        SetSizeDelta(sizeDelta);
        SetAnchoredPosition(anchoredPosition);
        return;
    }
    // The last step places the pivot from scratch: what the earlier ones placed is overwritten.
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    sizeDelta_ = sizeDelta;
    PlaceAt(anchoredPosition);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 parentSize = ParentRect().size();
    Vector2 delta = sizeDelta_;
    // Solves RectIn's size formula for the delta: 300 in a parent of 400 with anchors 0.25 and
    // 0.75 needs 300 - 200 = 100. The other axis keeps its delta.
    delta[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    Matrix4x4 m = transform().localToWorldMatrix();
    return {m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}),
            m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0})};
}

Rect RectTransform::screenRect() const {
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (canvas == nullptr)
        return {};
    std::array<Vector3, 4> corners = GetWorldCorners();
    std::array<Vector2, 4> onScreen;
    if (canvas->isScreenSpace()) {
        for (int i = 0; i < 4; ++i) onScreen[i] = XY(corners[i]);
    } else {
        const Camera* camera = canvas->eventCamera();
        if (camera == nullptr)
            return {};
        for (int i = 0; i < 4; ++i) {
            Vector3 p = camera->WorldToScreenPoint(corners[i]);
            // A single corner level with or behind the camera makes the whole result empty.
            if (p.z <= 0)
                return {};
            onScreen[i] = XY(p);
        }
    }
    Vector2 lo = onScreen[0], hi = onScreen[0];
    for (const Vector2& p : onScreen) {
        lo = Vector2::Min(lo, p);
        hi = Vector2::Max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPixels, float* distance) const {
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (canvas == nullptr)
        return false;
    if (canvas->isScreenSpace()) {
        if (distance != nullptr)
            *distance = 0;
        // In screen space world x and y are pixels, so the ray runs straight along z; either side
        // counts because an element may lie at negative z.
        return IntersectRay({{screenPixels.x, screenPixels.y, 0}, {0, 0, 1}}, true);
    }
    const Camera* camera = canvas->eventCamera();
    return camera != nullptr && IntersectRay(camera->ScreenPointToRay(screenPixels), false, distance);
}

bool RectTransform::IntersectRay(const Ray& ray, bool anySide, float* distance) const {
    return IntersectRay(transform().localToWorldMatrix(), rect(), ray, anySide, distance);
}

bool RectTransform::IntersectRay(const Matrix4x4& m, const Rect& rect, const Ray& ray, bool anySide,
                                 float* distance) {
    Vector3 origin = m.MultiplyPoint3x4(Vector3::zero());
    Vector3 axisX = m.MultiplyVector(Vector3::right());
    Vector3 axisY = m.MultiplyVector(Vector3::up());
    Vector3 normal = Vector3::Cross(axisX, axisY);
    float normalSq = normal.sqrMagnitude();
    // The negated comparison also rejects NaN, along with axes collapsed by a zero scale.
    if (!(normalSq > 1e-30f) || !std::isfinite(normalSq))
        return false;
    float along = Vector3::Dot(normal, ray.direction);
    if (std::fabs(along) <= 1e-7f * std::sqrt(normalSq) * ray.direction.magnitude())
        return false;  // edge-on
    float t = Vector3::Dot(normal, origin - ray.origin) / along;
    if (!anySide && t < 0)
        return false;
    // Solve hit - origin = u * axisX + v * axisY; the Gram determinant equals |normal|^2.
    Vector3 offset = ray.GetPoint(t) - origin;
    float xx = Vector3::Dot(axisX, axisX), xy = Vector3::Dot(axisX, axisY), yy = Vector3::Dot(axisY, axisY);
    float px = Vector3::Dot(offset, axisX), py = Vector3::Dot(offset, axisY);
    // The axes need not be unit length or perpendicular. For axisX (2, 0, 0), axisY (1, 1, 0) and
    // offset (5, 1, 0), px is 10, py 6 and normalSq 4, giving u = (2 * 10 - 2 * 6) / 4 = 2 and v =
    // (4 * 6 - 2 * 10) / 4 = 1.
    Vector2 local{(yy * px - xy * py) / normalSq, (xx * py - xy * px) / normalSq};
    if (!rect.Contains(local))
        return false;
    if (distance != nullptr)
        *distance = t * ray.direction.magnitude();
    return true;
}

}  // namespace engine
