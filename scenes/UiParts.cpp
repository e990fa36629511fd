// Interface building blocks.
#include "scenes/UiParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/AnimationPopup.h"
#include "framework/ButtonClick.h"
#include "framework/CanvasModifier.h"
#include "framework/ImageFadeIn.h"
#include "framework/NicerShadow.h"
#include "framework/PanelSafeArea.h"
#include "framework/TextScript.h"
#include "framework/UIGradientScript.h"

namespace parts {

using engine::Color;
using engine::UiBuilder;

// Builds interface pieces with UiBuilder and dresses them with framework components. StyledText
// creates a text and hands it to Style, and TextButton joins an image, Shade, DropShadow, a click
// component and a StyledText label into one button. Style reuses a TextScript that is already
// there, whereas Shade, DropShadow, PopIn and FadeIn add a component at each call, so they are
// meant for one call per object.
engine::Text* StyledText(const std::string& name, engine::Transform* parent, const UiBuilder::Layout& layout,
                         const std::string& text, int size, Color color, StandardAssets::TextType type) {
    engine::Text* t = UiBuilder::CreateText(name, parent, layout, text, size, color);
    t->raycastTarget = false;
    Style(*t, type);
    return t;
}

StandardAssets::ButtonClick* TextButton(const std::string& name, engine::Transform* parent,
                                        const UiBuilder::Layout& layout, const std::string& label, int size,
                                        Color color, std::function<void()> action) {
    engine::Image* image = UiBuilder::CreateImage(name, parent, layout, color);
    image->cornerRadius = 28;
    Shade(*image);
    DropShadow(*image);
    // The click component sits on the image's own object, and the label leaves the pointer alone,
    // so a press on the words is left to the button beneath.
    auto* button = image->gameObject().AddComponent<StandardAssets::ButtonClick>();
    button->onClick.Add(std::move(action));
    // Button labels keep an outline in a deep shade of their own button.
    engine::Text* text = StyledText("txt_label", &image->transform(), UiBuilder::Layout::Stretch(), label,
                                    size, Color::white(), StandardAssets::TextType::b1);
    text->outlineEnabled = true;
    // A white button gives an outline of (0.45, 0.45, 0.5): blue is darkened a little less than
    // red and green. Alpha is fixed at 1, so a translucent button still has an opaque outline.
    text->outlineColor = Color(color.r * 0.45f, color.g * 0.45f, color.b * 0.5f, 1);
    text->outlineWidth = 3;
    return button;
}

// Calling it again on the same text changes the style without adding a second script.
void Style(engine::Text& text, StandardAssets::TextType type) {
    auto* script = text.gameObject().GetComponent<StandardAssets::TextScript>();
    if (script == nullptr)
        script = text.gameObject().AddComponent<StandardAssets::TextScript>();
    script->text = &text;
    // Records the size the text has at this moment as its design size, so set `fontSize` before
    // calling this.
    script->realFontSize = text.fontSize;
    script->textType = type;
}

void Shade(engine::Image& image, float bottom) {
    auto* gradient = image.gameObject().AddComponent<StandardAssets::UIGradientScript>();
    gradient->img = &image;
    gradient->quality = 64;
    // The gradient runs from the grey `bottom` at position 0 to white at 0.85. With the default
    // the first key is a grey of 0.78; with `bottom` at 1 both keys are white and no shading is
    // left.
    gradient->gradient = engine::Gradient({{Color(bottom, bottom, bottom), 0}, {Color::white(), 0.85f}});
}

void DropShadow(engine::Image& image, engine::Vector2 distance, Color color) {
    auto* shadow = image.gameObject().AddComponent<StandardAssets::NicerShadow>();
    shadow->setEffectDistance(distance);
    shadow->setEffectColor(color);
}

void PopIn(engine::GameObject& object) {
    object.AddComponent<StandardAssets::AnimationPopup>();
}

void FadeIn(engine::Image& image) {
    image.gameObject().AddComponent<StandardAssets::ImageFadeIn>();
}

engine::Canvas* FittedCanvas(const std::string& name, int order) {
    engine::Canvas* canvas =
        UiBuilder::CreateCanvas(name, engine::Canvas::RenderMode::ScreenSpaceOverlay, order);
    // Adds a scaler where the builder left none, so the canvas has one before CanvasModifier joins
    // it.
    if (canvas->gameObject().GetComponent<engine::CanvasScaler>() == nullptr)
        canvas->gameObject().AddComponent<engine::CanvasScaler>();
    canvas->gameObject().AddComponent<StandardAssets::CanvasModifier>();
    return canvas;
}

// Returns the panel rather than the canvas: children must be parented to the returned transform to
// stay inside the safe area.
engine::Transform* SafeArea(engine::Transform* canvas) {
    engine::RectTransform* rect =
        UiBuilder::CreatePanel("pan_safeArea", canvas, UiBuilder::Layout::Stretch());
    rect->gameObject().AddComponent<StandardAssets::PanelSafeArea>();
    return &rect->transform();
}

}  // namespace parts
