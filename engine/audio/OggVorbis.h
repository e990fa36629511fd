// Ogg Vorbis sound files decoded by stb_vorbis (libstb-dev), the same on the desktop and in the
// browser: the samples as 16-bit integers, or just the length.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct DecodedSound {
    int channels = 0;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;  // interleaved
};

/// The whole file decoded; nothing (with the reason in `error`) when it is missing or not Ogg Vorbis.
std::optional<DecodedSound> DecodeOggVorbis(const std::filesystem::path& path, std::string* error = nullptr);
/// Seconds of sound in the file from its headers and last page; 0 when it cannot tell.
float OggVorbisSeconds(const std::filesystem::path& path);

}  // namespace engine
