// Building UI in code: a canvas, and container, image, text and button children placed by
// anchors and size in one call. Everything made here is on the UI layer.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace engine {

class Button;
class Image;
class RectTransform;
class Transform;

class UiBuilder {
public:
    /// The RectTransform fields to give a new element.
    struct Layout {
        Vector2 anchorMin{0.5f, 0.5f};
        Vector2 anchorMax{0.5f, 0.5f};
        Vector2 pivot{0.5f, 0.5f};
        Vector2 anchoredPosition{0, 0};
        Vector2 sizeDelta{100, 100};

        /// Fills the parent, inset by `offsetMin` from its lower-left and by -`offsetMax` from
        /// its upper-right corner (so Stretch({10, 10}, {-10, -10}) keeps a 10-unit margin).
        static Layout Stretch(Vector2 offsetMin = {0, 0}, Vector2 offsetMax = {0, 0});
        /// A fixed-size element whose pivot sits `position` away from a point anchor of the parent
        /// ({0, 1} is the parent's upper-left corner).
        static Layout At(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f});
    };

    /// A root canvas with a RectTransform; screen-space ones get a CanvasScaler that scales with
    /// the screen size from 720 x 1280, matching the width.
    static Canvas* CreateCanvas(std::string name,
                                Canvas::RenderMode mode = Canvas::RenderMode::ScreenSpaceOverlay,
                                int sortingOrder = 0, Transform* parent = nullptr);
    /// A container with no graphic (a panel to switch on and off); fills its parent by default.
    static RectTransform* CreatePanel(std::string name, Transform* parent,
                                      const Layout& layout = Layout::Stretch());
    static Image* CreateImage(std::string name, Transform* parent, const Layout& layout,
                              Color color = Color::white(), std::string sprite = "");
    static Text* CreateText(std::string name, Transform* parent, const Layout& layout, std::string text,
                            int fontSize = 36, Color color = Color::white(),
                            Text::Alignment alignment = Text::Alignment::MiddleCenter);
    /// An image that takes clicks; `label`, when not empty, becomes a centred child text that
    /// fills it and does not take the pointer.
    static Button* CreateButton(std::string name, Transform* parent, const Layout& layout,
                                Color color = Color::white(), std::string label = "", int fontSize = 36);

    /// Applies the fields in an order that leaves each exactly as given.
    static void Apply(RectTransform& rect, const Layout& layout);
};

}  // namespace engine
