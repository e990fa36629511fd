// Graphic lookups: canvas, layout, screen rect and inherited alpha.
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Gives drawn elements their layout and canvas lookups, searching the object's components on each
// call instead of caching pointers. Without a RectTransform the screen queries answer with an
// empty rect or false.
Graphic::~Graphic() = default;

// Adds the layout component only when the object has none, so an existing layout is kept.
void Graphic::Awake() {
    if (gameObject().GetComponent<RectTransform>() == nullptr)
        gameObject().AddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

Rect Graphic::screenRect() const {
    const RectTransform* rt = rectTransform();
    return rt != nullptr ? rt->screenRect() : Rect{};
}

bool Graphic::ContainsScreenPoint(Vector2 screenPixels) const {
    const RectTransform* rt = rectTransform();
    return rt != nullptr && rt->ContainsScreenPoint(screenPixels);
}

// With color.a at 0.5 and an inherited group alpha of 0.5, the result is 0.25.
float Graphic::inheritedAlpha() const {
    return color.a * CanvasGroup::InheritedAlpha(gameObject());
}

}  // namespace engine
