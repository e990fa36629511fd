// Grouping of instances by mesh.
#include "engine/platform/sdl/InstanceBatcher.h"

#include <algorithm>

namespace engine::sdl {

// Sorts a frame's instances into one group per mesh and winding, then writes each group out as a
// contiguous run for one instanced draw. Add() fills the groups and Flush() orders, emits and
// resets them; only the first used_ groups are live, the rest being spare memory.
void InstanceBatcher::Add(const GpuMesh* mesh, bool mirrored, const MeshInstance& instance, float distance) {
    auto [slot, known] = index_[mirrored ? 1 : 0].Find(mesh);
    if (!known) {
        if (used_ == groups_.size())
            groups_.emplace_back();
        Group& group = groups_[used_];
        group.mesh = mesh;
        group.mirrored = mirrored;
        group.instances.clear();
        group.order.clear();
        *slot = used_++;
    }
    Group& group = groups_[*slot];
    // Taken before the push, so the size is the index this instance is about to get.
    group.order.emplace_back(distance, static_cast<std::uint32_t>(group.instances.size()));
    group.instances.push_back(instance);
}

void InstanceBatcher::Flush(std::vector<MeshInstance>& instances, std::vector<InstanceBatch>& batches) {
    // Pairs sort by distance, then by index: equal distances keep the order they came in.
    groupOrder_.clear();
    for (std::size_t g = 0; g < used_; ++g) {
        Group& group = groups_[g];
        std::sort(group.order.begin(), group.order.end());
        // front() exists because a group is created only along with its first instance.
        groupOrder_.emplace_back(group.order.front().first, static_cast<std::uint32_t>(g));
    }
    std::sort(groupOrder_.begin(), groupOrder_.end());
    for (const auto& [nearest, g] : groupOrder_) {
        const Group& group = groups_[g];
        // The run starts at the current end of `instances`, so this precedes the appending. With 5
        // already there, group A at distances 4 and 2 gets first 5, count 2; B at 3 follows with
        // first 7.
        batches.push_back({group.mesh, group.mirrored, instances.size(), group.instances.size()});
        for (const auto& [distance, i] : group.order) instances.push_back(group.instances[i]);
    }
    used_ = 0;
    index_[0].Clear();
    index_[1].Clear();
}

}  // namespace engine::sdl
