// Groups mesh instances by mesh (and mirroring, which flips the winding) in first-seen order, so
// a whole board draws in one instanced call per distinct mesh and the order is stable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/platform/sdl/FrameTable.h"
#include "engine/platform/sdl/GpuMeshCache.h"

namespace engine::sdl {

/// A run of instances of one mesh in the frame's instance buffer.
struct InstanceBatch {
    const GpuMesh* mesh;
    bool mirrored;
    std::size_t first;
    std::size_t count;
};

class InstanceBatcher {
public:
    /// `distance` from the eye orders the draw: nearest first, so that the depth test spares
    /// the pixels of what lies behind.
    void Add(const GpuMesh* mesh, bool mirrored, const MeshInstance& instance, float distance = 0);
    /// Appends every group to `instances` and one batch per group to `batches`, groups by their
    /// nearest instance and each group's instances near to far; then empties itself (keeping its
    /// memory for the next frame).
    void Flush(std::vector<MeshInstance>& instances, std::vector<InstanceBatch>& batches);

private:
    struct Group {
        const GpuMesh* mesh = nullptr;
        bool mirrored = false;
        std::vector<MeshInstance> instances;
        std::vector<std::pair<float, std::uint32_t>> order;  // distance, index in instances
    };
    std::vector<std::pair<float, std::uint32_t>> groupOrder_;

    std::vector<Group> groups_;
    std::size_t used_ = 0;
    // Group index + 1 by mesh, one table per winding.
    FrameTable<std::size_t> index_[2];
};

}  // namespace engine::sdl
