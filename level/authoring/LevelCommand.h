// The level command: generating, editing, checking, solving and rating level assets from the
// shell. The program `shelfcrew-level` is a thin main over it.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class LevelCommand {
public:
    /// `args` are the words after the program name. Returns the exit code: 0 done; 1 the level
    /// cannot be won (or the search gave up); 2 bad input (an unknown command or flag, a bad value,
    /// a level or content file that does not load or does not validate), with the message on `err`.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    /// The usage text `--help` prints.
    static std::string Usage();
};
