// Writing and reading the text form of a level.
#include "level/authoring/LevelNotation.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace {

// The position in this string plus one is the numeric Colors value, so R is 1 and E is 10. Writing
// and reading both rely on it, so the order must follow the enum and no letter may repeat.
constexpr std::string_view kLetters = "ROYGBPKNDE";

// Goes from value to letter by index: value 3 reads index 2 and gives Y. A value outside 1 to 10
// gives '?' instead of indexing past the string.
char LetterOf(Colors color) {
    const int value = static_cast<int>(color);
    return value >= 1 && value <= static_cast<int>(kLetters.size())
               ? kLetters[static_cast<std::size_t>(value - 1)]
               : '?';
}

// The inverse of LetterOf: Y is found at index 2 and becomes value 3. Matching is case sensitive,
// so a lowercase letter gives nullopt.
std::optional<Colors> ColorOf(char letter) {
    const auto at = kLetters.find(letter);
    if (at == std::string_view::npos)
        return std::nullopt;
    return static_cast<Colors>(static_cast<int>(at) + 1);
}

// Finds each shelf by its coordinates, so the order of topList does not matter. A column with
// shelves at y 0 and 2 comes out like "RRR - GGG", where the dash holds the place of y 1.
std::string ShelvesLine(const LevelScript::StageData& stage) {
    std::string line = "shelves ";
    for (int x = 0; x < stage.topWidth; ++x) {
        if (x > 0)
            line += " / ";
        // Depth is the highest y plus one, not the number of shelves, so gaps inside a column are
        // still visited and written.
        int depth = 0;
        for (const ShelfData& shelf : stage.topList) {
            if (shelf.coor.x == x)
                depth = std::max(depth, shelf.coor.y + 1);
        }
        for (int y = 0; y < depth; ++y) {
            if (y > 0)
                line += ' ';
            auto shelf = std::find_if(stage.topList.begin(), stage.topList.end(),
                                      [x, y](const ShelfData& s) { return s.coor.x == x && s.coor.y == y; });
            if (shelf == stage.topList.end()) {
                line += '-';
                continue;
            }
            if (shelf->chain)
                line += '*';
            if (shelf->hidden)
                line += '?';
            for (const ItemData* item : shelf->items) line += item != nullptr ? LetterOf(item->color) : '?';
        }
        if (depth == 0)
            line += '-';
    }
    return line;
}

// Unlike shelves, the cells of a column are not separated by spaces, and marks come after the
// letter. An iced R at y 0, a gap, then a G chained to the right gives "R~.G>".
std::string StickmenLine(const LevelScript::StageData& stage) {
    std::string line = "stickmen ";
    for (int x = 0; x < stage.bottomWidth; ++x) {
        if (x > 0)
            line += " / ";
        int depth = 0;
        for (const ClickableData& c : stage.bottomList) {
            if (c.coor.x == x)
                depth = std::max(depth, c.coor.y + 1);
        }
        for (int y = 0; y < depth; ++y) {
            auto c = std::find_if(stage.bottomList.begin(), stage.bottomList.end(),
                                  [x, y](const ClickableData& d) { return d.coor.x == x && d.coor.y == y; });
            if (c == stage.bottomList.end()) {
                line += '.';
                continue;
            }
            line += LetterOf(c->color);
            if (c->ice)
                line += '~';
            if (c->hidden)
                line += '?';
            if (c->chain == ChainDirection::RIGHT)
                line += '>';
            if (c->chain == ChainDirection::LEFT)
                line += '<';
        }
        if (depth == 0)
            line += '.';
    }
    return line;
}

// Holds the state of one parse. The items of a parsed shelf are pointers into the catalog's
// AllItems, so the catalog must outlive the resulting level and keep those elements in place.
class Parser {
public:
    Parser(std::string_view label, const ItemDatas& catalog) : label_(label) {
        for (const ItemData& item : catalog.AllItems) names_[item.color].push_back(&item);
    }

    NotationResult Parse(std::string_view text) {
        LevelScript level;
        // The first stage exists from the start, so a level with one stage needs no "stage" line.
        level.stages.emplace_back();
        std::istringstream in{std::string(text)};
        std::string line;
        bool shelvesSeen = false, stickmenSeen = false;
        for (int n = 1; std::getline(in, line); ++n) {
            line_ = n;
            // Everything from '#' on is dropped before the keyword is read. A line holding only a
            // comment is then skipped as blank, but it still counts towards the line number in
            // messages.
            if (auto hash = line.find('#'); hash != std::string::npos)
                line.erase(hash);
            std::istringstream words(line);
            std::string keyword;
            if (!(words >> keyword))
                continue;
            // The colon is optional, but it must touch the keyword: "shelves:" and "shelves" read
            // the same.
            if (!keyword.empty() && keyword.back() == ':')
                keyword.pop_back();
            std::string rest;
            std::getline(words, rest);
            // Taken afresh for each line, because the emplace_back under "stage" can move the
            // stages and leave an older reference dangling.
            LevelScript::StageData& stage = level.stages.back();
            if (keyword == "difficulty") {
                std::string name = Trim(rest);
                auto difficulty = ParseDifficulties(name);
                if (!difficulty)
                    return Fail("unknown difficulty \"" + name + "\" (Normal, Hard or VeryHard)");
                level.levelDifficulty = *difficulty;
            } else if (keyword == "stage") {
                if (!shelvesSeen || !stickmenSeen)
                    return Fail("a stage needs its shelves and stickmen lines first");
                level.stages.emplace_back();
                shelvesSeen = stickmenSeen = false;
            } else if (keyword == "shelves") {
                if (shelvesSeen)
                    return Fail("a second shelves line in one stage");
                shelvesSeen = true;
                if (!Shelves(rest, stage))
                    return Fail(error_);
            } else if (keyword == "stickmen") {
                if (stickmenSeen)
                    return Fail("a second stickmen line in one stage");
                stickmenSeen = true;
                if (!Stickmen(rest, stage))
                    return Fail(error_);
            } else {
                return Fail("unknown line \"" + keyword + "\" (difficulty, shelves, stickmen or stage)");
            }
        }
        // The check under "stage" covers only stages that another one follows. This one covers the
        // last stage, and so also catches empty text or a closing "stage" line with nothing after
        // it.
        if (!shelvesSeen || !stickmenSeen) {
            // Zero makes Fail leave out the line number, since something absent has no line to
            // point to.
            line_ = 0;
            return Fail(shelvesSeen ? "no stickmen line" : "no shelves line");
        }
        return {std::move(level), {}};
    }

private:
    // Stripping '\r' lets files with Windows line endings parse. Blank input must return early,
    // since substr would throw when given npos as its start.
    static std::string Trim(const std::string& s) {
        const auto first = s.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            return {};
        return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
    }

    // The number of pieces becomes the stage width. An empty piece between slashes still counts as
    // a column, but a slash that ends the text adds none: "R/G/" gives two.
    static std::vector<std::string> Columns(const std::string& text) {
        std::vector<std::string> columns;
        std::string column;
        std::istringstream in(text);
        while (std::getline(in, column, '/')) columns.push_back(Trim(column));
        return columns;
    }

    bool Shelves(const std::string& text, LevelScript::StageData& stage) {
        const std::vector<std::string> columns = Columns(text);
        stage.topWidth = static_cast<int>(columns.size());
        for (std::size_t x = 0; x < columns.size(); ++x) {
            std::istringstream tokens(columns[x]);
            std::string token;
            // The row advances on a "-" token too, so "RRR - GGG" puts its shelves at y 0 and y 2.
            for (int y = 0; tokens >> token; ++y) {
                if (token == "-")
                    continue;
                ShelfData shelf;
                shelf.coor = {static_cast<int>(x), y};
                std::size_t k = 0;
                // Marks are accepted only ahead of the items, in either order; a '*' or '?' after
                // the first letter fails as an unknown colour.
                for (; k < token.size() && (token[k] == '*' || token[k] == '?'); ++k) {
                    (token[k] == '*' ? shelf.chain : shelf.hidden) = true;
                }
                if (k == token.size())
                    return Error("shelf \"" + token + "\" in column " + std::to_string(x) + " has no items");
                for (; k < token.size(); ++k) {
                    auto color = ColorOf(token[k]);
                    if (!color)
                        return Error("unknown colour letter '" + std::string(1, token[k]) + "' in shelf \"" +
                                     token + "\"");
                    // Indexing the map creates an empty list for a colour the catalog lacks. The
                    // check below must come before the modulo, which would otherwise divide by
                    // zero.
                    const auto& names = names_[*color];
                    if (names.empty())
                        return Error("the catalog has no item of the colour " +
                                     std::string(ToString(*color)));
                    // The text names only colours, so the item is picked from the position, and
                    // the same text and catalog give the same level. With two items of a colour,
                    // the shelf at x 1, y 2 takes index 3 % 2 = 1, the second.
                    shelf.items.push_back(
                        names[static_cast<std::size_t>(shelf.coor.x + shelf.coor.y) % names.size()]);
                }
                stage.topList.push_back(std::move(shelf));
            }
        }
        return true;
    }

    bool Stickmen(const std::string& text, LevelScript::StageData& stage) {
        const std::vector<std::string> columns = Columns(text);
        stage.bottomWidth = static_cast<int>(columns.size());
        std::vector<ClickableData> men;
        for (std::size_t x = 0; x < columns.size(); ++x) {
            // y is the row of the latest man or gap in this column. Starting at -1 puts the first
            // one at row 0.
            int y = -1;
            for (char c : columns[x]) {
                if (c == ' ')
                    continue;
                if (c == '.') {
                    ++y;
                    continue;
                }
                if (c == '~' || c == '?' || c == '<' || c == '>') {
                    // A mark belongs to the man just read, who must stand in this very cell. In
                    // "R.~" the dot moves y to 1 while the last man is at 0, so the mark is
                    // refused.
                    if (y < 0 || men.empty() ||
                        men.back().coor != engine::Vector2Int(static_cast<int>(x), y)) {
                        return Error("mark '" + std::string(1, c) + "' in column " + std::to_string(x) +
                                     " follows no stickman");
                    }
                    ClickableData& last = men.back();
                    if (c == '~')
                        last.ice = true;
                    if (c == '?')
                        last.hidden = true;
                    if (c == '>')
                        last.chain = ChainDirection::RIGHT;
                    // The chain is a single value, so with both arrows the later one wins: "R><"
                    // ends as LEFT.
                    if (c == '<')
                        last.chain = ChainDirection::LEFT;
                    continue;
                }
                auto color = ColorOf(c);
                if (!color)
                    return Error("unknown colour letter '" + std::string(1, c) + "' in stickman column " +
                                 std::to_string(x));
                ClickableData man;
                man.coor = {static_cast<int>(x), ++y};
                man.color = *color;
                men.push_back(man);
            }
        }
        // The grid order the spawner builds in: front row first, left to right.
        std::stable_sort(men.begin(), men.end(), [](const ClickableData& l, const ClickableData& r) {
            // Reading goes column by column, so "RG / B" arrives as (0,0), (0,1), (1,0) and leaves
            // as (0,0), (1,0), (0,1). Sorting has to wait until all marks are read, since they
            // rely on men.back().
            return l.coor.y != r.coor.y ? l.coor.y < r.coor.y : l.coor.x < r.coor.x;
        });
        stage.bottomList = std::move(men);
        return true;
    }

    // Returns false so that Shelves and Stickmen can record a message and stop in one statement;
    // Parse then passes the message to Fail.
    bool Error(std::string what) {
        error_ = std::move(what);
        return false;
    }

    NotationResult Fail(const std::string& what) const {
        std::string where = std::string(label_) + ": ";
        if (line_ > 0)
            where += "line " + std::to_string(line_) + ": ";
        return {std::nullopt, where + what};
    }

    std::string_view label_;
    std::map<Colors, std::vector<const ItemData*>> names_;
    std::string error_;
    int line_ = 0;
};

}  // namespace

// Puts "stage" between stages only, matching the parser, which begins with one stage already open.
// Item identity is not written, only colour, so reading the text back may choose other items.
std::string ToNotation(const LevelScript& level) {
    std::string text = "difficulty " + std::string(ToString(level.levelDifficulty)) + "\n";
    for (std::size_t s = 0; s < level.stages.size(); ++s) {
        if (s > 0)
            text += "stage\n";
        text += ShelvesLine(level.stages[s]) + "\n";
        text += StickmenLine(level.stages[s]) + "\n";
    }
    return text;
}

// Each call builds a new Parser, so no line number or error carries over from an earlier text.
NotationResult ParseNotation(std::string_view text, std::string_view fileLabel, const ItemDatas& catalog) {
    return Parser(fileLabel, catalog).Parse(text);
}
