// Base of every drawn UI element: its colour, whether it takes the pointer, its canvas and its
// place on screen. Image and Text derive from it.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    using KindClass = Graphic;
    static constexpr std::uint16_t kKind = kKindGraphic;
    ~Graphic() override;

    Color color = Color::white();
    /// Hit-tested by the EventSystem; a fully transparent target still blocks the pointer.
    bool raycastTarget = true;

    /// The nearest Canvas up the chain, this object included; null outside any canvas.
    Canvas* canvas() const;
    /// The element's layout; added on creation when the object has none.
    RectTransform* rectTransform() const;
    /// The rect's bounds on screen in pixels (origin bottom-left); see RectTransform::screenRect.
    Rect screenRect() const;
    bool ContainsScreenPoint(Vector2 screenPixels) const;
    /// color.a times the alpha of the enabled CanvasGroups up the chain: the alpha to draw with.
    float inheritedAlpha() const;

    /// Marks the mesh as changed (a mesh effect's setting moved); renderers that keep built
    /// meshes compare meshVersion() to know when to build again.
    void SetVerticesDirty() { ++meshVersion_; }
    unsigned meshVersion() const { return meshVersion_; }

protected:
    Graphic() : Component(kKind) {}
    void Awake() override;

private:
    unsigned meshVersion_ = 0;
};

}  // namespace engine
