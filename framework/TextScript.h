// Gives a UI text the font, size, outline and drop shadow of its style in the text style set.
#pragma once

#include <cstdint>

#include "data/TextSettingsData.h"
#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace StandardAssets {

class TextScript : public engine::Component {
public:
    /// The text's size by design, before the style's size factor.
    std::int32_t realFontSize = 18;
    TextType textType = TextType::none;
    engine::Text* text = nullptr;

    /// Applies the style now (it also runs when the text is created and whenever it is enabled).
    void Restyle();
    /// Takes the text's current font size as its design size (authoring's reset).
    void Reset();

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace StandardAssets
