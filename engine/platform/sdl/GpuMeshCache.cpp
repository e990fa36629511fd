// Uploading meshes and wiring their vertex arrays.
#include "engine/platform/sdl/GpuMeshCache.h"

#include "engine/platform/sdl/FrameDigest.h"
#include "engine/platform/sdl/Gl.h"

#include <vector>

namespace engine::sdl {

namespace {
// Keeps one uploaded copy of each mesh, keyed by address, and points its vertex array at the
// instances of a draw. Get() uploads on first use and sets the per-vertex attributes once;
// BindInstances() must follow before each draw, because it supplies the per-instance ones. Entries
// watch their mesh through a weak pointer, so the cache never keeps a mesh alive, and Collect()
// later frees what has expired. All of this needs the GL context to be current, the destructor
// included.
struct PackedVertex {
    float position[3];
    float normal[3];
    float smooth[3];
};
}  // namespace

GpuMeshCache::~GpuMeshCache() {
    for (auto& [mesh, entry] : meshes_) Free(entry.gpu);
}

void GpuMeshCache::Free(GpuMesh& mesh) {
    // This counter is part of the frame digest, so a change of GPU resources keeps the next frame
    // from passing as unchanged.
    FrameDigest::resourceChanges()++;
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    mesh = {};
}

const GpuMesh& GpuMeshCache::Get(const MeshPtr& owner) {
    const Mesh& mesh = *owner;
    auto it = meshes_.find(&mesh);
    if (it != meshes_.end()) {
        // A live owner means the very same mesh; a dead one, that a new mesh took its address.
        if (!it->second.owner.expired())
            return it->second.gpu;
        Free(it->second.gpu);
        meshes_.erase(it);
    }
    std::vector<PackedVertex> packed(mesh.vertices().size());
    const auto& smooth = mesh.smoothNormals();
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const MeshVertex& v = mesh.vertices()[i];
        // Vertices beyond the end of the smooth normals fall back to their own normal: with 4
        // vertices and 3 smooth normals, the last one does.
        Vector3 s = i < smooth.size() ? smooth[i] : v.normal;
        packed[i] = {{v.position.x, v.position.y, v.position.z},
                     {v.normal.x, v.normal.y, v.normal.z},
                     {s.x, s.y, s.z}};
    }
    Entry entry;
    entry.owner = owner;
    GpuMesh& gpu = entry.gpu;
    gpu.indexCount = static_cast<int>(mesh.indices().size());
    FrameDigest::resourceChanges()++;
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    // Bound before the index buffer, since the vertex array records the element buffer bound while
    // it is current.
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    FrameDigest::resourceChanges()++;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)),
                 packed.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    FrameDigest::resourceChanges()++;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(PackedVertex);
    glEnableVertexAttribArray(kAttrPosition);
    // Each pointer call captures the buffer bound to GL_ARRAY_BUFFER, here the mesh's own. A
    // vertex is 36 bytes, with its parts at 0, 12 and 24.
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(kAttrNormal);
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(kAttrSmoothNormal);
    glVertexAttribPointer(kAttrSmoothNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, smooth)));
    for (unsigned a = kAttrModel; a <= kAttrSurface; ++a) {
        glEnableVertexAttribArray(a);
        // Locations 3 to 11 advance once per instance instead of once per vertex.
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    // References into an unordered_map survive later insertions, so callers may hold this one
    // until the entry is erased.
    return meshes_.emplace(&mesh, std::move(entry)).first->second.gpu;
}

void GpuMeshCache::BindInstances(const GpuMesh& mesh, unsigned instanceBuffer, std::size_t byteOffset) {
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(MeshInstance);
    // OpenGL ES 3.0 instanced draws take no base instance, so the start of the run goes into the
    // pointers. An instance is 144 bytes: for a run starting at instance 10, byteOffset is 1440
    // and model column 2 lies at 1472.
    auto at = [&](std::size_t field) { return reinterpret_cast<void*>(byteOffset + field); };
    for (unsigned c = 0; c < 4; ++c) {
        glVertexAttribPointer(kAttrModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(MeshInstance, model) + c * 4 * sizeof(float)));
    }
    for (unsigned c = 0; c < 3; ++c) {
        glVertexAttribPointer(kAttrNormalRow + c, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(MeshInstance, normal) + c * 4 * sizeof(float)));
    }
    glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, color)));
    glVertexAttribPointer(kAttrSurface, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, surface)));
}

void GpuMeshCache::Collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            // GpuMesh has no destructor, so its GL objects must be deleted before the entry goes.
            Free(it->second.gpu);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
