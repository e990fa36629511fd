// Children of one interface object that are built the first time they are needed, each put back
// in the place among its siblings that it has when the whole scene is built at once.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Transform.h"

namespace scenes {

/// Reserve a slot for each late child, in scene order, where the next child of the parent goes
/// at that moment; no other child may be added to the parent between the reservations.
class LateChildren {
public:
    explicit LateChildren(engine::Transform* parent) : parent_(parent), first_(parent->childCount()) {}

    engine::Transform* parent() const { return parent_; }
    int Reserve() {
        built_.push_back(false);
        return static_cast<int>(built_.size()) - 1;
    }
    /// Moves `child` (just built under the parent) to its slot, after the late ones built before.
    void Place(engine::Transform& child, int slot) {
        int before = static_cast<int>(std::count(built_.begin(), built_.begin() + slot, true));
        child.SetSiblingIndex(first_ + before);
        built_[static_cast<std::size_t>(slot)] = true;
    }

private:
    engine::Transform* parent_;
    int first_;
    std::vector<bool> built_;
};

}  // namespace scenes
