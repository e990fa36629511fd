// The program's command line: flags, their values and the usage text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/driver/GameSession.h"

struct CommandLine {
    bool headless = false;
    bool help = false;
    /// "-" for standard input.
    std::optional<std::string> script;
    std::optional<std::string> record;
    SessionOptions session;
    int width = 540;
    int height = 960;

    /// Nothing and a message for an unknown flag, a missing or bad value.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string* error);
    static const char* Usage();
};
