// A picture made at run time: RGBA pixels in memory (row 0 at the bottom), its wrap and filter
// modes, and its PNG encoding. Renderers upload it on first use and again when it changes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace engine {

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear, Trilinear };

class Texture2D {
public:
    /// A transparent black picture; sizes below 1 become 1.
    Texture2D(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;

    /// Out-of-range pixels are ignored; the colour is stored at 8 bits per channel.
    void SetPixel(int x, int y, Color color);
    Color32 GetPixel32(int x, int y) const;
    /// Rows from the bottom, width() pixels each.
    const std::vector<Color32>& pixels() const { return pixels_; }
    /// Counts SetPixel calls: a renderer uploads again when it moved.
    std::uint64_t version() const { return version_; }
    /// Unique for the life of the process: the key renderers cache uploads by.
    std::uint64_t id() const { return id_; }

    /// The picture as a PNG file (8-bit RGBA, rows top to bottom as PNG wants them).
    std::vector<std::uint8_t> EncodeToPNG() const;

private:
    int width_;
    int height_;
    std::vector<Color32> pixels_;
    std::uint64_t version_ = 0;
    std::uint64_t id_;
};

}  // namespace engine
