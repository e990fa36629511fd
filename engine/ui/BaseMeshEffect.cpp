// Mesh effects mark their element's mesh as changed when they come and go.
#include "engine/ui/BaseMeshEffect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

Graphic* BaseMeshEffect::graphic() const {
    return gameObject().GetComponent<Graphic>();
}

void BaseMeshEffect::OnEnable() {
    SetVerticesDirty();
}

void BaseMeshEffect::OnDisable() {
    SetVerticesDirty();
}

void BaseMeshEffect::SetVerticesDirty() const {
    if (Graphic* g = graphic())
        g->SetVerticesDirty();
}

}  // namespace engine
