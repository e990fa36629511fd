// Run-time pictures and their PNG encoding (zlib stored blocks: no compression library needed).
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <string_view>

#include "engine/core/Crc32.h"

namespace engine {

namespace {

// Holds pixels in memory and writes them out as a PNG. EncodeToPNG flattens the rows, ZlibStored
// wraps them in a zlib stream, and Chunk frames each part with its length and checksum. Ids come
// from this shared atomic counter, so textures created on different threads still get distinct
// ones.
std::atomic<std::uint64_t> nextId{1};

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so its start is marked after
    // the length is written.
    std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) blocks.
std::vector<std::uint8_t> ZlibStored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out = {0x78, 0x01};
    std::size_t pos = 0;
    do {
        // A stored block has a 16-bit length, so 70000 bytes become a block of 65535 and a final
        // one of 4465. The loop tests at its end so that empty input still yields one final block.
        std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(n & 0xFF));
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        // The length is followed by its complement, both low byte first, unlike the big-endian
        // checksum at the end of the stream.
        out.push_back(static_cast<std::uint8_t>(~n & 0xFF));
        out.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                   raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 over the uncompressed bytes: a single byte of 1 gives a = 2 and b = 2, stored as
    // 0x00020002.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(out, (b << 16) | a);
    return out;
}

}  // namespace

// The pixel count uses the clamped members, which relies on width_ and height_ being declared
// before pixels_.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)),
      id_(nextId++) {}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
        Color32(color);
    // Reached only by writes inside the picture, so an ignored pixel does not cause another
    // upload.
    ++version_;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {};
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<std::uint8_t> raw;
    // Each row takes one filter byte plus four bytes per pixel, so a 2 by 2 picture needs 18
    // bytes.
    raw.reserve(static_cast<std::size_t>(height_) * (1 + static_cast<std::size_t>(width_) * 4));
    // Row 0 is the bottom of the picture while PNG starts at the top, so the rows are walked
    // backwards.
    for (int y = height_ - 1; y >= 0; --y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width_; ++x) {
            Color32 c = GetPixel32(x, y);
            raw.insert(raw.end(), {c.r, c.g, c.b, c.a});
        }
    }
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBig32(header, static_cast<std::uint32_t>(width_));
    PutBig32(header, static_cast<std::uint32_t>(height_));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", ZlibStored(raw));
    Chunk(png, "IEND", {});
    return png;
}

}  // namespace engine
