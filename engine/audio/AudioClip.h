// A sound by resource name ("sounds/tap_1" is assets/sounds/tap_1.ogg or .wav), with its length.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct AudioClip {
    std::string name;
    /// 0 when unknown (the file is missing or unreadable).
    float lengthSeconds = 0;

    bool empty() const { return name.empty(); }

    /// The clip of that name, its length read from its file. A missing file
    /// still gives a clip of that name: headless runs need no sound files.
    static AudioClip Load(std::string name);
    /// The file behind a clip name under the assets folder (.ogg, then .wav), if any.
    static std::optional<std::filesystem::path> FindFile(std::string_view name);
};

}  // namespace engine
