// Draws a mesh with a list of materials, one per submesh slot; its enabled flag shows or hides it.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Materials are shared, never copied behind the caller's back: material() is the very material
/// that was assigned. Clone() one first to give a single renderer its own look.
class MeshRenderer : public Component {
public:
    using KindClass = MeshRenderer;
    static constexpr std::uint16_t kKind = kKindMeshRenderer;
    explicit MeshRenderer(MeshPtr mesh = nullptr, MaterialPtr material = nullptr);

    MeshPtr mesh;
    bool castShadows = true;
    bool receiveShadows = true;

    /// The first material, or null when the list is empty.
    MaterialPtr material() const { return materials_.empty() ? nullptr : materials_.front(); }
    MaterialPtr sharedMaterial() const { return material(); }
    /// Replaces the first entry (adding one to an empty list); the others stay.
    void SetMaterial(MaterialPtr material);
    void SetSharedMaterial(MaterialPtr material) { SetMaterial(std::move(material)); }
    const std::vector<MaterialPtr>& materials() const { return materials_; }
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void SetMaterials(std::vector<MaterialPtr> materials) { materials_ = std::move(materials); }
    void SetSharedMaterials(std::vector<MaterialPtr> materials) { SetMaterials(std::move(materials)); }

    /// The mesh bounds carried into world space (an axis-aligned box around the transformed
    /// corners); a point at the object's position when there is no mesh.
    Mesh::Bounds worldBounds() const;
    /// Enabled and on an active object: the drawing code skips everything else.
    bool visible() const { return isActiveAndEnabled() && mesh != nullptr; }

private:
    std::vector<MaterialPtr> materials_;
};

}  // namespace engine
