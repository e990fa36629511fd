// Colour interpolation and hex text conversion.
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // -1 lies outside the digit values 0 to 15, so HexChannel can detect a bad character by sign
    // alone.
    return -1;
}

// Indexes both characters without a length check, so the view must hold at least two; FromHex
// ensures this through its size test. "80" gives 8 * 16 + 0 = 128, then 128 / 255, about 0.502.
std::optional<float> HexChannel(std::string_view two) {
    int high = HexDigit(two[0]);
    int low = HexDigit(two[1]);
    if (high < 0 || low < 0) {
        return std::nullopt;
    }
    return static_cast<float>(high * 16 + low) / 255.0f;
}

void AppendHexByte(std::string& out, float channel) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // NaN would survive the clamp and make the int conversion undefined; write it as 00.
    float clamped = channel == channel ? Mathf::Clamp01(channel) : 0.0f;
    // A channel of 0.5 gives 127.5, a tie that goes to the even 128 and is written as "80".
    int value = Mathf::RoundToInt(clamped * 255.0f);
    out += kDigits[value / 16];
    out += kDigits[value % 16];
}

}  // namespace

Color Color::Lerp(Color from, Color to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

std::optional<Color> Color::FromHex(std::string_view text) {
    // Size is tested first, so text[0] is not read from an empty view.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return std::nullopt;
    }
    // Alpha starts at 1 because the seven-character form leaves channels[3] untouched.
    float channels[4] = {0, 0, 0, 1};
    // 7 characters give 3 channels and 9 give 4.
    int count = static_cast<int>(text.size() - 1) / 2;
    for (int i = 0; i < count; ++i) {
        std::optional<float> value = HexChannel(text.substr(1 + 2 * static_cast<std::size_t>(i), 2));
        if (!value) {
            return std::nullopt;
        }
        channels[i] = *value;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::ToHex() const {
    std::string out = "#";
    out.reserve(9);
    AppendHexByte(out, r);
    AppendHexByte(out, g);
    AppendHexByte(out, b);
    AppendHexByte(out, a);
    return out;
}

}  // namespace engine
