// shelfcrew-level: the level authoring command (generate, change-item, validate, solve, rate, show,
// compose) over the game library.
#include <iostream>
#include <string>
#include <vector>

#include "level/authoring/LevelCommand.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return LevelCommand::Run(args, std::cout, std::cerr);
}
