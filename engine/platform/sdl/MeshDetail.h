// Coarser copies of the engine's primitive meshes for objects that look small on screen, so the
// vertex work follows the pixels an object covers rather than its authored tessellation. A mesh
// is recognised by its builder name ("Sphere(0.24,24,16)") and rebuilt with fewer segments.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine::sdl {

class MeshDetail {
public:
    /// The mesh to draw at `pixelsPerUnit` screen pixels per unit of the mesh's own space:
    /// `mesh` itself when it needs all its segments or is not a rebuildable primitive. Valid
    /// until Collect().
    const MeshPtr& ForScale(const MeshPtr& mesh, float pixelsPerUnit);
    /// Forgets the coarser copies of meshes nobody holds any more.
    void Collect();

private:
    enum class Kind { None, Sphere, Cylinder, Capsule, Cone, Torus, RoundedBox };
    struct Entry {
        std::weak_ptr<const Mesh> source;
        Kind kind = Kind::None;
        std::vector<float> parameters;
        std::unordered_map<int, MeshPtr> levels;  // by segment count
    };
    static Entry Parse(const MeshPtr& mesh);
    static MeshPtr Build(const Entry& entry, int segments);

    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace engine::sdl
