// A renderer for animated bodies (the stickmen). Same API as MeshRenderer; the drawing code poses
// its mesh from the Animator on the same object or a parent.
#pragma once

#include "engine/render/MeshRenderer.h"

namespace engine {

class Animator;

class SkinnedMeshRenderer : public MeshRenderer {
public:
    using MeshRenderer::MeshRenderer;

    /// The Animator that poses this body: on this object or the nearest parent, or null.
    Animator* animator() const;
};

}  // namespace engine
