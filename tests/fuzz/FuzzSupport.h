// What the fuzz targets share: where the sources are, the shipped item catalog, a failed check
// that stops the fuzzer with a message, and a headless game booted from scratch per input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/driver/Driver.h"
#include "app/driver/GameSession.h"
#include "data/ItemDatas.h"

namespace fuzz {

inline std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("SHELF_SOURCE_DIR"))
        return dir;
    return SHELF_SOURCE_DIR;
}

/// The shipped catalog, loaded once; levels point into it.
inline const ItemDatas& Catalog() {
    static const ItemDatas catalog = [] {
        auto loaded = ItemDatas::LoadFromFile(SourceDir() / "assets" / "ItemDatas.json");
        if (!loaded.catalog) {
            std::fprintf(stderr, "fuzz: %s\n", loaded.error.c_str());
            std::abort();
        }
        return std::move(*loaded.catalog);
    }();
    return catalog;
}

/// A broken promise of the code under test: the fuzzer records the input that made it.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

inline void Check(bool ok, const std::string& what) {
    if (!ok)
        Fail(what);
}

/// One game from boot, on a data folder of this process emptied for each input, driven by the
/// same driver as the command line. Nothing it logs is echoed.
class Game {
public:
    explicit Game(const SessionOptions& extra = {});
    ~Game();
    GameSession& session() { return session_; }
    Driver& driver() { return *driver_; }
    bool prepared() const { return prepared_; }

private:
    GameSession session_;
    std::ostringstream out_, err_;
    std::unique_ptr<Driver> driver_;
    bool prepared_ = false;
};

}  // namespace fuzz
