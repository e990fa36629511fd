// Material list handling and world bounds of mesh renderers.
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

MeshRenderer::MeshRenderer(MeshPtr mesh, MaterialPtr material) : Component(kKind), mesh(std::move(mesh)) {
    // A null material leaves the list empty, whereas SetMaterial stores a null as an entry.
    if (material != nullptr)
        materials_.push_back(std::move(material));
}

void MeshRenderer::SetMaterial(MaterialPtr material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
    } else {
        materials_.front() = std::move(material);
    }
}

Mesh::Bounds MeshRenderer::worldBounds() const {
    const Transform& t = transform();
    if (mesh == nullptr) {
        Vector3 p = t.position();
        return {p, p};
    }
    const Mesh::Bounds& local = mesh->bounds();
    Matrix4x4 m = t.localToWorldMatrix();
    Mesh::Bounds out;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 pick max over min for x, y and z: corner 5 (binary 101) is max x, min y,
        // max z.
        Vector3 p((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                  (corner & 4) ? local.max.z : local.min.z);
        Vector3 w = m.MultiplyPoint3x4(p);
        // Rotation can make any corner the outermost, so all eight are compared; the first seeds
        // both ends, keeping out.min and out.max from being read before they are set.
        out.min = corner == 0 ? w : Vector3::Min(out.min, w);
        out.max = corner == 0 ? w : Vector3::Max(out.max, w);
    }
    return out;
}

}  // namespace engine
