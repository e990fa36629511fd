// The text style set: for each of the five style names a font with its size factor, an outline
// and a drop shadow, read from TextSettingsData.json. Texts pick a style by name (TextScript).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace StandardAssets {

enum class TextType : std::int32_t { none = 0, t1 = 1, t2 = 2, t3 = 3, t4 = 4, b1 = 5 };

std::string_view ToString(TextType value);
std::optional<TextType> ParseTextType(std::string_view name);

struct FontSettings {
    /// Font resource name under assets/fonts; empty is no font.
    std::string font;
    float fontScaleSize = 1;
};

/// JSON form: an object with the five styles "t1" to "b1", each an object whose members are
/// optional (absent ones keep the defaults below): "fontSettings" (null or {"font": NAME,
/// "fontScaleSize": N}), "outline" and "shadow" (booleans), the distances as [x, y] and the
/// colours as "#RRGGBBAA". Unknown members, a missing style, a font without a file under the
/// fonts folder and a size factor that is not positive are errors.
struct TextSettingsData {
    struct TextSettings {
        std::optional<FontSettings> fontSettings;
        bool outline = false;
        engine::Vector2 outlineEffectDistance{2, 2};
        engine::Color outlineEffectColor{0, 0, 0, 1};
        bool shadow = false;
        engine::Vector2 shadowEffectDistance{0, -5};
        engine::Color shadowEffectColor{0, 0, 0, 1};
    };

    TextSettings t1;
    TextSettings t2;
    TextSettings t3;
    TextSettings t4;
    TextSettings b1;

    /// The style of that name; null for `none` (or a value outside the enumeration).
    const TextSettings* Get(TextType type) const;
    TextSettings* Get(TextType type);

    struct LoadResult;
    /// Fonts are looked up in `fontsDir` (the assets' fonts folder). A missing file is an error
    /// too: the settings asset names the style set it wants.
    static LoadResult LoadFromFile(const std::filesystem::path& path, const std::filesystem::path& fontsDir);
    /// The same from text; `fileLabel` names the file in messages.
    static LoadResult Parse(std::string_view text, std::string_view fileLabel,
                            const std::filesystem::path& fontsDir);
};

struct TextSettingsData::LoadResult {
    std::optional<TextSettingsData> styles;
    std::string error;
};

}  // namespace StandardAssets
