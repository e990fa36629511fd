// Base of the effects that change a UI element's mesh each time it is built (drop shadows):
// the renderer hands them the element's vertices as a triangle list, in component order.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UIVertex.h"

namespace engine {

class Graphic;

class BaseMeshEffect : public Component {
public:
    /// Changes `vertices` in place; called while the element's mesh is built.
    virtual void ModifyMesh(std::vector<UIVertex>& vertices) = 0;
    /// Enabled and on an active object: only then does the effect change the mesh.
    bool IsActive() const { return isActiveAndEnabled(); }
    /// The element on the same object; null when there is none.
    Graphic* graphic() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Asks the element to rebuild its mesh.
    void SetVerticesDirty() const;
};

}  // namespace engine
