// Text measuring and best-fit size resolution.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Measures text and picks the largest font size that fits the element's rect. One measure function
// is shared by all Text objects; while none is installed, a rough estimate stands in.
Text::MeasureFunction& InstalledMeasure() {
    static Text::MeasureFunction measure;
    return measure;
}

// Takes half the font size as the width of each code point. "ab\ncde" at size 20 with lineSpacing
// 1 gives 30 by 40.
Vector2 EstimateExtent(const Text& text, int fontSize) {
    std::size_t longest = 0, current = 0, lines = 1;
    for (unsigned char c : text.text) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else if ((c & 0xC0) != 0x80) {  // counts code points, not UTF-8 continuation bytes
            longest = std::max(longest, ++current);
        }
    }
    float size = static_cast<float>(fontSize);
    return {0.5f * size * static_cast<float>(longest), size * text.lineSpacing * static_cast<float>(lines)};
}

}  // namespace

void Text::SetMeasureFunction(MeasureFunction measure) {
    InstalledMeasure() = std::move(measure);
}

Vector2 Text::Measure(int size) const {
    const MeasureFunction& measure = InstalledMeasure();
    return measure ? measure(*this, size) : EstimateExtent(*this, size);
}

int Text::resolvedFontSize() const {
    if (!bestFit)
        return fontSize;
    const RectTransform* rt = rectTransform();
    if (rt == nullptr)
        return minFontSize;
    Vector2 room = rt->rect().size();
    auto fits = [&](int size) {
        Vector2 extent = Measure(size);
        return extent.x <= room.x && extent.y <= room.y;
    };
    // Extents grow with the size, so the largest fitting size can be bisected.
    int low = minFontSize, high = std::max(minFontSize, maxFontSize);
    // Even when the smallest size overflows it is returned, so the result never drops below
    // minFontSize.
    if (!fits(low))
        return low;
    while (low < high) {
        // Rounds up so that the range shrinks at each step: with 10 and 11 left, rounding down
        // would test 10 forever.
        int mid = low + (high - low + 1) / 2;
        if (fits(mid)) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low;
}

}  // namespace engine
