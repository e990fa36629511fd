// Transform hierarchy maths and re-parenting.
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Stores local poses and derives world poses by walking up the parent chain. Position, rotation,
// scale and matrix each keep their own stamp of the shared `poseVersion_`, so asking for one does
// not refresh the others, and a pose change on one object makes the cached values of all stale.
// World setters convert into the parent's space and go through the local setters, which raise the
// count. Where a scale has to be undone, DivideSafe gives 0 on an axis scaled to 0.
Vector3 DivideSafe(const Vector3& a, const Vector3& b) {
    auto div = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

std::uint64_t Transform::poseVersion_ = 0;

Vector3 Transform::position() const {
    if (positionVersion_ != poseVersion_) {
        position_ = parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
        positionVersion_ = poseVersion_;
    }
    return position_;
}

void Transform::SetPosition(const Vector3& world) {
    SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    if (rotationVersion_ != poseVersion_) {
        rotation_ = parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
        rotationVersion_ = poseVersion_;
    }
    return rotation_;
}

void Transform::SetRotation(const Quaternion& world) {
    // Undoes the parent's turn, since world = parent * local: under a parent turned 90 degrees
    // about y, a world turn of 120 becomes a local 30.
    SetLocalRotation(parent_ != nullptr ? Quaternion::Inverse(parent_->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const Vector3& world, const Quaternion& rotation) {
    SetPosition(world);
    SetRotation(rotation);
}

Vector3 Transform::lossyScale() const {
    if (scaleVersion_ != poseVersion_) {
        lossyScale_ = parent_ != nullptr ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
        scaleVersion_ = poseVersion_;
    }
    return lossyScale_;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Scale, then rotation, then offset. With scale 2, no rotation and position (10, 0, 0), the
    // local point (1, 0, 0) becomes (12, 0, 0) in the parent's space.
    Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ != nullptr ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Ancestors are undone first, from the root down, then this level in reverse order. For
    // TransformPoint's example: 12 - 10 = 2, then 2 / 2 = 1.
    Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
    return DivideSafe(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return Quaternion::Inverse(rotation()) * world;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    if (matrixVersion_ != poseVersion_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        localToWorld_ = parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
        matrixVersion_ = poseVersion_;
    }
    return localToWorld_;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr)
        return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr)
        return;
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    // Clamped after the erase: with four children SetAsLastSibling passes 4, three remain in the
    // list, and 3 inserts at the end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_ != nullptr)
        SetSiblingIndex(parent_->childCount());
}

// A transform counts as a child of itself, which is how SetParent also refuses to hang one under
// itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor)
            return true;
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current != nullptr) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never enters the loop and leaves `current` at this, which is reported as not
    // found.
    return const_cast<Transform*>(current == this ? nullptr : current);
}

void Transform::DetachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_)
        return;
    if (newParent != nullptr && newParent->IsChildOf(*this))
        return;  // would form a cycle
    // The world pose is read only when it is to be kept: building a hierarchy keeps local poses.
    Vector3 worldPos, worldScale;
    Quaternion worldRot;
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    if (parent_ != nullptr)
        parent_->DetachChild(this);
    parent_ = newParent;
    // The new link changes world values without passing a local setter, so the count has to rise
    // here.
    ++poseVersion_;
    if (parent_ != nullptr) {
        if (parent_->children_.empty())
            parent_->children_.reserve(4);  // parents mostly have a few: grow once, not three times
        parent_->children_.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 6 under a parent scaled 2 gives a local 3.
        SetLocalScale(parent_ != nullptr ? DivideSafe(worldScale, parent_->lossyScale()) : worldScale);
    }
    // Comes last because it may run Awake, OnEnable or OnDisable, which then find the final pose
    // and parent.
    World::Get().OnParentChanged(gameObject_);
}

}  // namespace engine
