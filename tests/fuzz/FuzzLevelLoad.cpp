// Fuzz target: the level loader and validator. Any text loads or gives an error naming the file;
// a level that loads is checked without crashing and writes back to text that loads equal.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/LevelLoader.h"
#include "data/LevelValidator.h"
#include "data/LevelWriter.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LevelLoader::Result loaded = LevelLoader::Parse(text, "Level 1.json", fuzz::Catalog());
    if (!loaded.level) {
        fuzz::Check(loaded.error.rfind("Level 1.json: ", 0) == 0,
                    "an error that does not name the file: " + loaded.error);
        return 0;
    }
    ValidateLevel(*loaded.level);
    const LevelLoader::Result again =
        LevelLoader::Parse(LevelWriter::ToJson(*loaded.level), "again.json", fuzz::Catalog());
    fuzz::Check(again.level && *again.level == *loaded.level,
                "a loaded level does not write back equal: " + again.error);
    return 0;
}
