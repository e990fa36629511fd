// PNG files read and written without an image library: the shipped sprites decode to RGBA, a
// screenshot reads back as written, and a missing or damaged sprite file is named in a warning.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/sdl/PngFile.h"
#include "engine/platform/sdl/SpriteCache.h"

namespace {

// The environment variable wins over the path compiled in, so the same binary can be pointed at a
// source tree in another place.
std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("SHELF_SOURCE_DIR"))
        return dir;
    return SHELF_SOURCE_DIR;
}

// A file that can't be opened gives an empty vector and no error, because an iterator over a
// failed stream already equals the end iterator. A caller that needs real content has to check the
// size.
std::vector<char> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PngFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        // Tests within one process share the same path, so TearDown has to empty it between them.
        dir_ = std::filesystem::temp_directory_path() / ("shelf_png_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "sprites");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path Write(const std::string& name, const std::vector<char>& bytes) {
        std::filesystem::path path = dir_ / "sprites" / (name + ".png");
        // The unnamed stream is closed at the end of this statement, so the bytes are on file
        // before the path is handed back to be read.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path dir_;
};

TEST_F(PngFiles, EveryShippedSpriteDecodesToRgba) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir() / "assets" / "sprites")) {
        if (entry.path().extension() != ".png")
            continue;
        std::string error;
        SDL_Surface* surface = engine::sdl::LoadPng(entry.path(), &error);
        ASSERT_NE(surface, nullptr) << entry.path() << ": " << error;
        // SDL names this format by its packed 32-bit value. On a little-endian machine the bytes
        // in memory then run red, green, blue, alpha.
        EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_ABGR8888) << entry.path();
        EXPECT_GT(surface->w, 0);
        EXPECT_GT(surface->h, 0);
        SDL_FreeSurface(surface);
        ++count;
    }
    // A folder without a single PNG would pass the loop unchecked, so at least one sprite must
    // have been decoded.
    EXPECT_GT(count, 0);
}

TEST_F(PngFiles, AWrittenPictureReadsBackPixelForPixel) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(picture, nullptr);
    auto* pixels = static_cast<std::uint8_t*>(picture->pixels);
    // Column, row and channel each shift the value, so swapped channels or misplaced pixels show
    // up. Sums above 255 wrap in the cast: x 4, y 2, c 3 gives 200 + 14 + 180 = 394, stored as
    // 138. Alpha varies too, so it has to survive the round trip as well.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 4; ++c)
                pixels[y * picture->pitch + x * 4 + c] = static_cast<std::uint8_t>(x * 50 + y * 7 + c * 60);
    const std::filesystem::path path = dir_ / "shot.png";
    std::string error;
    ASSERT_TRUE(engine::sdl::SavePng(picture, path, &error)) << error;
    SDL_Surface* read = engine::sdl::LoadPng(path, &error);
    ASSERT_NE(read, nullptr) << error;
    ASSERT_EQ(read->w, 5);
    ASSERT_EQ(read->h, 3);
    // Rows are compared one at a time because each surface has its own pitch, and bytes past the
    // pixels are padding. Five pixels of four bytes make the 20 bytes compared.
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(std::memcmp(static_cast<std::uint8_t*>(read->pixels) + y * read->pitch,
                              pixels + y * picture->pitch, 20),
                  0)
            << "row " << y;
    // The parent folders don't exist, so saving has to fail with a reason and not report success.
    EXPECT_FALSE(engine::sdl::SavePng(picture, dir_ / "no" / "such" / "folder.png", &error));
    EXPECT_FALSE(error.empty());
    SDL_FreeSurface(read);
    SDL_FreeSurface(picture);
}

TEST_F(PngFiles, AMissingOrDamagedSpriteIsNamedInAWarning) {
    const std::vector<char> good = Bytes(SourceDir() / "assets" / "sprites" / "coin.png");
    // More than 100 bytes means the half used below keeps at least 50. The PNG signature and
    // header chunk take 33, so the cut falls behind them and the decoder meets a plausible start.
    ASSERT_GT(good.size(), 100u);
    struct Case {
        std::string name;
        std::vector<char> bytes;  // none: no file
        // Tells a file that is absent from one that is there with no bytes, since both cases have
        // an empty vector.
        bool write;
        const char* warning;
    };
    const char* damaged = "Sprite could not be decoded: ";
    const std::vector<Case> cases = {
        {"missing", {}, false, "Sprite not found: "},
        {"empty", {}, true, damaged},
        {"notAPicture", {'h', 'e', 'l', 'l', 'o'}, true, damaged},
        {"cutShort",
         std::vector<char>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)), true,
         damaged},
    };
    // The root is shared by the whole process, so it is put back at the end for the tests that
    // follow. The checks in between are EXPECTs, which don't return early past that step.
    const std::filesystem::path previous = engine::Resources::root();
    engine::Resources::SetRoot(dir_);
    {
        // The inner scope destroys the cache while the root still points at the temporary folder.
        engine::sdl::SpriteCache cache;
        for (const Case& c : cases) {
            std::filesystem::path path = dir_ / "sprites" / (c.name + ".png");
            if (c.write)
                Write(c.name, c.bytes);
            std::string error;
            // Decoding directly first yields the reason text, which the cache's warning is then
            // expected to repeat word for word.
            EXPECT_EQ(engine::sdl::LoadPng(path, &error), nullptr) << c.name;
            EXPECT_FALSE(error.empty()) << c.name;
            // Taken right before Get, so that a warning logged for an earlier case can't satisfy
            // the search.
            std::uint64_t mark = engine::Log::Mark();
            EXPECT_EQ(cache.Get(c.name), nullptr) << c.name;
            // The warning names the file, and for a damaged one the decoder's reason too.
            std::string expected = c.warning + path.string();
            // For cutShort this gives "Sprite could not be decoded: ", the full path of
            // cutShort.png, then the reason in brackets. A missing file has its path alone.
            if (c.write)
                expected += " (" + error + ")";
            EXPECT_TRUE(engine::Log::Contains(mark, expected)) << c.name << ": " << expected;
        }
    }
    engine::Resources::SetRoot(previous);
}

}  // namespace
