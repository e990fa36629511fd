// The floor of the headless start: a C++ program that parses the game's command line with the
// game's own parser and prints one line, as `shelfcrew --headless` prints its first state.
#include <iostream>
#include <string>
#include <vector>

#include "app/driver/CommandLine.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = CommandLine::Parse(args, &error);
    if (!cl) {
        std::cerr << "error: " << error << "\n";
        return 2;
    }
    std::cout << "{\"scene\":1,\"headless\":" << (cl->headless ? "true" : "false") << "}\n";
    return 0;
}
