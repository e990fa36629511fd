// Quoting outside text for messages.
#include "engine/core/QuotedText.h"

namespace engine {

// Cuts the text first and escapes afterwards, byte by byte, so the limit counts input bytes and
// the result can be up to four times longer, plus quotes and dots. Empty input gives just the two
// quotes.
std::string Quoted(std::string_view text, std::size_t maxBytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string_view shown = text.substr(0, maxBytes);
    std::string out = "\"";
    for (const char c : shown) {
        // Where char is signed, bytes from 0x80 on would be negative and break both the range test
        // and the table index.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (byte < 0x20 || byte >= 0x7F) {
                    out += "\\x";
                    // High digit first: byte 0xC3 gives 12 and 3, so \xC3.
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    if (shown.size() < text.size())
        out += "...";
    return out;
}

}  // namespace engine
