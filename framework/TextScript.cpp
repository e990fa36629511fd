// Restyling a text from its style: design size times the style's factor, the font, and a shadow
// and outline whose distances are authored for 36-point text.
#include "framework/TextScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "framework/NicerShadow.h"
#include "framework/SA.h"

namespace StandardAssets {

// Applies the style chosen by textType to a text: font, size, shadow and outline. Awake finds the
// text if none is set, and both Awake and OnEnable restyle it. Reset records the text's current
// size as realFontSize, the base that Restyle starts from each time, so repeated restyling does
// not compound the factor.
void TextScript::Awake() {
    if (text == nullptr)
        text = gameObject().GetComponent<engine::Text>();
    Restyle();
}

void TextScript::OnEnable() {
    Restyle();
}

void TextScript::Reset() {
    if (text == nullptr)
        text = gameObject().GetComponent<engine::Text>();
    if (text != nullptr)
        realFontSize = text->fontSize;
}

void TextScript::Restyle() {
    if (text == nullptr)
        return;
    text->fontSize = realFontSize;
    const TextSettingsData::TextSettings* style =
        SA::TextSettingsData != nullptr && textType != TextType::none ? SA::TextSettingsData->Get(textType)
                                                                      : nullptr;
    // The text keeps its design size here; type none is a valid choice and logs nothing.
    if (style == nullptr) {
        if (textType != TextType::none)
            engine::Log::Error("TextSettings null");
        return;
    }
    const std::string name(ToString(textType));
    if (!style->fontSettings) {
        engine::Log::Error("textSettings " + name + " FontSettings null");
        return;
    }
    if (style->fontSettings->font.empty()) {
        engine::Log::Error("textSettings " + name + " FontSettings Font null");
        return;
    }
    text->font = style->fontSettings->font;
    // The cast drops the fraction: 25 times 1.5 gives 37.
    text->fontSize = static_cast<int>(style->fontSettings->fontScaleSize * static_cast<float>(realFontSize));
    // This type takes only the font and size; its shadow and outline stay as they are.
    if (textType == TextType::b1)
        return;
    // Needs the font and size set above. A size of 72 without best fit gives k = 2, so a distance
    // of 3 becomes 6.
    float k = static_cast<float>(text->bestFit ? text->resolvedFontSize() : text->fontSize) / 36.0f;

    auto* shadow = gameObject().GetComponent<NicerShadow>();
    if (shadow == nullptr)
        shadow = gameObject().AddComponent<NicerShadow>();
    shadow->SetEnabled(style->shadow);
    shadow->setEffectDistance(style->shadowEffectDistance * k);
    shadow->setEffectColor(style->shadowEffectColor);

    // The text's own outline is the interface's outline effect.
    text->outlineEnabled = style->outline;
    engine::Vector2 distance = style->outlineEffectDistance * k;
    // The outline has a single width, so the larger distance counts and signs are dropped: (2, -4)
    // gives 4.
    text->outlineWidth = std::max(std::fabs(distance.x), std::fabs(distance.y));
    text->outlineColor = style->outlineEffectColor;
}

}  // namespace StandardAssets
