// Fuzz target: the readers of the settings asset, the item catalog and the game settings
// catalog. Any text gives a value or an error naming the file; nothing throws or crashes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string_view>

#include "framework/SettingsData.h"
#include "level/ItemDatas.h"
#include "presentation/GameSettings.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto settings = StandardAssets::SettingsData::Parse(text, "SettingsData.json");
    fuzz::Check(settings.error.empty() || settings.error.rfind("SettingsData.json: ", 0) == 0,
                "a settings error that does not name the file: " + settings.error);

    const auto catalog = ItemDatas::Parse(text, "ItemDatas.json");
    fuzz::Check(catalog.catalog.has_value() == catalog.error.empty(), "a catalog with an error, or none without");

    // The game settings catalog is read from a file only.
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("shelfcrew-fuzz-settings-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    std::string error;
    const auto game = GameSettings::Load(file, &error);
    fuzz::Check(game.has_value() || error.rfind(file.string() + ": ", 0) == 0,
                "a game settings error that does not name the file: " + error);
    if (game) game->Validate();
    return 0;
}
