// Writing a level asset as JSON, in the form LevelLoader reads, for the authoring tools.
#pragma once

#include <string>

#include "data/LevelScript.h"

class LevelWriter {
public:
    /// Every field written, items by their catalog names, a missing template as null. Loading the
    /// text against the same catalog gives back an equal level.
    static std::string ToJson(const LevelScript& level);
    /// The shipped assets' form: one shelf or stickman per line, fields at their defaults left out.
    /// Loads back to an equal level just the same.
    static std::string ToCompactJson(const LevelScript& level);
};
