// Writing a level asset as JSON, in the form LevelLoader reads, for the authoring tools.
#pragma once

#include <string>

#include "level/LevelScript.h"

class LevelWriter {
public:
    /// Every field written, items by their catalog names, a missing template as null. Loading the
    /// text against the same catalog gives back an equal level.
    static std::string ToJson(const LevelScript& level);
};
