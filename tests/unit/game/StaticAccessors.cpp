// Keeps the habit that makes a fresh game safe: a static pointer to a component is declared as
// an engine::SingletonRef, which reads as null once the component is gone, never as a raw pointer.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestGame.h"

namespace {

/// True for a declaration `static [inline] Type* name;` (or `= ...;`): a raw static pointer.
bool DeclaresRawStaticPointer(const std::string& line) {
    // The cursor that the helpers below share and move along the line. It is npos for a blank
    // line, which the word helper checks before it compares.
    std::size_t at = line.find_first_not_of(" \t");
    // Accepts a keyword only when a space follows, so "staticFoo" does not count as "static". On a
    // match the cursor moves to the next word, or to npos if only spaces are left; without one it
    // stays where it was.
    auto word = [&](const char* w) {
        const std::size_t n = std::strlen(w);
        if (at == std::string::npos || line.compare(at, n, w) != 0 || at + n >= line.size() ||
            line[at + n] != ' ') {
            return false;
        }
        at = line.find_first_not_of(' ', at + n);
        return true;
    };
    // Moves past an identifier and fails if there is none or it starts with a digit. A qualified
    // name may also hold colons, so "ns::Panel" is read as one type.
    auto name = [&](bool qualified) {
        const std::size_t begin = at;
        // The cast is needed because isalnum is undefined for a negative char, which bytes outside
        // ASCII can be.
        while (at < line.size() && (std::isalnum(static_cast<unsigned char>(line[at])) || line[at] == '_' ||
                                    (qualified && line[at] == ':'))) {
            ++at;
        }
        return at > begin && !std::isdigit(static_cast<unsigned char>(line[begin]));
    };
    auto skipSpaces = [&] {
        while (at < line.size() && line[at] == ' ') ++at;
    };
    if (!word("static"))
        return false;
    // The result is ignored because the keyword is optional; without it the cursor has not moved.
    word("inline");
    if (at == std::string::npos || !name(true))
        return false;
    skipSpaces();
    // Sorts out the templates and the const pointers. In "static
    // engine::SingletonRef<GameManager>" the name ends at '<', and in "static const char* kName"
    // the word "const" is taken as the type and 'c' follows, so neither has the star here.
    if (at >= line.size() || line[at] != '*')
        return false;
    ++at;
    skipSpaces();
    if (!name(false))
        return false;
    skipSpaces();
    // Tells a variable from a function: "static GameManager* Find(int id);" has '(' at this point
    // and is let through.
    return at < line.size() && (line[at] == ';' || line[at] == '=');
}

// Collects the matches of all the folders before it checks, so one run lists each place to change.
TEST(StaticAccessors, AreSingletonRefsNotRawPointers) {
    std::string found;
    for (const char* folder :
         {"app", "board", "engine", "framework", "level", "presentation", "rules", "scenes"}) {
        const std::filesystem::path root = TestGame::SourceDir() / folder;
        // A folder that does not exist is skipped, because the directory iterator would throw on
        // it.
        if (!std::filesystem::is_directory(root))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".h")
                continue;
            std::ifstream in(entry.path());
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                if (DeclaresRawStaticPointer(line)) {
                    // Writes path, line number and text, with the path relative to the source
                    // folder so that it reads the same on any machine.
                    found += std::filesystem::relative(entry.path(), TestGame::SourceDir()).string() + ":" +
                             std::to_string(number) + ": " + line + "\n";
                }
            }
        }
    }
    EXPECT_EQ(found, "")
        << "declare these as static engine::SingletonRef<T> (engine/core/SingletonRef.h), so a "
           "world reset or the component's end leaves no stale pointer";
}

// A sample line and whether the matcher must report it.
struct Declaration {
    const char* line;
    bool raw;
};

class StaticPointerDeclarations : public ::testing::TestWithParam<Declaration> {};

// Tests the matcher itself. Without this, a matcher that accepted nothing would let the scan of
// the headers pass.
TEST_P(StaticPointerDeclarations, AreToldApart) {
    EXPECT_EQ(DeclaresRawStaticPointer(GetParam().line), GetParam().raw) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StaticPointerDeclarations,
    ::testing::Values(Declaration{"    static GameManager* instance;", true},
                      Declaration{"  static inline Foo *scr = nullptr;", true},
                      Declaration{"static ns::Panel* manager;", true},
                      Declaration{"    static engine::SingletonRef<GameManager> instance;", false},
                      Declaration{"    static GameManager* Find(int id);", false},
                      Declaration{"    static const char* kName;", false},
                      Declaration{"    GameManager* instance;", false}));

}  // namespace
