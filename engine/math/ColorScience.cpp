// CIELAB from sRGB, CIEDE2000, dichromat simulation and WCAG contrast.
#include "engine/math/ColorScience.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Undoes the sRGB transfer curve, so 0.5 becomes about 0.214. Negative input takes the straight
// piece and never reaches pow, which would give NaN.
double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The clamp comes first because the simulation matrices can leave the gamut: pure green under
// kProtanopia gives a red of 1.052583, held here at 1.
double ToEncoded(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

double Radians(double degrees) {
    return degrees * kPi / 180.0;
}
double Degrees(double radians) {
    return radians * 180.0 / kPi;
}

// Hue angle in degrees from 0 to 360.
double HueOf(double a, double b) {
    // Signed zeros would otherwise let atan2 return 180 for a grey.
    if (a == 0 && b == 0)
        return 0;
    double h = Degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
}

// Machado, Oliveira and Fernandes (2009), severity 1, rows of a matrix on linear RGB.
constexpr double kProtanopia[3][3] = {
    {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
constexpr double kDeuteranopia[3][3] = {
    {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
constexpr double kTritanopia[3][3] = {
    {1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}};

}  // namespace

Lab ColorScience::ToLab(Color srgb) {
    double r = ToLinear(srgb.r), g = ToLinear(srgb.g), b = ToLinear(srgb.b);
    // Dividing by the white point makes white (1, 1, 1) on all three axes, so its a and b come out
    // near 0; the Y of white is already 1.
    double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    auto f = [](double t) {
        // The cube root is too steep near 0, so a straight line takes over there; at t = 0 it
        // gives 16/116, which makes L exactly 0 for black.
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    double fx = f(x), fy = f(y), fz = f(z);
    return {static_cast<float>(116.0 * fy - 16.0), static_cast<float>(500.0 * (fx - fy)),
            static_cast<float>(200.0 * (fy - fz))};
}

float ColorScience::DeltaE2000(const Lab& x, const Lab& y) {
    const double L1 = x.L, a1 = x.a, b1 = x.b, L2 = y.L, a2 = y.a, b2 = y.b;
    const double pow25to7 = 6103515625.0;  // 25^7
    double cMean = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
    double cMean7 = std::pow(cMean, 7);
    // Stretches the a axis for dull colours: the factor 1 + g is 1.5 at zero chroma and falls
    // towards 1 as chroma grows.
    double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + pow25to7)));
    double a1p = (1 + g) * a1, a2p = (1 + g) * a2;
    double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
    double h1p = HueOf(a1p, b1), h2p = HueOf(a2p, b2);

    double dL = L2 - L1;
    double dC = c2p - c1p;
    double dh = 0;
    // A grey has no hue, so the hue difference stays 0 when either chroma is 0.
    if (c1p * c2p != 0) {
        dh = h2p - h1p;
        // Takes the short way round the circle: from 350 to 10 the raw -340 becomes 20.
        if (dh > 180)
            dh -= 360;
        if (dh < -180)
            dh += 360;
    }
    double dH = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2));

    double lMean = (L1 + L2) / 2;
    double cMeanP = (c1p + c2p) / 2;
    // With a grey on either side its hue is 0, so the plain sum is the other colour's hue and must
    // not be halved.
    double hMean = h1p + h2p;
    if (c1p * c2p != 0) {
        if (std::fabs(h1p - h2p) <= 180) {
            hMean = (h1p + h2p) / 2;
        } else {
            // The mean has to lie on the shorter arc: 340 and 10 give 355, not 175, while 350 and
            // 10 give 0.
            hMean = h1p + h2p < 360 ? (h1p + h2p + 360) / 2 : (h1p + h2p - 360) / 2;
        }
    }
    double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
               0.32 * std::cos(Radians(3 * hMean + 6)) - 0.20 * std::cos(Radians(4 * hMean - 63));
    // Peaks at 30 degrees for a mean hue of 275, so the rotation term rT matters only around blue.
    double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    double cMeanP7 = std::pow(cMeanP, 7);
    double rC = 2 * std::sqrt(cMeanP7 / (cMeanP7 + pow25to7));
    double sL = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    double sC = 1 + 0.045 * cMeanP;
    double sH = 1 + 0.015 * cMeanP * t;
    double rT = -std::sin(Radians(2 * dTheta)) * rC;
    double l = dL / sL, c = dC / sC, h = dH / sH;
    // rT is zero or negative there, so chroma and hue shifts of the same sign partly cancel.
    return static_cast<float>(std::sqrt(l * l + c * c + h * h + rT * c * h));
}

Color ColorScience::Simulate(Color srgb, ColorVision vision) {
    // Every deficiency must select a matrix in the switch, since m is indexed right after it.
    const double(*m)[3] = nullptr;
    switch (vision) {
        case ColorVision::Normal:
            // Returned before any conversion, so out-of-range channels survive unclamped.
            return srgb;
        case ColorVision::Protanopia:
            m = kProtanopia;
            break;
        case ColorVision::Deuteranopia:
            m = kDeuteranopia;
            break;
        case ColorVision::Tritanopia:
            m = kTritanopia;
            break;
    }
    double in[3] = {ToLinear(srgb.r), ToLinear(srgb.g), ToLinear(srgb.b)};
    double out[3];
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
    return {static_cast<float>(ToEncoded(out[0])), static_cast<float>(ToEncoded(out[1])),
            static_cast<float>(ToEncoded(out[2])), srgb.a};
}

float ColorScience::RelativeLuminance(Color srgb) {
    return static_cast<float>(0.2126 * ToLinear(srgb.r) + 0.7152 * ToLinear(srgb.g) +
                              0.0722 * ToLinear(srgb.b));
}

float ColorScience::ContrastRatio(Color x, Color y) {
    float lx = RelativeLuminance(x), ly = RelativeLuminance(y);
    // Ordering by luminance makes the arguments interchangeable; black on white gives 1.05 / 0.05
    // = 21.
    return (std::max(lx, ly) + 0.05f) / (std::min(lx, ly) + 0.05f);
}

float ColorScience::Hue(const Lab& lab) {
    return static_cast<float>(HueOf(lab.a, lab.b));
}

float ColorScience::Chroma(const Lab& lab) {
    return static_cast<float>(std::hypot(lab.a, lab.b));
}

}  // namespace engine
