// A multicast callback: listeners are called in subscription order, over a snapshot, so a
// listener may subscribe or unsubscribe others while the event runs.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for Remove.
    std::uint64_t Add(Listener listener) {
        listeners_.push_back({++nextId_, std::move(listener)});
        return nextId_;
    }
    void Remove(std::uint64_t id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { listeners_.clear(); }
    std::size_t size() const { return listeners_.size(); }
    bool empty() const { return listeners_.empty(); }

    void Invoke(Args... args) const {
        if (listeners_.empty())
            return;
        // The snapshot of a few listeners lives on the stack: events raised every frame then
        // allocate nothing.
        constexpr std::size_t kOnStack = 4;
        if (listeners_.size() <= kOnStack) {
            Listener local[kOnStack];
            std::size_t n = listeners_.size();
            for (std::size_t i = 0; i < n; ++i) local[i] = listeners_[i].listener;
            for (std::size_t i = 0; i < n; ++i) {
                if (local[i])
                    local[i](args...);
            }
            return;
        }
        std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) {
            if (e.listener)
                e.listener(args...);
        }
    }

private:
    struct Entry {
        std::uint64_t id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    std::uint64_t nextId_ = 0;
};

}  // namespace engine
