// Clip lookup under the assets folder and the length of its WAV or Ogg Vorbis file.
#include "engine/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/audio/OggVorbis.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

// Built from shifts, so the result does not depend on the host's byte order: 10 27 00 00 (hex) is
// 16 + 39 * 256 = 10000. The casts come before the shifts to keep a high top byte out of the sign
// bit of an int.
std::uint32_t Little32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Seconds of a RIFF/WAVE file from its fmt byte rate and data size; 0 when it cannot tell.
float WavLength(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 12> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size()))
        return 0;
    if (std::memcmp(header.data(), "RIFF", 4) != 0 || std::memcmp(header.data() + 8, "WAVE", 4) != 0)
        return 0;
    // Stays 0 until a fmt chunk is met, so a data chunk that comes first gives length 0.
    std::uint32_t byteRate = 0;
    std::array<unsigned char, 8> chunk{};
    while (in.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) {
        std::uint32_t size = Little32(chunk.data() + 4);
        if (std::memcmp(chunk.data(), "fmt ", 4) == 0 && size >= 16) {
            std::array<unsigned char, 16> fmt{};
            if (!in.read(reinterpret_cast<char*>(fmt.data()), fmt.size()))
                return 0;
            byteRate = Little32(fmt.data() + 8);
            // Skips the rest of a longer fmt chunk, plus the pad byte that RIFF puts after an odd
            // size: 18 skips 2 more bytes, 17 skips 1 + 1.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
            // The samples themselves are not read: 176400 bytes at 88200 bytes a second are 2
            // seconds.
            return byteRate > 0 ? static_cast<float>(size) / static_cast<float>(byteRate) : 0.0f;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    return 0;
}

}  // namespace

std::optional<std::filesystem::path> AudioClip::FindFile(std::string_view name) {
    // With both files present the .ogg wins.
    for (const char* extension : {".ogg", ".wav"}) {
        if (Resources::Exists(name, extension))
            return Resources::PathOf(name, extension);
    }
    return std::nullopt;
}

AudioClip AudioClip::Load(std::string name) {
    AudioClip clip{std::move(name), 0};
    // Looks up clip.name because `name` has already been moved from.
    if (auto path = FindFile(clip.name))
        clip.lengthSeconds = path->extension() == ".ogg" ? OggVorbisSeconds(*path) : WavLength(*path);
    return clip;
}

}  // namespace engine
