// How people see colours: CIELAB, the CIEDE2000 difference, simulated colour-vision deficiencies
// and the contrast ratio of two colours, for measuring palettes and legibility.
#pragma once

#include "engine/math/Color.h"

namespace engine {

/// CIELAB under the D65 white point; L from 0 (black) to 100 (white).
struct Lab {
    float L = 0;
    float a = 0;
    float b = 0;
};

enum class ColorVision { Normal, Protanopia, Deuteranopia, Tritanopia };

class ColorScience {
public:
    /// Colours are read as sRGB display values (what the screen shows for them); alpha is ignored.
    static Lab ToLab(Color srgb);
    /// CIEDE2000 with kL = kC = kH = 1: about 1 is a just noticeable difference, under 10 two
    /// colours are easily taken for each other at a glance.
    static float DeltaE2000(const Lab& x, const Lab& y);
    static float DeltaE2000(Color x, Color y) { return DeltaE2000(ToLab(x), ToLab(y)); }
    /// What a dichromat sees instead of `srgb` (the full-severity simulation of Machado, Oliveira
    /// and Fernandes, 2009, applied in linear RGB), as an sRGB colour clamped to the gamut.
    static Color Simulate(Color srgb, ColorVision vision);
    /// WCAG relative luminance, 0 to 1.
    static float RelativeLuminance(Color srgb);
    /// WCAG contrast ratio, 1 (same luminance) to 21 (black on white).
    static float ContrastRatio(Color x, Color y);
    /// Hue angle in degrees (0 to 360) of the CIE LCh form; 0 for a grey.
    static float Hue(const Lab& lab);
    /// Chroma of the CIE LCh form.
    static float Chroma(const Lab& lab);
};

}  // namespace engine
