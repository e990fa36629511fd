// Fuzz target: driver scripts run against the real game, headless. Any script runs to its end or
// stops with exit code 2 and "error: line N: ..."; the game never crashes under it.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/FloatText.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

/// Scripts that would run for long (a long `run` or `settle`, many lines) are left out: they find
/// nothing a short one does not, at a thousand times the cost.
bool Quick(const std::string& script) {
    std::istringstream in(script);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        if (++lines > 64)
            return false;
        std::istringstream words(line);
        std::string command, value;
        words >> command >> value;
        if ((command == "run" || command == "settle") && !value.empty()) {
            float seconds = 0;
            if (engine::ParseFloat(value.data(), value.data() + value.size(), &seconds) != nullptr &&
                seconds > 5) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    if (!Quick(script))
        return 0;
    fuzz::Game game;
    std::istringstream in(script);
    const int code = game.driver().Run(in);
    fuzz::Check(code == 0 || code == 2, "the driver returned " + std::to_string(code));
    return 0;
}
