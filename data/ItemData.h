// One entry of the item catalog: an item template's name, colour and coloured material slots.
#pragma once

#include <cstdint>
#include <string>

#include "data/Colors.h"

struct ItemData {
    /// Unique within the catalog; levels refer to the template by this name.
    std::string name;
    Colors color = Colors::NULL_;
    /// The two material slots of model variant 0 that take the colour.
    std::int32_t matIndex = 0;
    std::int32_t matIndex2 = 0;

    friend bool operator==(const ItemData&, const ItemData&) = default;
};
