// Object identity and the liveness slots.
#include "engine/core/Object.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace detail {
// Each object gets a rising id and a slot in one shared generation table. A Ref remembers the slot
// and its generation, and reads as null once the two differ. Slots are reused, most recently freed
// first, and the table grows only when none is free.
std::uint32_t* liveGenerations = nullptr;
}

namespace {

std::uint64_t nextInstanceId = 1;

struct Slots {
    std::size_t capacity = 0;
    std::uint32_t used = 0;
    std::vector<std::uint32_t> free;
};

Slots& TheSlots() {
    static Slots* slots = new Slots();  // never freed, like the generations
    return *slots;
}

std::uint32_t TakeSlot() {
    Slots& s = TheSlots();
    if (!s.free.empty()) {
        std::uint32_t slot = s.free.back();
        s.free.pop_back();
        return slot;
    }
    if (s.used == s.capacity) {
        // Capacity goes 0, 1024, 2048 and so on; the new tail is zeroed, so fresh slots start at
        // generation 0.
        std::size_t capacity = std::max<std::size_t>(1024, s.capacity * 2);
        auto* grown = new std::uint32_t[capacity]();
        std::copy(detail::liveGenerations, detail::liveGenerations + s.capacity, grown);
        delete[] detail::liveGenerations;
        detail::liveGenerations = grown;
        s.capacity = capacity;
    }
    return s.used++;
}

}  // namespace

Object::Object() : instanceId_(nextInstanceId++), slot_(TakeSlot()) {}

Object::~Object() {
    // The generation moves before the slot is freed, so a later object in it never matches old
    // references.
    ++detail::liveGenerations[slot_];
    TheSlots().free.push_back(slot_);
}

}  // namespace engine
