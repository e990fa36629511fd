// Vertex and index buffers of the engine's meshes on the GPU, made on first use and dropped once
// no renderer holds the mesh any more. Each mesh has a vertex array whose per-instance attributes
// read the shared instance buffer at an offset chosen per draw.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine::sdl {

/// Attribute locations shared by the mesh shaders.
enum MeshAttribute : unsigned {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrSmoothNormal = 2,
    kAttrModel = 3,      // 4 columns: 3..6
    kAttrNormalRow = 7,  // 3 columns of the normal matrix: 7..9 (the first one's w is the outline width)
    kAttrColor = 10,
    kAttrSurface = 11,  // emission rgb, smoothness
};

/// One drawn copy of a mesh, as the instance buffer stores it.
struct MeshInstance {
    float model[16];
    float normal[12];
    float color[4];
    float surface[4];
};

struct GpuMesh {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
};

class GpuMeshCache {
public:
    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    /// The uploaded mesh; stays valid until Collect() drops it.
    const GpuMesh& Get(const MeshPtr& mesh);
    /// Points the per-instance attributes of `mesh` at `byteOffset` in `instanceBuffer` (bound).
    static void BindInstances(const GpuMesh& mesh, unsigned instanceBuffer, std::size_t byteOffset);
    /// Frees meshes whose last owner is gone.
    void Collect();
    std::size_t size() const { return meshes_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> owner;
        GpuMesh gpu;
    };
    static void Free(GpuMesh& mesh);

    std::unordered_map<const Mesh*, Entry> meshes_;
};

}  // namespace engine::sdl
