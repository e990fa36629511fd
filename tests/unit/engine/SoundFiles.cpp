// The synthesised sound effects under assets/sounds: one file per sound type and variation, each a
// short, faded, peak-normalised 16-bit mono 44.1 kHz WAV that the engine can read the length of.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "presentation/SoundType.h"

using namespace engine;

namespace {

// SoundSet compares entries 0 to 2 of each type by index, so this must stay at 3 or more. A fourth
// variation would be loaded and counted in the total size, but not compared with the others.
constexpr int kVariations = 3;

// The environment variable wins when it is set. Otherwise four steps up from this source file,
// through engine, unit and tests, reach the project root, which needs __FILE__ to resolve from the
// working directory.
std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("SHELF_SOURCE_DIR"))
        return dir;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

std::filesystem::path SoundsDir() {
    return SourceDir() / "assets" / "sounds";
}

struct Wav {
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::vector<std::int16_t> samples;
};

// Goes from the last byte to the first so that p[0] ends up lowest: the bytes 44 AC 00 00 give
// 0xAC44, which is 44100. The result has 32 bits, so bytes must not exceed 4.
std::uint32_t Little(const unsigned char* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

// Reads a RIFF/WAVE file independently of the engine's reader; nothing when it is malformed.
std::optional<Wav> ReadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves this empty, and the size check below then rejects it.
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    // The RIFF size counts everything after its own first 8 bytes, so a truncated file or stray
    // trailing bytes fail here. The 12-byte minimum above keeps the subtraction from wrapping.
    if (Little(bytes.data() + 4, 4) != bytes.size() - 8)
        return std::nullopt;
    Wav wav;
    bool haveFormat = false;
    // Chunks follow the 12-byte header. The loop goes on only while a full 8-byte chunk header
    // fits.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        std::size_t size = Little(chunk + 4, 4);
        // Must come before any payload read, because the claimed size is what bounds those reads.
        if (at + 8 + size > bytes.size())
            return std::nullopt;
        // The last field read, the bit depth, ends at payload byte 16, hence the minimum size.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            wav.format = static_cast<std::uint16_t>(Little(chunk + 8, 2));
            wav.channels = static_cast<std::uint16_t>(Little(chunk + 10, 2));
            wav.sampleRate = Little(chunk + 12, 4);
            wav.bitsPerSample = static_cast<std::uint16_t>(Little(chunk + 22, 2));
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Samples are decoded as two bytes each whatever bit depth was declared; the caller
            // checks the depth.
            if (!haveFormat || size % 2 != 0)
                return std::nullopt;
            wav.samples.resize(size / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<std::int16_t>(Little(chunk + 8 + 2 * i, 2));
            return wav;
        }
        // RIFF pads chunks to an even length: a 5-byte payload moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

struct SoundFile {
    std::string name;  // "tap_1"
};

// GoogleTest uses this to print the parameter of a failing test.
std::ostream& operator<<(std::ostream& out, const SoundFile& file) {
    return out << file.name;
}

std::vector<SoundFile> AllSoundFiles() {
    std::vector<SoundFile> files;
    for (int type = 0; type < kSoundTypeCount; ++type) {
        for (int n = 1; n <= kVariations; ++n)
            files.push_back({std::string(ToString(static_cast<SoundType>(type))) + "_" + std::to_string(n)});
    }
    return files;
}

// Full scale, 32768, is 0 dB and half of it about -6.02 dB. Silence gives minus infinity, so it
// fails the peak check; the accepted band of -3.5 to -2.5 dB is a peak of roughly 21,900 to
// 24,570.
double Dbfs(double magnitude) {
    return 20.0 * std::log10(magnitude / 32768.0);
}

class SoundFiles : public ::testing::TestWithParam<SoundFile> {
protected:
    void SetUp() override {
        // The root is reached through static calls and outlives the test, so it is saved here and
        // put back in TearDown.
        previousRoot_ = Resources::root();
        Resources::SetRoot(SourceDir() / "assets");
    }
    void TearDown() override { Resources::SetRoot(previousRoot_); }

private:
    std::filesystem::path previousRoot_;
};

TEST_P(SoundFiles, AreShortFadedMonoClipsNearMinusThreeDecibels) {
    std::filesystem::path path = SoundsDir() / (GetParam().name + ".wav");
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    std::optional<Wav> wav = ReadWav(path);
    ASSERT_TRUE(wav) << "not a well-formed WAV file: " << path;
    EXPECT_EQ(wav->format, 1);  // integer PCM
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->sampleRate, 44100u);
    EXPECT_EQ(wav->bitsPerSample, 16);

    double seconds = static_cast<double>(wav->samples.size()) / 44100.0;
    EXPECT_GE(seconds, 0.03);
    EXPECT_LE(seconds, 1.5);

    int peak = 0;
    // Widened to int so that -32768 can count as 32768, which 16 bits cannot hold.
    for (std::int16_t s : wav->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_NEAR(Dbfs(peak), -3.0, 0.5);

    // Faded ends: no step at the start or the end that would click.
    ASSERT_GE(wav->samples.size(), 2u);
    // 200 is about 0.6% of full scale, near -44 dB.
    EXPECT_LE(std::abs(wav->samples.front()), 200);
    EXPECT_LE(std::abs(wav->samples.back()), 200);

    // The engine takes the name relative to the root set in SetUp and without an extension. Its
    // length may differ from the sample count by 1 ms, about 44 samples.
    AudioClip clip = AudioClip::Load("sounds/" + GetParam().name);
    EXPECT_NEAR(clip.lengthSeconds, seconds, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(EveryTypeAndVariation, SoundFiles, ::testing::ValuesIn(AllSoundFiles()),
                         [](const auto& info) { return info.param.name; });

TEST(SoundSet, VariationsDifferAndTheWholeSetStaysSmall) {
    std::uintmax_t total = 0;
    for (int type = 0; type < kSoundTypeCount; ++type) {
        std::string base = std::string(ToString(static_cast<SoundType>(type)));
        std::vector<std::vector<std::int16_t>> variations;
        for (int n = 1; n <= kVariations; ++n) {
            std::filesystem::path path = SoundsDir() / (base + "_" + std::to_string(n) + ".wav");
            std::optional<Wav> wav = ReadWav(path);
            // Stops the whole test at the first unreadable file, so the comparisons below find all
            // three entries.
            ASSERT_TRUE(wav) << path;
            variations.push_back(wav->samples);
            total += std::filesystem::file_size(path);
        }
        // Whole sample vectors are compared, so one differing sample or another length is enough.
        EXPECT_NE(variations[0], variations[1]) << base;
        EXPECT_NE(variations[1], variations[2]) << base;
        EXPECT_NE(variations[0], variations[2]) << base;
    }
    EXPECT_LT(total, 2u * 1024u * 1024u);
}

}  // namespace
