// Font loading, measuring, rasterising text blocks with outline, and the block cache.
#include "engine/platform/sdl/TextRenderer.h"

#include "engine/platform/sdl/FrameDigest.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include "engine/platform/sdl/Gl.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::sdl {

namespace {

constexpr const char* kDefaultFont = "DejaVuSans-Bold";
constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 320;
// Blocks not drawn in the current frame are let go beyond this: a few screens of text.
constexpr std::size_t kBudgetBytes = 6u << 20;
constexpr std::size_t kBudgetBlocks = 256;
// Blocks not drawn for this many frames (two seconds at 60 Hz) are let go within the
// budget too: a closed panel's texts and a counter's old values do not wait for it to fill.
constexpr std::uint64_t kIdleFrames = 120;
constexpr std::uint64_t kSweepEvery = 30;
constexpr std::size_t kMeasureCacheLimit = 4096;
// Light hinting fits the glyphs vertically only: the outline stroke stays whole at sharp corners.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;

const char* FreeTypeReason(FT_Error error) {
    // Debian's FreeType is built without FT_Error_String's table; fterrors.h makes one.
#undef FTERRORS_H_
#define FT_ERROR_START_LIST switch (error) {
#define FT_ERRORDEF(e, v, s) \
    case v:                  \
        return s;
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    return "unknown error";
}

std::string Reason(FT_Error error) {
    return std::string(FreeTypeReason(error)) + ", FreeType error " + std::to_string(error);
}

// 26.6 fixed point to whole pixels.
int Floor26(FT_Pos v) {
    return static_cast<int>(v >> 6);
}
int Ceil26(FT_Pos v) {
    return static_cast<int>((v + 63) >> 6);
}
int Round26(FT_Pos v) {
    return static_cast<int>((v + 32) >> 6);
}

// The code point at `i` of UTF-8 text, `i` moved past it. A byte that cannot start a character,
// or a character cut short, gives U+FFFD once for the bytes it took.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    unsigned char lead = byte(i++);
    if (lead < 0x80)
        return lead;
    int more = 0;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        more = 1, cp = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        more = 2, cp = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        more = 3, cp = lead & 0x07;
    else
        return 0xFFFD;
    for (int k = 0; k < more; ++k) {
        // The second byte also rules out overlong forms, surrogates and code points past U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        if (k == 0) {
            low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        }
        if (i >= text.size() || byte(i) < low || byte(i) > high)
            return 0xFFFD;
        cp = cp << 6 | (byte(i++) & 0x3F);
    }
    return cp;
}

// An empty text gives one empty line, and a trailing newline adds one, so blank lines keep their
// height. A carriage return before the newline is dropped.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

// A face at one pixel size at a time, with the metrics that size gives.
struct FontFace {
    std::string path;
    FT_Face face = nullptr;
    bool kerning = false;
    int pixelSize = 0;
    int ascent = 0;    // baseline below the line's top
    int height = 0;    // ascender to descender
    int lineSkip = 0;  // baseline to baseline
    bool warned = false;

    ~FontFace() {
        if (face != nullptr)
            FT_Done_Face(face);
    }
    FT_Error SetSize(int pixels) {
        if (pixels == pixelSize)
            return 0;
        if (FT_Error error = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)))
            return error;
        pixelSize = pixels;
        FT_Fixed scale = face->size->metrics.y_scale;
        ascent = Ceil26(FT_MulFix(face->ascender, scale));
        height = Ceil26(FT_MulFix(face->ascender - face->descender, scale));
        lineSkip = Ceil26(FT_MulFix(face->height, scale));
        return 0;
    }
    /// Loads a glyph hinted; a glyph that will not load is warned about once and left out.
    bool Load(FT_UInt glyph) {
        FT_Error error = FT_Load_Glyph(face, glyph, kLoadFlags);
        if (error != 0 && !warned) {
            warned = true;
            Log::Warning("Font glyph could not be read: " + path + ", glyph " + std::to_string(glyph) + " (" +
                         Reason(error) + ")");
        }
        return error == 0;
    }
};

namespace {

// Where a line's ink reaches beyond its box, in pixels: left of its start, above the ascender and
// below the descender (a ring over a capital, a descender longer than the font's).
struct Overhang {
    int before = 0, above = 0, below = 0;
};

// A line's glyphs laid out at the face's size: `place(glyph, penPixels)` for each (the glyph
// loaded in the face's slot), pens from the line's start, advances unhinted as the font gives
// them and kerned where it has a kerning table. Returns the line's width in pixels (its advance or
// its ink, whichever reaches further).
template <class Place>
int LayOut(FontFace& font, std::string_view line, Overhang* overhang, Place place) {
    FT_Pos pen = 0, left = 0, right = 0, top = 0, bottom = 0;
    FT_UInt previous = 0;
    for (std::size_t i = 0; i < line.size();) {
        FT_UInt glyph = FT_Get_Char_Index(font.face, NextCodePoint(line, i));  // 0: .notdef
        if (font.kerning && previous != 0 && glyph != 0) {
            FT_Vector kern{};
            if (FT_Get_Kerning(font.face, previous, glyph, FT_KERNING_UNFITTED, &kern) == 0)
                pen += kern.x;
        }
        previous = glyph;
        if (!font.Load(glyph))
            continue;
        const FT_GlyphSlot slot = font.face->glyph;
        const FT_Pos at = static_cast<FT_Pos>(Round26(pen)) * 64;
        const FT_Pos advance = (slot->linearHoriAdvance + 512) >> 10;  // 16.16 to 26.6
        if (slot->metrics.width > 0) {
            left = std::min(left, (at + slot->metrics.horiBearingX) & ~FT_Pos(63));
            const FT_Pos inkRight = at + slot->metrics.horiBearingX + slot->metrics.width;
            right = std::max(right, (inkRight + 63) & ~FT_Pos(63));
            top = std::max(top, slot->metrics.horiBearingY);
            bottom = std::min(bottom, slot->metrics.horiBearingY - slot->metrics.height);
        }
        right = std::max(right, (pen + advance) & ~FT_Pos(63));
        place(slot, Floor26(at));
        pen += advance;
    }
    if (overhang != nullptr) {
        overhang->before = Floor26(-left);
        overhang->above = std::max(0, Ceil26(top) - font.ascent);
        overhang->below = std::max(0, Ceil26(-bottom) - (font.height - font.ascent));
    }
    return Floor26(right - left);
}

int Width(FontFace& font, std::string_view line) {
    return line.empty() ? 0 : LayOut(font, line, nullptr, [](FT_GlyphSlot, int) {});
}

// Breaks each line at spaces so that it fits `width` pixels; a word wider than that stays whole.
std::vector<std::string> Wrapped(FontFace& font, const std::vector<std::string>& lines, int width) {
    if (width <= 0)
        return lines;
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line.empty() || Width(font, line) <= width) {
            out.push_back(line);
            continue;
        }
        std::string current;
        std::size_t start = 0;
        while (start <= line.size()) {
            std::size_t space = line.find(' ', start);
            std::string word =
                line.substr(start, space == std::string::npos ? std::string::npos : space - start);
            std::string candidate = current.empty() ? word : current + ' ' + word;
            if (!current.empty() && Width(font, candidate) > width) {
                out.push_back(current);
                current = word;
            } else {
                current = candidate;
            }
            if (space == std::string::npos)
                break;
            start = space + 1;
        }
        out.push_back(current);
    }
    return out;
}

// Rounds the pixel size to a few steps per octave, so a text scaled by a tween does not make a
// new texture every frame.
int QuantisedPixelSize(float desired) {
    // Small sizes go to the nearest whole pixel, since a coarser step would be a visible jump
    // there.
    if (desired <= 20.0f)
        return static_cast<int>(std::lround(desired));
    // Steps grow with the size: 31 becomes 32 in steps of 2, 50 becomes 52 in steps of 4, and 130
    // becomes 128 in steps of 8. Anything beyond 320 is capped.
    int step = desired <= 48.0f ? 2 : desired <= 128.0f ? 4 : 8;
    int size = static_cast<int>(std::lround(desired / static_cast<float>(step))) * step;
    return std::min(size, kMaxPixelSize);
}

// Numbers appended to a cache key in place: the key string keeps its memory between frames.
template <class Number>
void Append(std::string& key, Number value) {
    if constexpr (std::is_floating_point_v<Number>) {
        key += ShortestText(value);  // the browser's library has no floating-point to_chars
    } else {
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
        key.append(buffer, result.ptr);
    }
}

// Packs red into the top byte and alpha into the lowest, after clamping: (1, 0.5, 0, 1) becomes
// 0xFF8000FF. It makes colours comparable as part of a cache key.
std::uint32_t Pack(Color c) {
    auto channel = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | channel(c.a);
}

// Gives 0 for left, 1 for centre and 2 for right. The vertical part is ignored, as it does not
// change the texture.
int HorizontalOf(Text::Alignment a) {
    switch (a) {
        case Text::Alignment::UpperLeft:
        case Text::Alignment::MiddleLeft:
        case Text::Alignment::LowerLeft:
            return 0;
        case Text::Alignment::UpperRight:
        case Text::Alignment::MiddleRight:
        case Text::Alignment::LowerRight:
            return 2;
        default:
            return 1;
    }
}

// A line's glyph coverage (8 bits a pixel) to be laid "over" the block in one colour.
struct Layer {
    std::unique_ptr<unsigned char[]> coverage;
    int width = 0, height = 0;
    int x = 0, y = 0;
    Color color;
};

// Adds a rendered glyph's coverage to a layer at (x, y) from its top-left; where glyphs overlap
// the stronger coverage stays.
void Stamp(Layer& layer, const FT_Bitmap& bitmap, int x, int y) {
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr)
        return;
    const int rows = static_cast<int>(bitmap.rows), columns = static_cast<int>(bitmap.width);
    for (int r = std::max(0, -y); r < rows && y + r < layer.height; ++r) {
        const unsigned char* from = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
        unsigned char* to =
            &layer.coverage[static_cast<std::size_t>(y + r) * static_cast<std::size_t>(layer.width)];
        for (int c = std::max(0, -x); c < columns && x + c < layer.width; ++c)
            to[x + c] = std::max(to[x + c], from[c]);
    }
}

// Premultiplied "over" of every layer, in order, on one row of the block: the block is composed a
// row at a time, so a large text costs one row of floats, not four floats a pixel.
void CompositeRow(std::vector<float>& row, int width, int y, const std::vector<Layer>& layers) {
    for (const Layer& layer : layers) {
        if (layer.coverage == nullptr)
            continue;
        int ly = y - layer.y;
        if (ly < 0 || ly >= layer.height)
            continue;
        const unsigned char* pixels =
            &layer.coverage[static_cast<std::size_t>(ly) * static_cast<std::size_t>(layer.width)];
        for (int x = 0; x < layer.width; ++x) {
            int cx = layer.x + x;
            if (cx < 0 || cx >= width)
                continue;
            float coverage = static_cast<float>(pixels[x]) / 255.0f * layer.color.a;
            if (coverage <= 0)
                continue;
            float* px = &row[static_cast<std::size_t>(cx) * 4];
            float keep = 1.0f - coverage;
            px[0] = layer.color.r * coverage + px[0] * keep;
            px[1] = layer.color.g * coverage + px[1] * keep;
            px[2] = layer.color.b * coverage + px[2] * keep;
            px[3] = coverage + px[3] * keep;
        }
    }
}

}  // namespace

TextRenderer::TextRenderer() = default;

TextRenderer::~TextRenderer() {
    FrameDigest::resourceChanges()++;
    for (auto& [key, entry] : blocks_) glDeleteTextures(1, &entry.block.texture);
    // Faces and the stroker belong to the library: they go first.
    fonts_.clear();
    defaultFont_.reset();
    if (stroker_ != nullptr)
        FT_Stroker_Done(stroker_);
    if (library_ != nullptr)
        FT_Done_FreeType(library_);
}

bool TextRenderer::Open(std::string* error) {
    if (library_ == nullptr) {
        FT_Library library = nullptr;
        FT_Error failed = FT_Init_FreeType(&library);
        FT_Stroker stroker = nullptr;
        if (failed == 0)
            failed = FT_Stroker_New(library, &stroker);
        if (failed != 0) {
            if (library != nullptr)
                FT_Done_FreeType(library);
            if (error != nullptr)
                *error = "FreeType could not start (" + Reason(failed) + ")";
            return false;
        }
        library_ = library;
        stroker_ = stroker;
    }
    return true;
}

std::unique_ptr<FontFace> TextRenderer::OpenFont(const std::string& name) const {
    const std::filesystem::path file = Resources::root() / "fonts" / (name + ".ttf");
    const std::string path = file.string();
    std::error_code ec;
    if (library_ == nullptr || !std::filesystem::is_regular_file(file, ec)) {
        Log::Warning("Font not found: " + path);
        return nullptr;
    }
    auto font = std::make_unique<FontFace>();
    font->path = path;
    FT_Error error = FT_New_Face(library_, path.c_str(), 0, &font->face);
    if (error == 0 && !FT_IS_SCALABLE(font->face))
        error = FT_Err_Invalid_File_Format;
    // A file cut short can open and fail at its glyphs: one is drawn now, to say so at once.
    if (error == 0)
        error = font->SetSize(32);
    if (error == 0)
        error = FT_Load_Glyph(font->face, FT_Get_Char_Index(font->face, 'A'), kLoadFlags);
    if (error == 0)
        error = FT_Render_Glyph(font->face->glyph, FT_RENDER_MODE_LIGHT);
    if (error != 0) {
        Log::Warning("Font could not be read: " + path + " (" + Reason(error) + ")");
        return nullptr;
    }
    font->kerning = FT_HAS_KERNING(font->face);
    return font;
}

FontFace* TextRenderer::FontFor(const std::string& name) {
    // Opened on first use, from the assets folder in force then (the game sets it after the
    // window opens).
    if (!defaultTried_) {
        defaultTried_ = true;
        defaultFont_ = OpenFont(kDefaultFont);
    }
    if (name.empty() || name == kDefaultFont)
        return defaultFont_.get();
    auto it = fonts_.find(name);
    if (it == fonts_.end())
        it = fonts_.emplace(name, OpenFont(name)).first;
    return it->second != nullptr ? it->second.get() : defaultFont_.get();
}

Vector2 TextRenderer::Measure(const Text& text, int fontSize) {
    FontFace* font = FontFor(text.font);
    if (font == nullptr || fontSize <= 0 || font->SetSize(fontSize) != 0) {
        // Without a font, the headless estimate: half an em per character.
        std::size_t widest = 0;
        std::vector<std::string> lines = Lines(text.text);
        for (const std::string& line : lines) widest = std::max(widest, line.size());
        float em = static_cast<float>(std::max(fontSize, 0));
        return {0.5f * em * static_cast<float>(widest),
                text.lineSpacing * em * static_cast<float>(lines.size())};
    }
    std::string& key = measureKey_;
    key.assign(text.font);
    key += '\x1f';
    Append(key, fontSize);
    key += '\x1f';
    Append(key, text.lineSpacing);
    key += '\x1f';
    key += text.text;
    if (auto it = measures_.find(key); it != measures_.end())
        return it->second;
    std::vector<std::string> lines = Lines(text.text);
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, Width(*font, line));
    float lineHeight = static_cast<float>(font->lineSkip) * text.lineSpacing;
    Vector2 extent{static_cast<float>(widest), lineHeight * static_cast<float>(lines.size())};
    if (measures_.size() >= kMeasureCacheLimit)
        measures_.clear();
    measures_.emplace(key, extent);
    return extent;
}

/// Where each line of a block goes, found before any glyph is drawn.
struct TextRenderer::Layout {
    struct Line {
        int width = 0;
        Overhang overhang;
        int firstRow = 0;  // where its layers begin, no later than any line after it
    };
    std::vector<std::string> lines;
    std::vector<Line> laidOut;
    int widest = 0;
    int lineHeight = 0;
    int glyphHeight = 0;
    /// The outline's stroke in pixels (0 without one).
    int outline = 0;
    /// 0 left, 1 centre, 2 right.
    int horizontal = 0;
    /// The raster's size, the outline included.
    int width = 0, height = 0;
};

TextRenderer::Block TextRenderer::Rasterise(FontFace& font, const Text& text, int pixelSize,
                                            float pixelsPerUnit, int wrapPixels) {
    Block block;
    block.pixelsPerUnit = pixelsPerUnit;
    int outline = 0;
    if (text.outlineEnabled && text.outlineWidth > 0)
        outline = std::max(1, static_cast<int>(std::lround(text.outlineWidth * pixelsPerUnit)));
    block.outlinePixels = outline;
    if (font.SetSize(pixelSize) != 0)
        return block;
    Layout layout;
    if (!LayOutLines(font, text, outline, wrapPixels, &layout))
        return block;
    std::unique_ptr<unsigned char[]> pixels = Compose(font, text, layout);
    block.widthPixels = layout.width;
    block.heightPixels = layout.height;
    if (CropToInk(pixels.get(), &block))
        Upload(pixels.get(), &block);
    return block;
}

bool TextRenderer::LayOutLines(FontFace& font, const Text& text, int outline, int wrapPixels,
                               Layout* layout) {
    layout->outline = outline;
    layout->lines = Wrapped(font, Lines(text.text), wrapPixels);
    const std::vector<std::string>& lines = layout->lines;
    std::vector<Layout::Line>& laidOut = layout->laidOut;
    laidOut.resize(lines.size());
    int widest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        laidOut[i].width = LayOut(font, lines[i], &laidOut[i].overhang, [](FT_GlyphSlot, int) {});
        widest = std::max(widest, laidOut[i].width);
    }
    if (widest == 0)
        return false;
    const int lineHeight = std::max(1, static_cast<int>(std::lround(font.lineSkip * text.lineSpacing)));
    const int glyphHeight = font.height;
    const int n = static_cast<int>(lines.size());
    for (int i = n - 1; i >= 0; --i) {
        Layout::Line& line = laidOut[static_cast<std::size_t>(i)];
        line.firstRow = i * lineHeight - line.overhang.above;
        if (i + 1 < n)
            line.firstRow = std::min(line.firstRow, laidOut[static_cast<std::size_t>(i) + 1].firstRow);
    }
    layout->widest = widest;
    layout->lineHeight = lineHeight;
    layout->glyphHeight = glyphHeight;
    layout->width = widest + 2 * outline;
    layout->height = (n - 1) * lineHeight + std::max(glyphHeight, lineHeight) + 2 * outline;
    layout->horizontal = HorizontalOf(text.alignment);
    return true;
}

std::unique_ptr<unsigned char[]> TextRenderer::Compose(FontFace& font, const Text& text,
                                                       const Layout& layout) {
    const int outline = layout.outline, width = layout.width, height = layout.height;
    const int lineHeight = layout.lineHeight, glyphHeight = layout.glyphHeight, widest = layout.widest;
    const int n = static_cast<int>(layout.lines.size());
    if (outline > 0) {
        FT_Stroker_Set(stroker_, static_cast<FT_Fixed>(outline) * 64, FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
    }

    // A line's layers are drawn when the rows reach its top and freed after its last row, so no
    // more than the lines under the current row are held (1 byte a pixel each, not the block's 4).
    std::vector<Layer> layers;
    auto drawLine = [&](int i) {
        const Layout::Line& line = layout.laidOut[static_cast<std::size_t>(i)];
        if (line.width == 0)
            return;
        const int x = outline + (layout.horizontal == 0   ? 0
                                 : layout.horizontal == 1 ? (widest - line.width) / 2
                                                          : widest - line.width);
        const int y = outline + i * lineHeight;
        auto make = [](int layerWidth, int layerHeight, int lx, int ly, Color color) {
            Layer layer;
            layer.width = layerWidth, layer.height = layerHeight, layer.x = lx, layer.y = ly;
            layer.color = color;
            layer.coverage.reset(new unsigned char[static_cast<std::size_t>(layerWidth) *
                                                   static_cast<std::size_t>(layerHeight)]());
            return layer;
        };
        // The layers hold the ink beyond the line's box too (the block's edges clip it). The stroked
        // glyphs reach the stroke further on every side: their layer is that much larger, centred
        // on the fill's, and goes under it.
        const int above = line.overhang.above, inkHeight = above + glyphHeight + line.overhang.below;
        Layer stroke;
        if (outline > 0) {
            stroke = make(line.width + 2 * outline, inkHeight + 2 * outline, x - outline, y - above - outline,
                          text.outlineColor);
        }
        Layer fill =
            make(line.width, inkHeight, x, y - above, Color(text.color.r, text.color.g, text.color.b, 1));
        const int originX = line.overhang.before, baseline = above + font.ascent;
        LayOut(font, layout.lines[static_cast<std::size_t>(i)], nullptr, [&](FT_GlyphSlot slot, int pen) {
            if (outline > 0) {
                FT_Glyph glyph = nullptr;
                if (FT_Get_Glyph(slot, &glyph) == 0 && FT_Glyph_Stroke(&glyph, stroker_, 1) == 0 &&
                    FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_LIGHT, nullptr, 1) == 0) {
                    const auto* bitmap = reinterpret_cast<const FT_BitmapGlyphRec*>(glyph);
                    Stamp(stroke, bitmap->bitmap, outline + originX + pen + bitmap->left,
                          outline + baseline - bitmap->top);
                }
                if (glyph != nullptr)
                    FT_Done_Glyph(glyph);
            }
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) == 0)
                Stamp(fill, slot->bitmap, originX + pen + slot->bitmap_left, baseline - slot->bitmap_top);
        });
        if (outline > 0)
            layers.push_back(std::move(stroke));
        layers.push_back(std::move(fill));
    };

    const std::size_t rowFloats = static_cast<std::size_t>(width) * 4;
    std::vector<float> row(rowFloats);
    // The block's pages are touched only as its rows are composed (it is left uninitialised).
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[rowFloats * static_cast<std::size_t>(height)]);
    int nextLine = 0;
    for (int y = 0; y < height; ++y) {
        while (nextLine < n && layout.laidOut[static_cast<std::size_t>(nextLine)].firstRow <= y)
            drawLine(nextLine++);
        std::fill(row.begin(), row.end(), 0.0f);
        CompositeRow(row, width, y, layers);
        unsigned char* out = &bytes[rowFloats * static_cast<std::size_t>(y)];
        for (std::size_t i = 0; i < rowFloats; ++i) {
            out[i] = static_cast<unsigned char>(std::lround(std::clamp(row[i], 0.0f, 1.0f) * 255.0f));
        }
        layers.erase(std::remove_if(layers.begin(), layers.end(),
                                    [y](const Layer& layer) { return layer.y + layer.height <= y + 1; }),
                     layers.end());
    }
    return bytes;
}

bool TextRenderer::CropToInk(unsigned char* bytes, Block* block) {
    const int width = block->widthPixels, height = block->heightPixels;
    // Rows and columns of clear pixels (a line's room for descenders, an outline's unused side)
    // would be shaded for nothing: the texture keeps the ink and a clear pixel around it.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &bytes[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                             static_cast<std::size_t>(x)) *
                                            4];
            if ((p[0] | p[1] | p[2] | p[3]) != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return false;
    block->inkX = std::max(0, left - 1);
    block->inkY = std::max(0, top - 1);
    block->inkWidth = std::min(width, right + 2) - block->inkX;
    block->inkHeight = std::min(height, bottom + 2) - block->inkY;
    if (block->inkWidth != width || block->inkHeight != height) {
        std::size_t row = static_cast<std::size_t>(block->inkWidth) * 4;
        for (int y = 0; y < block->inkHeight; ++y) {
            std::copy_n(&bytes[(static_cast<std::size_t>(block->inkY + y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(block->inkX)) *
                               4],
                        row, &bytes[static_cast<std::size_t>(y) * row]);
        }
    }
    return true;
}

void TextRenderer::Upload(const unsigned char* pixels, Block* block) {
    FrameDigest::resourceChanges()++;
    glGenTextures(1, &block->texture);
    glBindTexture(GL_TEXTURE_2D, block->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    FrameDigest::resourceChanges()++;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, block->inkWidth, block->inkHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

const TextRenderer::Block* TextRenderer::Get(const Text& text, float pixelsPerUnit) {
    FontFace* font = FontFor(text.font);
    if (text.text.empty() || font == nullptr || !(pixelsPerUnit > 0))
        return nullptr;
    int fontSize = text.resolvedFontSize();
    int pixelSize = QuantisedPixelSize(static_cast<float>(fontSize) * pixelsPerUnit);
    if (fontSize <= 0 || pixelSize < kMinPixelSize)
        return nullptr;
    float rasterScale = static_cast<float>(pixelSize) / static_cast<float>(fontSize);
    const RectTransform* rect = text.rectTransform();
    int wrapPixels = rect != nullptr ? static_cast<int>(std::floor(rect->rect().width * rasterScale)) : 0;
    std::string& key = blockKey_;
    key.assign(text.font);
    key += '\x1f';
    Append(key, pixelSize);
    key += ':';
    Append(key, Pack(Color(text.color.r, text.color.g, text.color.b, 1)));
    if (text.outlineEnabled) {
        key += ':';
        Append(key, Pack(text.outlineColor));
        key += ':';
        Append(key, std::lround(text.outlineWidth * rasterScale));
    }
    key += ':';
    Append(key, std::lround(text.lineSpacing * 100));
    key += ':';
    Append(key, HorizontalOf(text.alignment));
    key += ':';
    Append(key, wrapPixels);
    key += '\x1f';
    key += text.text;
    auto it = blocks_.find(key);
    if (it == blocks_.end()) {
        Entry entry;
        entry.block = Rasterise(*font, text, pixelSize, rasterScale, wrapPixels);
        ++rasterised_;
        entry.bytes = static_cast<std::size_t>(entry.block.inkWidth) *
                      static_cast<std::size_t>(entry.block.inkHeight) * 4;
        bytes_ += entry.bytes;
        it = blocks_.emplace(key, entry).first;
    }
    it->second.lastUsed = frame_;
    return it->second.block.texture != 0 ? &it->second.block : nullptr;
}

TextRenderer::Blocks::iterator TextRenderer::Release(Blocks::iterator it) {
    FrameDigest::resourceChanges()++;
    glDeleteTextures(1, &it->second.block.texture);
    bytes_ -= it->second.bytes;
    return blocks_.erase(it);
}

void TextRenderer::EndFrame() {
    if (frame_ % kSweepEvery == 0) {
        for (auto it = blocks_.begin(); it != blocks_.end();) {
            if (it->second.lastUsed + kIdleFrames >= frame_) {
                ++it;
                continue;
            }
            it = Release(it);
        }
    }
    if (bytes_ > kBudgetBytes || blocks_.size() > kBudgetBlocks) {
        std::vector<std::pair<std::uint64_t, const std::string*>> byAge;
        for (const auto& [key, entry] : blocks_) {
            if (entry.lastUsed != frame_)
                byAge.emplace_back(entry.lastUsed, &key);
        }
        std::sort(byAge.begin(), byAge.end());
        std::vector<std::string> evict;
        std::size_t bytes = bytes_, count = blocks_.size();
        for (const auto& [age, key] : byAge) {
            if (bytes <= kBudgetBytes * 3 / 4 && count <= kBudgetBlocks * 3 / 4)
                break;
            const Entry& entry = blocks_.at(*key);
            bytes -= entry.bytes;
            --count;
            evict.push_back(*key);
        }
        for (const std::string& key : evict) Release(blocks_.find(key));
    }
    ++frame_;
}

}  // namespace engine::sdl
