// Fuzz target: the readers of the settings asset, the text styles, the item catalog, the game
// settings catalog and the preferences file. Any text gives a value or an error naming the file;
// nothing throws or crashes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "data/GameSettings.h"
#include "data/ItemDatas.h"
#include "data/SettingsData.h"
#include "data/TextSettingsData.h"
#include "framework/Preferences.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto settings = StandardAssets::SettingsData::Parse(text, "SettingsData.json");
    fuzz::Check(settings.error.empty() || settings.error.rfind("SettingsData.json: ", 0) == 0,
                "a settings error that does not name the file: " + settings.error);

    const auto catalog = ItemDatas::Parse(text, "ItemDatas.json");
    fuzz::Check(catalog.catalog.has_value() == catalog.error.empty(),
                "a catalog with an error, or none without");

    // The game settings catalog is read from a file only.
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("shelfcrew-fuzz-settings-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    std::string error;
    const auto game = GameSettings::Load(file, &error);
    fuzz::Check(game.has_value() || error.rfind(file.string() + ": ", 0) == 0,
                "a game settings error that does not name the file: " + error);
    if (game)
        game->Validate();

    const auto styles = StandardAssets::TextSettingsData::Parse(text, "TextSettingsData.json",
                                                                fuzz::SourceDir() / "assets" / "fonts");
    fuzz::Check(styles.error.empty() || styles.error.rfind("TextSettingsData.json: ", 0) == 0,
                "a text styles error that does not name the file: " + styles.error);

    // A damaged preferences file is kept aside beside it: a folder of its own, emptied per input.
    static const std::filesystem::path folder = [] {
        static const std::filesystem::path made =
            std::filesystem::temp_directory_path() /
            ("shelfcrew-fuzz-preferences-" + std::to_string(::getpid()));
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        return made;
    }();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "preferences.json", std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    const auto preferences = StandardAssets::Preferences::Load(folder / "preferences.json");
    fuzz::Check(preferences.warning.empty() || preferences.warning.rfind("SA: preferences file ", 0) == 0,
                "a preferences warning that does not name the file: " + preferences.warning);
    return 0;
}
