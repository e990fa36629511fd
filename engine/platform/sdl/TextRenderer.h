// UI text through FreeType: real font metrics for Text's measure, and text blocks (all lines, the
// outline stroked under the fill) rasterised at the size they appear on screen, cached as
// textures keyed by text, size and colours and evicted when unused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/math/Vector2.h"

struct FT_LibraryRec_;
struct FT_StrokerRec_;

namespace engine {
class Text;
}

namespace engine::sdl {

struct FontFace;  // a FreeType face (TextRenderer.cpp)

class TextRenderer {
public:
    /// A rasterised text: the texture holds premultiplied colour.
    struct Block {
        unsigned texture = 0;
        /// The laid-out raster, which the text's alignment places.
        int widthPixels = 0;
        int heightPixels = 0;
        /// What the texture holds of it: the pixels with ink and one clear pixel around them
        /// (bilinear sampling reads no further), from the raster's top-left corner.
        int inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;
        /// Pixels of the texture per local unit of the text's rect.
        float pixelsPerUnit = 1;
        /// The outline's stroke in pixels, around the glyph box on every side.
        int outlinePixels = 0;
    };

    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// Starts FreeType; false with a message. Fonts are opened at first use from
    /// Resources::root()/fonts ("DejaVuSans-Bold" unless a text names another).
    bool Open(std::string* error);
    /// The extent of the text at `fontSize` in canvas units (Text::MeasureFunction).
    Vector2 Measure(const Text& text, int fontSize);
    /// The text as it appears at `pixelsPerUnit` screen pixels per local unit; null for empty
    /// or unreadably small text. Valid until the next EndFrame().
    const Block* Get(const Text& text, float pixelsPerUnit);
    /// Evicts blocks beyond the cache budget that this frame did not use.
    void EndFrame();

    std::size_t cachedBlocks() const { return blocks_.size(); }
    std::size_t cachedBytes() const { return bytes_; }
    /// Blocks rasterised since the renderer started.
    std::uint64_t rasterised() const { return rasterised_; }

private:
    struct Entry {
        Block block;
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
    };
    using Blocks = std::unordered_map<std::string, Entry>;

    FontFace* FontFor(const std::string& name);
    /// Null (with a warning naming the file) when the file is missing or FreeType cannot read it.
    std::unique_ptr<FontFace> OpenFont(const std::string& name) const;
    struct Layout;
    /// Lays the text out, composes it and uploads it. `wrapPixels` > 0 breaks lines at spaces to
    /// stay within that width.
    Block Rasterise(FontFace& font, const Text& text, int pixelSize, float pixelsPerUnit, int wrapPixels);
    /// Breaks and measures the lines at the face's current size and places them in the raster
    /// (`outline` pixels of stroke around); false when nothing would be drawn.
    static bool LayOutLines(FontFace& font, const Text& text, int outline, int wrapPixels, Layout* layout);
    /// The raster as premultiplied RGBA bytes: each line's stroke under its fill, lines in order.
    std::unique_ptr<unsigned char[]> Compose(FontFace& font, const Text& text, const Layout& layout);
    /// Sets the block's ink box and moves those pixels to the front of `bytes`, row after row;
    /// false when the raster holds no ink.
    static bool CropToInk(unsigned char* bytes, Block* block);
    /// Makes the block's texture from its ink box's pixels.
    static void Upload(const unsigned char* pixels, Block* block);
    /// Lets a cached block and its texture go; the next block.
    Blocks::iterator Release(Blocks::iterator it);

    FT_LibraryRec_* library_ = nullptr;
    FT_StrokerRec_* stroker_ = nullptr;
    bool defaultTried_ = false;
    std::unique_ptr<FontFace> defaultFont_;
    std::unordered_map<std::string, std::unique_ptr<FontFace>> fonts_;  // null: missing, the default is used
    Blocks blocks_;
    std::unordered_map<std::string, Vector2> measures_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 1;
    std::string blockKey_, measureKey_;  // scratch, kept for its memory
    std::uint64_t rasterised_ = 0;
};

}  // namespace engine::sdl
