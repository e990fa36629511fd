// Base of everything that lives in the world (objects and components): identity and a liveness
// slot, so that references held by tweens, delayed calls and routines go null on destruction.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

namespace detail {
/// The generation of every liveness slot. An object holds one slot while it lives; destroying it
/// moves the slot to its next generation, which expires every reference taken before, and frees
/// the slot for a later object. The table is never freed: objects may die after static data.
extern std::uint32_t* liveGenerations;
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t instanceId() const { return instanceId_; }
    /// True once destruction was requested; the object stays usable until the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

    /// The liveness slot and its generation while this object lives (see Ref).
    std::uint32_t liveSlot() const { return slot_; }
    std::uint32_t liveGeneration() const { return detail::liveGenerations[slot_]; }

private:
    friend class World;
    std::uint64_t instanceId_;
    std::uint32_t slot_;
    bool destroyRequested_ = false;
};

/// A non-owning reference that reads as null once its object has been destroyed. Main thread only.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object != nullptr) {
            slot_ = object->liveSlot();
            generation_ = object->liveGeneration();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        return ptr_ != nullptr && detail::liveGenerations[slot_] == generation_ ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    /// True when the reference was set once and its object is gone.
    bool expired() const { return ptr_ != nullptr && detail::liveGenerations[slot_] != generation_; }

private:
    T* ptr_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
