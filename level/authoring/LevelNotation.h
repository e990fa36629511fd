// A level in a few lines of text, for designers: each column of shelves and of stickmen as letters,
// front row first. `ToNotation` writes it, `ParseNotation` builds the level asset back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/ItemDatas.h"
#include "data/LevelScript.h"

/// The text form:
///
///     # Level 24: the first iced stickmen
///     difficulty Hard
///     shelves  RRR *BBG / ?YYY OOO
///     stickmen R G~ / B?O< / P>
///
/// `shelves` lists the shelf columns from the left, separated by `/`; within a column the shelves
/// from the front row back, each as the colour letters of its items, prefixed by `*` when chained
/// and `?` when hidden, `-` for an empty cell. `stickmen` lists the stickman columns the same way;
/// each stickman is a colour letter followed by its marks: `~` iced, `?` hidden, `>` chained to the
/// right-hand neighbour, `<` to the left-hand one; `.` is an empty cell. `stage` starts the next
/// stage. Letters: R red, O orange, Y yellow, G green, B blue, P purple, K pink, N brown,
/// D dark blue, E dark green.
std::string ToNotation(const LevelScript& level);

struct NotationResult {
    std::optional<LevelScript> level;
    /// "FILE: line N: what"; empty on success.
    std::string error;
};

/// Items take the catalog's templates of their colour in turn, so neighbouring shelves show
/// different goods. `fileLabel` names the text in messages.
NotationResult ParseNotation(std::string_view text, std::string_view fileLabel, const ItemDatas& catalog);
