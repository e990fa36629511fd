// A UI text: string, font, size and alignment, an outline and an underlay (drop shadow), and
// best-fit sizing into its rect.
#pragma once

#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };
    /// The extent of `text` drawn at `fontSize`, in canvas units (width of the longest line,
    /// height of all lines).
    using MeasureFunction = std::function<Vector2(const Text& text, int fontSize)>;

    std::string text;
    /// Font resource name under assets/fonts; empty is the default font.
    std::string font;
    int fontSize = 14;
    Alignment alignment = Alignment::UpperLeft;
    /// Line height as a multiple of the font size.
    float lineSpacing = 1;

    bool outlineEnabled = false;
    Color outlineColor = Color::black();
    /// Stroke width in canvas units.
    float outlineWidth = 1;

    /// A copy of the glyphs drawn under them, moved by underlayOffset.
    bool underlayEnabled = false;
    Color underlayColor{0, 0, 0, 0.5f};
    /// Canvas units; (1, -1) is right and down.
    Vector2 underlayOffset{1, -1};

    /// On: the size drawn is chosen in [minFontSize, maxFontSize] to fit the rect; fontSize is ignored.
    bool bestFit = false;
    int minFontSize = 10;
    int maxFontSize = 40;

    /// The size to draw at: fontSize, or with bestFit the largest size in [minFontSize,
    /// maxFontSize] whose measured extent fits rect() (minFontSize when none fits).
    int resolvedFontSize() const;
    /// The extent of the text at that size, by the installed measure.
    Vector2 Measure(int size) const;

    /// Installs the measure used by best fit (the window backend's font metrics); null restores
    /// the headless estimate: 0.5 em per character, lineSpacing em per line.
    static void SetMeasureFunction(MeasureFunction measure);
};

}  // namespace engine
