// A stickman entry of a level stage: its cell, colour and obstacles.
#pragma once

#include "data/ChainDirection.h"
#include "data/Colors.h"
#include "engine/math/Vector2Int.h"

struct ClickableData {
    /// x is the column, y the row; row 0 is the front row next to the slots.
    engine::Vector2Int coor;
    Colors color = Colors::NULL_;
    bool hidden = false;
    bool ice = false;
    ChainDirection chain = ChainDirection::NONE;

    friend bool operator==(const ClickableData&, const ClickableData&) = default;
};
