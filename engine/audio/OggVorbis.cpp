// stb_vorbis compiled once, here, behind the engine's own small interface.
#include "engine/audio/OggVorbis.h"

#include <algorithm>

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

float OggVorbisSeconds(const std::filesystem::path& path) {
    int error = 0;
    stb_vorbis* file = stb_vorbis_open_filename(path.string().c_str(), &error, nullptr);
    if (file == nullptr)
        return 0;
    float seconds = stb_vorbis_stream_length_in_seconds(file);
    stb_vorbis_close(file);
    return seconds > 0 ? seconds : 0;
}

}  // namespace engine
