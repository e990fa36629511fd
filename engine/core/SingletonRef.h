// The static accessor of a manager of which a scene holds one (`GameManager::instance`): it reads
// as null once its component is destroyed, by a scene unload or a world reset alike.
#pragma once

#include <cstddef>

#include "engine/core/Object.h"

namespace engine {

/// Set by the component when it is created (`instance = this`); no list has to clear it, since a
/// destroyed component, or every component after World::Reset, reads as null. Main thread only.
template <class T>
class SingletonRef {
public:
    SingletonRef() = default;
    SingletonRef(std::nullptr_t) {}
    SingletonRef& operator=(T* component) {
        ref_ = Ref<T>(component);
        return *this;
    }
    SingletonRef& operator=(std::nullptr_t) {
        ref_ = nullptr;
        return *this;
    }
    T* get() const { return ref_.get(); }
    operator T*() const { return ref_.get(); }
    T* operator->() const { return ref_.get(); }
    T& operator*() const { return *ref_.get(); }

private:
    Ref<T> ref_;
};

}  // namespace engine
