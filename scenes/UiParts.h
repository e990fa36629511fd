// Building blocks for the interface built in code: texts styled by the style set, shaded and
// shadowed images, pop-ins, fades and canvases fitted to the screen.
#pragma once

#include <functional>
#include <string>

#include "data/TextSettingsData.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiBuilder.h"

namespace StandardAssets {
class ButtonClick;
}

namespace engine {
class Canvas;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace parts {

/// A text that takes its font, size factor, outline and shadow from style `type`; `size` is its
/// design size. It does not take the pointer.
engine::Text* StyledText(const std::string& name, engine::Transform* parent,
                         const engine::UiBuilder::Layout& layout, const std::string& text, int size,
                         engine::Color color, StandardAssets::TextType type);
/// A shaded, shadowed, rounded button with a label, firing `action` when clicked.
StandardAssets::ButtonClick* TextButton(const std::string& name, engine::Transform* parent,
                                        const engine::UiBuilder::Layout& layout, const std::string& label,
                                        int size, engine::Color color, std::function<void()> action);
/// Gives an existing text its style.
void Style(engine::Text& text, StandardAssets::TextType type);
/// A vertical light-to-dark gradient over the image's colour, so flat panels and buttons look lit
/// from above; `bottom` is the shade at the lower edge (1 is the colour itself).
void Shade(engine::Image& image, float bottom = 0.78f);
/// A soft drop shadow under the image, `distance` in its local units.
void DropShadow(engine::Image& image, engine::Vector2 distance = {0, -6},
                engine::Color color = {0, 0, 0, 0.28f});
/// Pops the object in each time it is enabled.
void PopIn(engine::GameObject& object);
/// Fades the image in from transparent each time it is enabled.
void FadeIn(engine::Image& image);
/// A screen canvas scaled from 720 x 1280, matching width or height by the screen's shape.
engine::Canvas* FittedCanvas(const std::string& name, int order);
/// A full-screen container kept inside the screen's safe area.
engine::Transform* SafeArea(engine::Transform* canvas);

}  // namespace parts
