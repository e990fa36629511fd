// Grouping of instances by mesh.
#include "engine/platform/sdl/InstanceBatcher.h"

namespace engine::sdl {

void InstanceBatcher::Add(const GpuMesh* mesh, bool mirrored, const MeshInstance& instance) {
    auto [slot, known] = index_[mirrored ? 1 : 0].Find(mesh);
    if (!known) {
        if (used_ == groups_.size())
            groups_.emplace_back();
        Group& group = groups_[used_];
        group.mesh = mesh;
        group.mirrored = mirrored;
        group.instances.clear();
        *slot = used_++;
    }
    groups_[*slot].instances.push_back(instance);
}

void InstanceBatcher::Flush(std::vector<MeshInstance>& instances, std::vector<InstanceBatch>& batches) {
    for (std::size_t g = 0; g < used_; ++g) {
        const Group& group = groups_[g];
        batches.push_back({group.mesh, group.mirrored, instances.size(), group.instances.size()});
        instances.insert(instances.end(), group.instances.begin(), group.instances.end());
    }
    used_ = 0;
    index_[0].Clear();
    index_[1].Clear();
}

}  // namespace engine::sdl
