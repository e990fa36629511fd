// stb_vorbis compiled once, here, behind the engine's own small interface.
#include "engine/audio/OggVorbis.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wshadow"
#if defined(__clang__)
#pragma GCC diagnostic ignored "-Wunknown-warning-option"
#endif
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// Files only: no stdio-free build, no pushdata API.
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace engine {

std::optional<DecodedSound> DecodeOggVorbis(const std::filesystem::path& path, std::string* error) {
    int code = 0;
    stb_vorbis* file = stb_vorbis_open_filename(path.string().c_str(), &code, nullptr);
    if (file == nullptr) {
        if (error != nullptr)
            *error = code == VORBIS_file_open_failure ? "cannot open the file" : "not an Ogg Vorbis file";
        return std::nullopt;
    }
    stb_vorbis_info info = stb_vorbis_get_info(file);
    DecodedSound sound;
    sound.channels = info.channels;
    sound.sampleRate = static_cast<int>(info.sample_rate);
    constexpr int kChunkFrames = 4096;
    std::vector<short> chunk(static_cast<std::size_t>(kChunkFrames * std::max(info.channels, 1)));
    for (;;) {
        int frames = stb_vorbis_get_samples_short_interleaved(file, info.channels, chunk.data(),
                                                              static_cast<int>(chunk.size()));
        if (frames <= 0)
            break;
        sound.samples.insert(sound.samples.end(), chunk.begin(), chunk.begin() + frames * info.channels);
    }
    stb_vorbis_close(file);
    if (sound.channels <= 0 || sound.sampleRate <= 0 || sound.samples.empty()) {
        if (error != nullptr)
            *error = "no sound in the file";
        return std::nullopt;
    }
    return sound;
}

namespace {

std::uint32_t Little32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// An Ogg page's header and the start of its body, read at `at` from `file` (unbuffered: a page is
// a few kilobytes, so each read is one call and no buffer is filled past the header); nothing
// when the header or the body does not lie whole inside the file.
struct OggPage {
    long end = 0;  // where the next page starts
    std::uint32_t granuleLow = 0, granuleHigh = 0;
    bool first = false, last = false;
    std::array<unsigned char, 30> head{};  // the first bytes of its body
    std::size_t headSize = 0;
};

std::optional<OggPage> PageAt(std::FILE* file, long at, long fileSize) {
    constexpr long kHeader = 27;
    // The header, its segment table (up to 255 lacing values) and the body's first bytes.
    std::array<unsigned char, kHeader + 255 + 30> bytes{};
    if (at < 0 || fileSize - at < kHeader || std::fseek(file, at, SEEK_SET) != 0)
        return std::nullopt;
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    const unsigned char* p = bytes.data();
    if (got < static_cast<std::size_t>(kHeader) || std::memcmp(p, "OggS", 4) != 0 || p[4] != 0)
        return std::nullopt;
    const std::size_t segments = p[26];
    if (got < kHeader + segments)
        return std::nullopt;
    long bodySize = 0;
    for (std::size_t i = 0; i < segments; ++i) bodySize += p[kHeader + i];
    OggPage page;
    const long body = at + kHeader + static_cast<long>(segments);
    if (bodySize > fileSize - body)
        return std::nullopt;
    page.end = body + bodySize;
    page.first = (p[5] & 2) != 0;
    page.last = (p[5] & 4) != 0;
    page.granuleLow = Little32(p + 6);
    page.granuleHigh = Little32(p + 10);
    page.headSize =
        std::min({page.head.size(), static_cast<std::size_t>(bodySize), got - kHeader - segments});
    std::memcpy(page.head.data(), p + kHeader + segments, page.headSize);
    return page;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

// The length comes from the last page's granule position (samples decoded up to its end) over the
// identification header's rate, as stb_vorbis measures it, without building a decoder: the
// decoder's setup (codebooks, windows) costs a thousand times more than walking the page headers.
float OggVorbisSeconds(const std::filesystem::path& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.string().c_str(), "rb"));
    if (file == nullptr || std::setvbuf(file.get(), nullptr, _IONBF, 0) != 0 ||
        std::fseek(file.get(), 0, SEEK_END) != 0) {
        return 0;
    }
    const long fileSize = std::ftell(file.get());
    // The first page holds the identification header alone: packet type 1, "vorbis", version 0,
    // the channels and the rate.
    std::optional<OggPage> page = PageAt(file.get(), 0, fileSize);
    if (!page || !page->first || page->headSize < page->head.size())
        return 0;
    const unsigned char* id = page->head.data();
    const std::uint32_t rate = Little32(id + 12);
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0 || Little32(id + 7) != 0 || id[11] == 0 ||
        rate == 0 || (id[29] & 1) == 0) {
        return 0;
    }
    // Page by page to the one flagged last, or to the last whole page of a file cut short.
    OggPage lastWhole = *page;
    while (!lastWhole.last) {
        std::optional<OggPage> next = PageAt(file.get(), lastWhole.end, fileSize);
        if (!next)
            break;
        lastWhole = *next;
    }
    if (lastWhole.granuleLow == 0xffffffffu && lastWhole.granuleHigh == 0xffffffffu)
        return 0;
    const std::uint32_t samples = lastWhole.granuleHigh != 0 ? 0xfffffffeu : lastWhole.granuleLow;
    const float seconds = static_cast<float>(samples) / static_cast<float>(rate);
    return seconds > 0 ? seconds : 0;
}

}  // namespace engine
