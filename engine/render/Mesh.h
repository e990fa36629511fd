// Immutable triangle meshes built in code from primitives. Builders cache by parameters, so every
// box of the same size is one shared mesh and the drawing code can instance it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;  // unit length
    Vector2 uv;
};

class Mesh;
using MeshPtr = std::shared_ptr<const Mesh>;

/// Triangles are listed so that Cross(b - a, c - a) points out of the surface, which is clockwise
/// seen from the front in the engine's left-handed frame. All primitives are centred on the origin.
class Mesh {
public:
    struct Bounds {
        Vector3 min;
        Vector3 max;
        Vector3 center() const { return (min + max) * 0.5f; }
        Vector3 size() const { return max - min; }
        Vector3 extents() const { return (max - min) * 0.5f; }
    };

    /// Fills a mesh's vertices and indices.
    using Generator = std::function<void(std::vector<MeshVertex>&, std::vector<std::uint32_t>&)>;

    /// A mesh from given data, not cached; indices must be below the vertex count.
    static MeshPtr Create(std::string name, std::vector<MeshVertex> vertices,
                          std::vector<std::uint32_t> indices);
    /// A mesh whose data `generate` makes when it is first read (on the main thread); the
    /// builders below make theirs so, since only a window ever reads them.
    static MeshPtr Deferred(std::string name, Generator generate);
    /// The same with the name written when first asked for.
    static MeshPtr Deferred(std::function<std::string()> nameOf, Generator generate);
    /// The same with `measure` giving the bounds alone, equal to those of the data, so that reading
    /// the bounds does not make the data.
    static MeshPtr Deferred(std::function<std::string()> nameOf, Generator generate,
                            std::function<Bounds()> measure);

    static MeshPtr Box(Vector3 size = Vector3::one());
    /// A box whose edges and corners are rounded with `radius` (clamped to half the smallest side),
    /// each rounded edge made of `segments` steps (rounded up to an even count).
    static MeshPtr RoundedBox(Vector3 size, float radius, int segments = 4);
    /// `segments` around the y axis, `rings` from pole to pole.
    static MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    /// Along y; `height` is the whole height.
    static MeshPtr Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    /// Along y; `height` includes both caps and is at least 2 × radius.
    static MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24);
    /// Base at -height/2, apex at +height/2.
    static MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    /// Ring in the xz plane around the y axis.
    static MeshPtr Torus(float majorRadius = 0.5f, float minorRadius = 0.15f, int majorSegments = 32,
                         int minorSegments = 12);
    /// One-sided rectangle in the xy plane facing -z (towards a camera looking along +z).
    static MeshPtr Quad(float width = 1.0f, float height = 1.0f);
    /// A flat shape extruded along z from -depth/2 to +depth/2: `outline` is a simple polygon in
    /// the xy plane (no crossing edges, either winding), with hard edges all round. Fewer than
    /// three points, or points all on one line, give an empty mesh.
    static MeshPtr Prism(const std::vector<Vector2>& outline, float depth);

    /// For cached meshes, the builder and its parameters ("Box(1,2,1)"): equal names, equal meshes.
    const std::string& name() const {
        if (nameOf_) {
            name_ = nameOf_();
            nameOf_ = nullptr;
        }
        return name_;
    }
    const std::vector<MeshVertex>& vertices() const { return Built().vertices_; }
    const std::vector<std::uint32_t>& indices() const { return Built().indices_; }
    std::size_t triangleCount() const { return indices().size() / 3; }
    /// In the mesh's own space.
    const Bounds& bounds() const { return Measured(); }
    /// Per vertex, the mean normal of every vertex at the same position: hard edges get one
    /// direction, so an inverted-hull outline pushed along it stays closed.
    const std::vector<Vector3>& smoothNormals() const {
        const Mesh& built = Built();
        if (!built.smoothed_)
            built.Smooth();
        return smoothNormals_;
    }

    /// Meshes held by the builders' cache.
    static std::size_t cachedCount();

private:
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);
    Mesh(std::string name, Generator generate);
    const Mesh& Built() const {
        if (generate_)
            Build();
        return *this;
    }
    void Build() const;
    const Bounds& Measured() const;  // the bounds, measured without the data when that can be
    void Derive() const;             // bounds from the vertices
    // Smooth normals only when asked: headless play reads bounds alone, and the normals' merge of
    // equal positions is most of a mesh's cost.
    void Smooth() const;

    mutable std::string name_;
    mutable std::function<std::string()> nameOf_;  // set until a name written on demand is asked for
    mutable Generator generate_;                   // set until the data is made
    mutable std::function<Bounds()> measure_;      // set until the bounds are measured or the data made
    mutable std::vector<MeshVertex> vertices_;
    mutable std::vector<std::uint32_t> indices_;
    mutable Bounds bounds_;
    mutable std::vector<Vector3> smoothNormals_;
    mutable bool smoothed_ = false;
    mutable bool measured_ = false;  // bounds_ holds the measured bounds (the data may be unmade)
};

}  // namespace engine
