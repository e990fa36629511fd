// The skinned renderer's link to the animator that poses it.
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"

namespace engine {

Animator* SkinnedMeshRenderer::animator() const {
    return gameObject().GetComponentInParent<Animator>();
}

}  // namespace engine
