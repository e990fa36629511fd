// Font loading, measuring, rasterising text blocks with outline, and the block cache.
#include "engine/platform/sdl/TextRenderer.h"

#include "engine/platform/sdl/FrameDigest.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include "engine/platform/sdl/Gl.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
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

// Breaks each line at spaces so that it fits `width` pixels; a word wider than that stays whole.
std::vector<std::string> Wrapped(TTF_Font* font, const std::vector<std::string>& lines, int width) {
    if (width <= 0)
        return lines;
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        int w = 0, h = 0;
        if (line.empty() || (TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0 && w <= width)) {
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
            if (!current.empty() && TTF_SizeUTF8(font, candidate.c_str(), &w, &h) == 0 && w > width) {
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
    if (desired <= 20.0f)
        return static_cast<int>(std::lround(desired));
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

std::uint32_t Pack(Color c) {
    auto channel = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | channel(c.a);
}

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

// A glyph coverage surface (white, alpha = coverage) to be laid "over" the block in one colour.
struct Layer {
    SDL_Surface* argb = nullptr;
    int x = 0, y = 0;
    Color color;
};

// Premultiplied "over" of every layer, in order, on one row of the block: the block is composed a
// row at a time, so a large text costs one row of floats, not four floats a pixel.
void CompositeRow(std::vector<float>& row, int width, int y, const std::vector<Layer>& layers) {
    for (const Layer& layer : layers) {
        if (layer.argb == nullptr)
            continue;
        int ly = y - layer.y;
        if (ly < 0 || ly >= layer.argb->h)
            continue;
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(
            static_cast<const unsigned char*>(layer.argb->pixels) + ly * layer.argb->pitch);
        for (int x = 0; x < layer.argb->w; ++x) {
            int cx = layer.x + x;
            if (cx < 0 || cx >= width)
                continue;
            float coverage = static_cast<float>(pixels[x] >> 24) / 255.0f * layer.color.a;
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

TextRenderer::~TextRenderer() {
    FrameDigest::resourceChanges()++;
    for (auto& [key, entry] : blocks_) glDeleteTextures(1, &entry.block.texture);
    for (auto& [name, font] : fonts_) {
        if (font != nullptr)
            TTF_CloseFont(font);
    }
    if (defaultFont_ != nullptr)
        TTF_CloseFont(defaultFont_);
    if (ttfStarted_)
        TTF_Quit();
}

bool TextRenderer::Open(std::string* error) {
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            if (error != nullptr)
                *error = std::string("SDL_ttf: ") + TTF_GetError();
            return false;
        }
        ttfStarted_ = true;
    }
    return true;
}

TTF_Font* TextRenderer::OpenFont(const std::string& name) {
    std::string path = (Resources::root() / "fonts" / (name + ".ttf")).string();
    TTF_Font* font = TTF_OpenFont(path.c_str(), 32);
    if (font == nullptr) {
        Log::Warning("Font not found: " + path);
        return nullptr;
    }
    // Light hinting keeps the outline stroke whole at sharp corners.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return font;
}

TTF_Font* TextRenderer::FontFor(const std::string& name) {
    // Opened on first use, from the assets folder in force then (the game sets it after the
    // window opens).
    if (!defaultTried_) {
        defaultTried_ = true;
        defaultFont_ = OpenFont(kDefaultFont);
    }
    if (name.empty() || name == kDefaultFont)
        return defaultFont_;
    auto it = fonts_.find(name);
    if (it == fonts_.end())
        it = fonts_.emplace(name, OpenFont(name)).first;
    return it->second != nullptr ? it->second : defaultFont_;
}

Vector2 TextRenderer::Measure(const Text& text, int fontSize) {
    TTF_Font* font = FontFor(text.font);
    if (font == nullptr || fontSize <= 0) {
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
    TTF_SetFontOutline(font, 0);
    TTF_SetFontSize(font, fontSize);
    std::vector<std::string> lines = Lines(text.text);
    int widest = 0;
    for (const std::string& line : lines) {
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0)
            widest = std::max(widest, w);
    }
    float lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * text.lineSpacing;
    Vector2 extent{static_cast<float>(widest), lineHeight * static_cast<float>(lines.size())};
    if (measures_.size() >= kMeasureCacheLimit)
        measures_.clear();
    measures_.emplace(key, extent);
    return extent;
}

TextRenderer::Block TextRenderer::Rasterise(TTF_Font* font, const Text& text, int pixelSize,
                                            float pixelsPerUnit, int wrapPixels) {
    Block block;
    block.pixelsPerUnit = pixelsPerUnit;
    int outline = 0;
    if (text.outlineEnabled && text.outlineWidth > 0)
        outline = std::max(1, static_cast<int>(std::lround(text.outlineWidth * pixelsPerUnit)));
    block.outlinePixels = outline;

    TTF_SetFontSize(font, pixelSize);
    TTF_SetFontOutline(font, 0);
    std::vector<std::string> lines = Wrapped(font, Lines(text.text), wrapPixels);
    const SDL_Color white{255, 255, 255, 255};
    struct Line {
        SDL_Surface* fill = nullptr;
        SDL_Surface* stroke = nullptr;
        int width = 0;
    };
    std::vector<Line> rendered(lines.size());
    int widest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        rendered[i].fill = TTF_RenderUTF8_Blended(font, lines[i].c_str(), white);
        if (rendered[i].fill != nullptr)
            rendered[i].width = rendered[i].fill->w;
        widest = std::max(widest, rendered[i].width);
    }
    int lineHeight = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * text.lineSpacing)));
    int glyphHeight = TTF_FontHeight(font);
    if (outline > 0) {
        TTF_SetFontOutline(font, outline);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!lines[i].empty())
                rendered[i].stroke = TTF_RenderUTF8_Blended(font, lines[i].c_str(), white);
        }
        TTF_SetFontOutline(font, 0);
    }
    if (widest == 0) {
        for (Line& line : rendered) SDL_FreeSurface(line.fill), SDL_FreeSurface(line.stroke);
        return block;
    }

    int n = static_cast<int>(lines.size());
    int width = widest + 2 * outline;
    int height = (n - 1) * lineHeight + std::max(glyphHeight, lineHeight) + 2 * outline;
    int horizontal = HorizontalOf(text.alignment);
    std::vector<Layer> layers;
    // Takes the surface over (SDL_ttf's blended glyphs come as ARGB already).
    auto add = [&layers](SDL_Surface*& glyphs, int x, int y, Color color) {
        SDL_Surface* argb = glyphs;
        if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) {
            argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(glyphs);
        }
        glyphs = nullptr;
        if (argb != nullptr) {
            SDL_LockSurface(argb);
            layers.push_back({argb, x, y, color});
        }
    };
    for (int i = 0; i < n; ++i) {
        Line& line = rendered[static_cast<std::size_t>(i)];
        if (line.fill == nullptr)
            continue;
        int x = outline + (horizontal == 0   ? 0
                           : horizontal == 1 ? (widest - line.width) / 2
                                             : widest - line.width);
        int y = outline + i * lineHeight;
        if (line.stroke != nullptr) {
            // The stroked glyphs are larger by the stroke on every side; centre them on the fill.
            int sx = x - (line.stroke->w - line.fill->w) / 2;
            int sy = y - (line.stroke->h - line.fill->h) / 2;
            add(line.stroke, sx, sy, text.outlineColor);
        }
        add(line.fill, x, y, Color(text.color.r, text.color.g, text.color.b, 1));
    }
    for (Line& line : rendered) SDL_FreeSurface(line.fill), SDL_FreeSurface(line.stroke);

    // The glyph surfaces and the block are not held whole at once (a large text at 1080x1920 held
    // several MB of both): the block's pages are touched only as its rows are composed (it is left
    // uninitialised, not zeroed), and a line's surfaces are freed once its last row is composed.
    auto release = [](Layer& layer) {
        if (layer.argb == nullptr)
            return;
        SDL_UnlockSurface(layer.argb);
        SDL_FreeSurface(layer.argb);
        layer.argb = nullptr;
    };
    const std::size_t rowFloats = static_cast<std::size_t>(width) * 4;
    std::vector<float> row(rowFloats);
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[rowFloats * static_cast<std::size_t>(height)]);
    for (int y = 0; y < height; ++y) {
        std::fill(row.begin(), row.end(), 0.0f);
        CompositeRow(row, width, y, layers);
        unsigned char* out = &bytes[rowFloats * static_cast<std::size_t>(y)];
        for (std::size_t i = 0; i < rowFloats; ++i) {
            out[i] = static_cast<unsigned char>(std::lround(std::clamp(row[i], 0.0f, 1.0f) * 255.0f));
        }
        for (Layer& layer : layers) {
            if (layer.argb != nullptr && layer.y + layer.argb->h <= y + 1)
                release(layer);
        }
    }
    for (Layer& layer : layers) release(layer);
    // Rows and columns of clear pixels (a line's room for descenders, an outline's unused side)
    // would be shaded for nothing: the texture keeps the ink and a clear pixel around it.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &bytes[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                              static_cast<std::size_t>(x)) * 4];
            if ((p[0] | p[1] | p[2] | p[3]) != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    block.widthPixels = width;
    block.heightPixels = height;
    if (right < 0)
        return block;
    block.inkX = std::max(0, left - 1);
    block.inkY = std::max(0, top - 1);
    block.inkWidth = std::min(width, right + 2) - block.inkX;
    block.inkHeight = std::min(height, bottom + 2) - block.inkY;
    if (block.inkWidth != width || block.inkHeight != height) {
        std::size_t row = static_cast<std::size_t>(block.inkWidth) * 4;
        for (int y = 0; y < block.inkHeight; ++y) {
            std::copy_n(&bytes[(static_cast<std::size_t>(block.inkY + y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(block.inkX)) * 4],
                        row, &bytes[static_cast<std::size_t>(y) * row]);
        }
    }
    FrameDigest::resourceChanges()++;
    glGenTextures(1, &block.texture);
    glBindTexture(GL_TEXTURE_2D, block.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    FrameDigest::resourceChanges()++;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, block.inkWidth, block.inkHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bytes.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return block;
}

const TextRenderer::Block* TextRenderer::Get(const Text& text, float pixelsPerUnit) {
    TTF_Font* font = FontFor(text.font);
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
        entry.block = Rasterise(font, text, pixelSize, rasterScale, wrapPixels);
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
