// A per-frame map from pointers to small values whose memory stays from frame to frame: Clear()
// only moves a generation on, so that a steady frame makes no allocation (unordered_map frees
// and allocates its nodes on every clear and insert).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::sdl {

template <class Value>
class FrameTable {
public:
    void Clear() {
        ++generation_;
        size_ = 0;
    }
    /// The value for `key`, and whether it was there already; a new one starts as `Value{}`.
    std::pair<Value*, bool> Find(const void* key) {
        if (slots_.size() < 2 * (size_ + 1))
            Grow();
        std::size_t mask = slots_.size() - 1;
        std::size_t at = (reinterpret_cast<std::uintptr_t>(key) >> 4) & mask;
        while (slots_[at].generation == generation_) {
            if (slots_[at].key == key)
                return {&slots_[at].value, true};
            at = (at + 1) & mask;  // kept at most half full: a probe ends at a free slot
        }
        slots_[at] = {key, generation_, Value{}};
        ++size_;
        return {&slots_[at].value, false};
    }

private:
    struct Slot {
        const void* key = nullptr;
        std::uint64_t generation = 0;
        Value value{};
    };
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
        size_ = 0;
        for (const Slot& s : old) {
            if (s.generation == generation_)
                *Find(s.key).first = s.value;
        }
    }
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    std::uint64_t generation_ = 1;
};

}  // namespace engine::sdl
