// A sound by resource name ("sounds/tap_1" is assets/sounds/tap_1.wav or .ogg), with its length.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct AudioClip {
    std::string name;
    /// 0 when unknown (the file is missing or not a WAV file).
    float lengthSeconds = 0;

    bool empty() const { return name.empty(); }

    /// The clip of that name, its length read from the file when it is a WAV file. A missing file
    /// still gives a clip of that name: headless runs need no sound files.
    static AudioClip Load(std::string name);
    /// The file behind a clip name under the assets folder (.wav, .ogg, then .mp3), if any.
    static std::optional<std::filesystem::path> FindFile(std::string_view name);
};

}  // namespace engine
