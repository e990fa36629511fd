// Outline settings and the renderers they apply to.
#include "engine/render/Outline.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void Outline::Awake() {
    CollectRenderers();
}

void Outline::Refresh() {
    CollectRenderers();
    ++refreshCount_;
}

void Outline::CollectRenderers() {
    renderers_.clear();
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true))
        renderers_.emplace_back(r);
}

}  // namespace engine
