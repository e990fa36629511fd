// Position, rotation and scale of an object, and the parent hierarchy. Left-handed, y up,
// +z forward; rotations compose as parent * local.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return gameObject_; }

    Transform* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world pose is kept, otherwise the local pose.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    /// A direct child by name, or a descendant by a "a/b/c" path; null when missing.
    Transform* Find(std::string_view path) const;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& value) {
        if (SameBits(localPosition_, value))
            return;
        localPosition_ = value;
        ++poseVersion_;
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& value) {
        if (SameBits(localRotation_, value))
            return;
        localRotation_ = value;
        ++poseVersion_;
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& value) {
        if (SameBits(localScale_, value))
            return;
        localScale_ = value;
        ++poseVersion_;
    }

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    /// World scale as the product of the local scales up the chain (exact without skew).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& world, const Quaternion& rotation);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }

    /// Counts every change of any object's local pose or parent. World values (position,
    /// rotation, scale, matrix) are remembered with the count they were worked out at and reused
    /// while it stands: most frames change few objects, and idle frames none.
    static std::uint64_t poseVersion() { return poseVersion_; }

private:
    // A pose written again with the same bits keeps every cached world value valid: marks that
    // follow their stickman each frame must not make an idle board recompute the world.
    template <typename T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    friend class World;
    void DetachChild(Transform* child);

    static std::uint64_t poseVersion_;
    static constexpr std::uint64_t kNever = ~std::uint64_t{0};
    mutable std::uint64_t positionVersion_ = kNever;
    mutable std::uint64_t rotationVersion_ = kNever;
    mutable std::uint64_t scaleVersion_ = kNever;
    mutable std::uint64_t matrixVersion_ = kNever;
    mutable Vector3 position_;
    mutable Quaternion rotation_;
    mutable Vector3 lossyScale_;
    mutable Matrix4x4 localToWorld_;

    GameObject& gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_{1, 1, 1};
};

}  // namespace engine
