// Reading the text style set from JSON.
#include "data/TextSettingsData.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "data/JsonReader.h"

namespace StandardAssets {

namespace {

using Json = JsonReader::Json;

// Indexed by the numeric value of TextType, so the order must follow the enumeration: ToString and
// ParseTextType cast straight between the two.
constexpr std::array<std::string_view, 6> kNames = {"none", "t1", "t2", "t3", "t4", "b1"};

// `present` holds the fonts already found on disk while reading this set: the styles share a few.
void ReadFont(JsonReader& reader, const Json& value, const FieldPath& field,
              const std::filesystem::path& fontsDir, std::vector<std::string>& present,
              std::optional<FontSettings>& out) {
    // An explicit null removes the font, whereas an absent "fontSettings" never gets here and
    // leaves `out` as it was.
    if (value.is_null()) {
        out.reset();
        return;
    }
    if (!reader.ExpectObject(value, field) ||
        !reader.RejectUnknownKeys(value, field, {"font", "fontScaleSize"}))
        return;
    // Filled in a local and copied to `out` only after the last check, so a refused font leaves
    // the style's previous value alone.
    FontSettings font;
    if (!reader.StringField(value, field, "font", font.font) ||
        !reader.FloatField(value, field, "fontScaleSize", font.fontScaleSize)) {
        return;
    }
    // Written as a negation so that NaN is refused too: NaN > 0 is false, and a plain `<= 0` test
    // would let it through.
    if (!(font.fontScaleSize > 0)) {
        reader.Fail(field.Key("fontScaleSize"), "must be greater than 0");
        return;
    }
    // An empty name means no font and needs no file. A font found for an earlier style skips the
    // disk; a linear search will do, as five styles can add five names at most.
    if (!font.font.empty() && std::find(present.begin(), present.end(), font.font) == present.end()) {
        std::error_code ec;
        // The suffix is appended to the name as text, so a dot in it survives: "a.b" is looked up
        // as "a.b.ttf".
        if (!std::filesystem::exists(fontsDir / (font.font + ".ttf"), ec)) {
            reader.Fail(field.Key("font"), "no font \"" + font.font + "\" (" +
                                               (fontsDir / (font.font + ".ttf")).string() + " is missing)");
            return;
        }
        present.push_back(font.font);
    }
    out = font;
}

// Fills `s` in place, member by member. A fault in the font does not stop the members after it
// from being read; ReadStyles asks the reader for faults once the whole style is done.
void ReadStyle(JsonReader& reader, const Json& value, const FieldPath& field,
               const std::filesystem::path& fontsDir, std::vector<std::string>& presentFonts,
               TextSettingsData::TextSettings& s) {
    if (!reader.ExpectObject(value, field) ||
        !reader.RejectUnknownKeys(value, field,
                                  {"fontSettings", "outline", "outlineEffectDistance", "outlineEffectColor",
                                   "shadow", "shadowEffectDistance", "shadowEffectColor"})) {
        return;
    }
    if (const Json* font = JsonReader::Find(value, "fontSettings"))
        ReadFont(reader, *font, field.Key("fontSettings"), fontsDir, presentFonts, s.fontSettings);
    reader.BoolField(value, field, "outline", s.outline);
    reader.Vector2Field(value, field, "outlineEffectDistance", s.outlineEffectDistance);
    reader.ColorField(value, field, "outlineEffectColor", s.outlineEffectColor);
    reader.BoolField(value, field, "shadow", s.shadow);
    reader.Vector2Field(value, field, "shadowEffectDistance", s.shadowEffectDistance);
    reader.ColorField(value, field, "shadowEffectColor", s.shadowEffectColor);
}

}  // namespace

std::string_view ToString(TextType value) {
    auto i = static_cast<std::int32_t>(value);
    // The range is tested while the value is still signed: -1 cast to size_t would be a huge
    // index. The 6 has to match the length of kNames.
    return i >= 0 && i < 6 ? kNames[static_cast<std::size_t>(i)] : "INVALID";
}

// The index found is the enumerator, so "t3" at index 3 gives TextType::t3. "none" is in the table
// as well and gives TextType::none, not nullopt, so a caller that needs a real style must test for
// both.
std::optional<TextType> ParseTextType(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name)
            return static_cast<TextType>(i);
    }
    return std::nullopt;
}

const TextSettingsData::TextSettings* TextSettingsData::Get(TextType type) const {
    // The cast only lets both overloads share one switch: the other Get takes an address and
    // changes nothing, and the result is const again on return.
    return const_cast<TextSettingsData*>(this)->Get(type);
}

TextSettingsData::TextSettings* TextSettingsData::Get(TextType type) {
    switch (type) {
        case TextType::t1:
            return &t1;
        case TextType::t2:
            return &t2;
        case TextType::t3:
            return &t3;
        case TextType::t4:
            return &t4;
        case TextType::b1:
            return &b1;
        default:
            return nullptr;
    }
}

namespace {

/// The five styles, all required, in their order.
void ReadStyles(JsonReader& reader, const Json& root, const std::filesystem::path& fontsDir,
                TextSettingsData& styles) {
    // Lives for one set only, so the next load looks at the disk afresh.
    std::vector<std::string> presentFonts;
    if (reader.ExpectObject(root, "") && reader.RejectUnknownKeys(root, "", {"t1", "t2", "t3", "t4", "b1"})) {
        for (TextType type : {TextType::t1, TextType::t2, TextType::t3, TextType::t4, TextType::b1}) {
            std::string name(ToString(type));
            const Json* style = JsonReader::Find(root, name);
            if (style == nullptr) {
                // Reading ends at the first missing style: with t2 and t4 both absent, the message
                // names t2.
                reader.Fail(name, "missing: the style set needs all five styles t1, t2, t3, t4 and b1");
                break;
            }
            // Get can be dereferenced without a test because the loop lists only the five real
            // styles, never `none`.
            ReadStyle(reader, *style, name, fontsDir, presentFonts, *styles.Get(type));
            if (reader.failed())
                break;
        }
    }
}

/// ReadStyles as the asset loader calls it, with fonts looked up in `fontsDir`.
auto StyleReader(const std::filesystem::path& fontsDir) {
    // Holds a reference to the caller's path, not a copy, so the lambda must not outlive it. Both
    // callers use it within the one call that reads the asset, while their parameter is still
    // alive.
    return [&fontsDir](JsonReader& reader, const Json& root, TextSettingsData& styles) {
        ReadStyles(reader, root, fontsDir, styles);
    };
}

}  // namespace

TextSettingsData::LoadResult TextSettingsData::LoadFromFile(const std::filesystem::path& path,
                                                            const std::filesystem::path& fontsDir) {
    JsonAsset<TextSettingsData> read = LoadJsonAsset<TextSettingsData>(path, StyleReader(fontsDir));
    // The optional is passed on as it is. Unlike SettingsData, no defaults stand in for a set that
    // could not be read, so callers must test `styles` before using it.
    return {std::move(read.value), std::move(read.error)};
}

// Only the JSON comes from memory: the fonts it names are still looked up on disk in `fontsDir`.
TextSettingsData::LoadResult TextSettingsData::Parse(std::string_view text, std::string_view fileLabel,
                                                     const std::filesystem::path& fontsDir) {
    JsonAsset<TextSettingsData> read =
        ParseJsonAsset<TextSettingsData>(text, fileLabel, StyleReader(fontsDir));
    return {std::move(read.value), std::move(read.error)};
}

}  // namespace StandardAssets
