// Keeps the habit that makes a fresh game safe: a static pointer to a component is declared as
// an engine::SingletonRef, which reads as null once the component is gone, never as a raw pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/support/TestGame.h"

namespace {

TEST(StaticAccessors, AreSingletonRefsNotRawPointers) {
    const std::regex rawStaticPointer(
        R"(^\s*static\s+(inline\s+)?[A-Za-z_][A-Za-z0-9_:]*\s*\*\s*[A-Za-z_][A-Za-z0-9_]*\s*(=[^;]*)?;)");
    std::string found;
    for (const char* folder :
         {"app", "board", "engine", "framework", "level", "presentation", "rules", "scenes"}) {
        const std::filesystem::path root = TestGame::SourceDir() / folder;
        if (!std::filesystem::is_directory(root))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".h")
                continue;
            std::ifstream in(entry.path());
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                if (std::regex_search(line, rawStaticPointer)) {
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

}  // namespace
