// The per-input game of the fuzz targets.
#include "tests/fuzz/FuzzSupport.h"

#include <unistd.h>

#include "engine/core/Log.h"

namespace fuzz {

// ResetProcess comes before Prepare, so a game starts without the process state left by the input
// before it.
Game::Game(const SessionOptions& extra) {
    GameSession::ResetProcess();
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    // The process id gives fuzzers running side by side separate folders.
    static const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("shelfcrew-fuzz-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    // The caller's assets and dataDir are replaced; its other options are kept.
    SessionOptions options = extra;
    options.assets = SourceDir() / "assets";
    options.dataDir = data;
    const std::string error = session_.Prepare(options);
    if (!error.empty())
        Fail("the game did not start: " + error);
    prepared_ = true;
    driver_ = std::make_unique<Driver>(session_, out_, err_);
}

Game::~Game() {
    // The driver was built on session_, so it goes first.
    driver_.reset();
    GameSession::ResetProcess();
}

}  // namespace fuzz
