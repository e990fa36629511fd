// Factories for UI objects on the UI layer.
#include "engine/ui/UiBuilder.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayer.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Builds UI objects in code, each on the UI layer with a RectTransform. Panels, images and texts
// go through CreateElement, which applies the layout before the caller adds a graphic; a button is
// an image with a Button component and an optional text child. Layout values come from Stretch, At
// or the caller's own fields and reach the element through Apply. Canvases take no Layout and are
// handed to UiSystem instead.
RectTransform* CreateElement(std::string name, Transform* parent, const UiBuilder::Layout& layout) {
    GameObject* object = GameObject::Create(std::move(name), parent);
    object->SetLayer(kUiLayer);
    RectTransform* rect = object->AddComponent<RectTransform>();
    UiBuilder::Apply(*rect, layout);
    return rect;
}

}  // namespace

UiBuilder::Layout UiBuilder::Layout::Stretch(Vector2 offsetMin, Vector2 offsetMax) {
    Layout layout;
    layout.anchorMin = {0, 0};
    layout.anchorMax = {1, 1};
    // With the pivot left at the centre, the anchored position is the midpoint of the two offsets.
    // Offsets {10, 20} and {-30, -40} give sizeDelta {-40, -60} and position {-10, -10}: in a 200
    // x 200 parent the element is 160 x 140, from (10, 20) to (170, 160).
    layout.sizeDelta = offsetMax - offsetMin;
    layout.anchoredPosition = (offsetMin + offsetMax) * 0.5f;
    return layout;
}

UiBuilder::Layout UiBuilder::Layout::At(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot) {
    Layout layout;
    // Equal anchors have no spread, so sizeDelta is the element's full size whatever the parent's.
    layout.anchorMin = layout.anchorMax = anchor;
    layout.pivot = pivot;
    layout.anchoredPosition = position;
    layout.sizeDelta = size;
    return layout;
}

void UiBuilder::Apply(RectTransform& rect, const Layout& layout) {
    rect.SetLayout(layout.anchorMin, layout.anchorMax, layout.pivot, layout.sizeDelta,
                   layout.anchoredPosition);
}

Canvas* UiBuilder::CreateCanvas(std::string name, Canvas::RenderMode mode, int sortingOrder,
                                Transform* parent) {
    GameObject* object = GameObject::Create(std::move(name), parent);
    object->SetLayer(kUiLayer);
    object->AddComponent<RectTransform>();
    if (mode != Canvas::RenderMode::WorldSpace) {
        auto* scaler = object->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    }
    Canvas* canvas = object->AddComponent<Canvas>();
    // The mode has to be set before LayoutCanvas runs, since that call places the canvas on the
    // screen only when it is a screen-space one.
    canvas->renderMode = mode;
    canvas->sortingOrder = sortingOrder;
    // Placed now rather than at the next layout step, so positions read during building are in pixels.
    UiSystem::Get().LayoutCanvas(*canvas);
    return canvas;
}

RectTransform* UiBuilder::CreatePanel(std::string name, Transform* parent, const Layout& layout) {
    return CreateElement(std::move(name), parent, layout);
}

Image* UiBuilder::CreateImage(std::string name, Transform* parent, const Layout& layout, Color color,
                              std::string sprite) {
    RectTransform* rect = CreateElement(std::move(name), parent, layout);
    Image* image = rect->gameObject().AddComponent<Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    return image;
}

Text* UiBuilder::CreateText(std::string name, Transform* parent, const Layout& layout, std::string text,
                            int fontSize, Color color, Text::Alignment alignment) {
    RectTransform* rect = CreateElement(std::move(name), parent, layout);
    Text* label = rect->gameObject().AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    return label;
}

Button* UiBuilder::CreateButton(std::string name, Transform* parent, const Layout& layout, Color color,
                                std::string label, int fontSize) {
    Image* image = CreateImage(std::move(name), parent, layout, color);
    Button* button = image->gameObject().AddComponent<Button>();
    if (!label.empty()) {
        Text* text = CreateText("txt_label", &image->transform(), Layout::Stretch(), std::move(label),
                                fontSize, Color::black());
        // The label covers the whole button, so it gives up the pointer and leaves clicks to the
        // image beneath it.
        text->raycastTarget = false;
    }
    return button;
}

}  // namespace engine
