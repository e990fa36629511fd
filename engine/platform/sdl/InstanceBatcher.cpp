// Grouping of instances by mesh.
#include "engine/platform/sdl/InstanceBatcher.h"

#include <functional>

namespace engine::sdl {

// Gathers instances by mesh and mirroring and writes them out as contiguous runs. Add finds or
// opens a group through index_, which maps a key to a slot in groups_; Flush copies the slots out
// in order of first use.
std::size_t InstanceBatcher::KeyHash::operator()(const Key& k) const {
    return std::hash<const void*>()(k.mesh) ^ (k.mirrored ? 0x9e3779b9u : 0u);
}

void InstanceBatcher::Add(const GpuMesh* mesh, bool mirrored, const MeshInstance& instance) {
    Key key{mesh, mirrored};
    auto [it, fresh] = index_.try_emplace(key, used_);
    if (fresh) {
        // Slots from used_ on are left from earlier rounds and are reused with their capacity.
        if (used_ == groups_.size())
            groups_.push_back({key, {}});
        groups_[used_].key = key;
        groups_[used_].instances.clear();
        ++used_;
    }
    groups_[it->second].instances.push_back(instance);
}

void InstanceBatcher::Flush(std::vector<MeshInstance>& instances, std::vector<InstanceBatch>& batches) {
    for (std::size_t g = 0; g < used_; ++g) {
        const Group& group = groups_[g];
        batches.push_back({group.key.mesh, group.key.mirrored, instances.size(), group.instances.size()});
        instances.insert(instances.end(), group.instances.begin(), group.instances.end());
    }
    used_ = 0;
    index_.clear();
}

}  // namespace engine::sdl
