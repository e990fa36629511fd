// A shelf entry of a level stage: its cell, obstacles and items.
#pragma once

#include <vector>

#include "data/ItemData.h"
#include "engine/math/Vector2Int.h"

struct ShelfData {
    /// x is the column, y the row; row 0 is the front shelf row.
    engine::Vector2Int coor;
    bool chain = false;
    bool hidden = false;
    /// In anchor order; entries point into the catalog the level was loaded against.
    std::vector<const ItemData*> items;

    friend bool operator==(const ShelfData&, const ShelfData&) = default;
};
