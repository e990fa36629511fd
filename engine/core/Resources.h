// Resources loaded by name from the assets folder: the name "X/Y" is the file assets/X/Y.json.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& root();
    /// The file behind a resource name, with `extension` appended (".json" unless given).
    static std::filesystem::path PathOf(std::string_view name, std::string_view extension = ".json");
    static bool Exists(std::string_view name, std::string_view extension = ".json");
};

}  // namespace engine
