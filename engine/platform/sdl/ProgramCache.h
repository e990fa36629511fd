// Linked shader programs kept as the driver's own binaries between runs. With Mesa's software
// rasteriser a program loaded from its binary never starts the GLSL compiler, whose state (its
// built-in function library among it) stays in memory for the rest of the run: about 7 MB.
// The browser has no program binaries; there every program is compiled.
#pragma once

#include <filesystem>
#include <string>

namespace engine::sdl {

class ProgramCache {
public:
    /// No folder: nothing is kept and every program is compiled.
    ProgramCache() = default;
    explicit ProgramCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    /// The user's cache folder for this program ($XDG_CACHE_HOME or ~/.cache), if there is one.
    static std::filesystem::path DefaultFolder();

    /// Loads the binary kept for `name` into `program` if it was made from these sources by this
    /// driver; false (and `program` left to be compiled) when there is none, it is damaged, stale,
    /// or the driver refuses it.
    bool Load(const std::string& name, const std::string& sources, unsigned program) const;
    /// Tells the driver, before linking, that `program`'s binary will be asked for.
    void AskToKeep(unsigned program) const;
    /// Keeps a linked program's binary for `name`, replacing what was kept; failures are silent
    /// (the next run compiles again).
    void Store(const std::string& name, const std::string& sources, unsigned program) const;
    bool enabled() const { return !folder_.empty(); }

private:
    std::filesystem::path FileFor(const std::string& name) const;

    std::filesystem::path folder_;
};

}  // namespace engine::sdl
