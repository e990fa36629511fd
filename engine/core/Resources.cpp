// Resource lookup under the assets folder.
#include "engine/core/Resources.h"

namespace engine {

namespace {
// Resource names are turned into paths under one replaceable root folder, read afresh on each
// lookup, so a new root applies to every later call.
std::filesystem::path& Root() {
    static std::filesystem::path root = "assets";
    return root;
}
}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
    Root() = std::move(root);
}

const std::filesystem::path& Resources::root() {
    return Root();
}

std::filesystem::path Resources::PathOf(std::string_view name, std::string_view extension) {
    return Root() / (std::string(name) + std::string(extension));
}

bool Resources::Exists(std::string_view name, std::string_view extension) {
    std::error_code ec;
    // The error_code overload makes a failed lookup return false instead of throwing; a folder
    // also gives false.
    return std::filesystem::is_regular_file(PathOf(name, extension), ec);
}

}  // namespace engine
