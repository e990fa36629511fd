// stb_vorbis compiled once, here, behind the engine's own small interface.
#include "engine/audio/OggVorbis.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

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

// The Ogg page starting at `at`, when its header and body lie whole inside `file`.
struct OggPage {
    std::size_t end = 0;  // where the next page starts
    std::uint32_t granuleLow = 0, granuleHigh = 0;
    bool first = false, last = false;
    std::size_t body = 0;  // where its packets' bytes start
};

std::optional<OggPage> PageAt(const std::vector<unsigned char>& file, std::size_t at) {
    constexpr std::size_t kHeader = 27;
    if (file.size() < kHeader || at > file.size() - kHeader)
        return std::nullopt;
    const unsigned char* p = file.data() + at;
    if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0)
        return std::nullopt;
    const std::size_t segments = p[26];
    if (segments > file.size() - at - kHeader)
        return std::nullopt;
    std::size_t bodySize = 0;
    for (std::size_t i = 0; i < segments; ++i) bodySize += p[kHeader + i];
    OggPage page;
    page.body = at + kHeader + segments;
    if (bodySize > file.size() - page.body)
        return std::nullopt;
    page.end = page.body + bodySize;
    page.first = (p[5] & 2) != 0;
    page.last = (p[5] & 4) != 0;
    page.granuleLow = Little32(p + 6);
    page.granuleHigh = Little32(p + 10);
    return page;
}

}  // namespace

// The length comes from the last page's granule position (samples decoded up to its end) over the
// identification header's rate, as stb_vorbis measures it, without building a decoder: the
// decoder's setup (codebooks, windows) costs a thousand times more than walking the page headers.
float OggVorbisSeconds(const std::filesystem::path& path) {
    std::vector<unsigned char> file;
    if (std::FILE* in = std::fopen(path.string().c_str(), "rb")) {
        unsigned char block[16384];
        std::size_t got = 0;
        while ((got = std::fread(block, 1, sizeof block, in)) > 0)
            file.insert(file.end(), block, block + got);
        std::fclose(in);
    }
    // The first page holds the identification header alone: packet type 1, "vorbis", version 0,
    // the channels and the rate.
    std::optional<OggPage> page = PageAt(file, 0);
    constexpr std::size_t kIdentification = 30;
    if (!page || !page->first || page->end - page->body < kIdentification)
        return 0;
    const unsigned char* id = file.data() + page->body;
    const std::uint32_t rate = Little32(id + 12);
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0 || Little32(id + 7) != 0 || id[11] == 0 ||
        rate == 0 || (id[29] & 1) == 0) {
        return 0;
    }
    // Page by page to the one flagged last, or to the last whole page of a file cut short.
    OggPage lastWhole = *page;
    while (!lastWhole.last) {
        std::optional<OggPage> next = PageAt(file, lastWhole.end);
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
