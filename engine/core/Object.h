// Base of everything that lives in the world (objects and components): identity and a liveness
// token, so that references held by tweens, delayed calls and routines go null on destruction.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t instanceId() const { return instanceId_; }
    /// True once destruction was requested; the object stays usable until the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

    /// A token that expires when the object's memory is released.
    std::weak_ptr<const void> lifeToken() const { return life_; }

private:
    friend class World;
    std::shared_ptr<const void> life_;
    std::uint64_t instanceId_;
    bool destroyRequested_ = false;
};

/// A non-owning reference that reads as null once its object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object != nullptr) life_ = object->lifeToken();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return (ptr_ != nullptr && !life_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    /// True when the reference was set once and its object is gone.
    bool expired() const { return ptr_ != nullptr && life_.expired(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace engine
