// The synthesised sounds under assets/sounds: one Ogg Vorbis file per sound type and variation,
// each decodable, short, faded, peak-normalised mono 44.1 kHz, its length readable; and the music
// loops, long, seamless mono 22.05 kHz.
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
#include "engine/audio/OggVorbis.h"
#include "engine/core/Resources.h"
#include "framework/SoundType.h"
#include "tests/fixtures/TempDir.h"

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

// The committed file `name`.ogg decoded, checked to be mono at `rate` with no WAV beside it.
std::optional<DecodedSound> DecodeMono(const std::string& name, int rate) {
    std::filesystem::path path = SoundsDir() / (name + ".ogg");
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path << " (tools/soundgen/soundgen.py writes it)";
    std::string error;
    std::optional<DecodedSound> sound = DecodeOggVorbis(path, &error);
    EXPECT_TRUE(sound) << path << ": " << error;
    EXPECT_FALSE(std::filesystem::exists(SoundsDir() / (name + ".wav")))
        << "a WAV beside the Ogg file would be packed too";
    if (!sound || sound->channels != 1 || sound->sampleRate != rate) {
        ADD_FAILURE() << path << ": not mono at " << rate << " Hz";
        return std::nullopt;
    }
    return sound;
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

TEST_P(SoundFiles, AreDecodableShortFadedMonoClipsNearMinusThreeDecibels) {
    std::optional<DecodedSound> sound = DecodeMono(GetParam().name, 44100);
    ASSERT_TRUE(sound);

    double seconds = static_cast<double>(sound->samples.size()) / 44100.0;
    EXPECT_GE(seconds, 0.03);
    EXPECT_LE(seconds, 1.5);

    int peak = 0;
    for (std::int16_t s : sound->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_NEAR(Dbfs(peak), -3.0, 1.5);  // lossy coding moves the peak a little

    // Faded ends: no step at the start or the end that would click.
    ASSERT_GE(sound->samples.size(), 2u);
    EXPECT_LE(std::abs(sound->samples.front()), 200);
    EXPECT_LE(std::abs(sound->samples.back()), 200);

    AudioClip clip = AudioClip::Load("sounds/" + GetParam().name);
    EXPECT_EQ(clip.lengthSeconds, static_cast<float>(sound->samples.size()) / 44100.0f)
        << "the length read from the pages";
}

INSTANTIATE_TEST_SUITE_P(EveryTypeAndVariation, SoundFiles, ::testing::ValuesIn(AllSoundFiles()),
                         [](const auto& info) { return info.param.name; });

TEST(SoundSet, VariationsDifferAndTheWholeSetStaysSmall) {
    std::uintmax_t total = 0;
    for (int type = 0; type < kSoundTypeCount; ++type) {
        std::string base = std::string(ToString(static_cast<SoundType>(type)));
        std::vector<std::vector<std::int16_t>> variations;
        for (int n = 1; n <= kVariations; ++n) {
            std::filesystem::path path = SoundsDir() / (base + "_" + std::to_string(n) + ".ogg");
            std::optional<DecodedSound> sound = DecodeOggVorbis(path);
            ASSERT_TRUE(sound) << path;
            variations.push_back(sound->samples);
            total += std::filesystem::file_size(path);
        }
        EXPECT_NE(variations[0], variations[1]) << base;
        EXPECT_NE(variations[1], variations[2]) << base;
        EXPECT_NE(variations[0], variations[2]) << base;
    }
    // Compressed: a phone fetches them all.
    EXPECT_LT(total, 400u * 1024u);
}

// The background music loops: decodable mono 22.05 kHz Ogg files of 20 to 40 s, small, no WAV
// beside, and seamless: the decoded loop's last sample runs into its first within an ordinary
// step of the music itself, and its length is readable.
class MusicFiles : public SoundFiles {};

TEST_P(MusicFiles, AreSmallMonoLoopsWhoseEndJoinsTheirStart) {
    std::optional<DecodedSound> sound = DecodeMono(GetParam().name, 22050);
    ASSERT_TRUE(sound);
    EXPECT_LT(std::filesystem::file_size(SoundsDir() / (GetParam().name + ".ogg")), 200u * 1024u);

    const double seconds = static_cast<double>(sound->samples.size()) / 22050.0;
    EXPECT_GE(seconds, 20.0);
    EXPECT_LE(seconds, 40.0);

    const std::vector<std::int16_t>& s = sound->samples;
    int peak = 0;
    double steps = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        if (i > 0)
            steps += std::abs(s[i] - s[i - 1]);
    }
    EXPECT_NEAR(Dbfs(peak), -4.0, 2.0);
    const double ordinaryStep = steps / static_cast<double>(s.size() - 1);
    const int seam = std::abs(s.front() - s.back());
    EXPECT_LE(seam, std::max(4.0 * ordinaryStep, 64.0))
        << "the end jumps to the start by " << seam << " where the music moves by " << ordinaryStep
        << " a sample";

    AudioClip clip = AudioClip::Load("sounds/" + GetParam().name);
    EXPECT_EQ(clip.lengthSeconds, static_cast<float>(s.size()) / 22050.0f)
        << "the length read from the pages";
}

INSTANTIATE_TEST_SUITE_P(EveryLoop, MusicFiles,
                         ::testing::Values(SoundFile{"music_1"}, SoundFile{"music_2"}, SoundFile{"music_3"}),
                         [](const auto& info) { return info.param.name; });

// A file that is not there, not Ogg, or cut short names what is wrong instead of playing noise.
TEST(OggVorbisFile, BadFilesGiveNoSoundAndAReason) {
    TempDir folder;
    std::vector<std::uint8_t> good = TempDir::ReadBytes(SoundsDir() / "tap_1.ogg");
    ASSERT_GT(good.size(), 200u);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"text.ogg", {'R', 'I', 'F', 'F', 0, 0, 0, 0}, "not an Ogg Vorbis file"},
        {"empty.ogg", {}, "not an Ogg Vorbis file"},
        {"headers-cut.ogg", std::vector<std::uint8_t>(good.begin(), good.begin() + 60),
         "not an Ogg Vorbis file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeOggVorbis(folder.Write(c.name, c.bytes), &error)) << c.name;
        EXPECT_EQ(error, c.reason) << c.name;
        EXPECT_EQ(OggVorbisSeconds(folder / c.name), 0.0f) << c.name;
    }
    std::string error;
    EXPECT_FALSE(DecodeOggVorbis(folder / "absent.ogg", &error));
    EXPECT_EQ(error, "cannot open the file");
    EXPECT_EQ(OggVorbisSeconds(folder / "absent.ogg"), 0.0f);
}

// The length of a file is read from its pages: a file cut short is as long as its last whole
// page reaches; one whose first page is not a Vorbis identification header has no length.
TEST(OggVorbisFile, LengthComesFromTheWholePages) {
    TempDir folder;
    std::vector<std::uint8_t> music = TempDir::ReadBytes(SoundsDir() / "music_1.ogg");
    const float whole = OggVorbisSeconds(SoundsDir() / "music_1.ogg");
    ASSERT_GT(whole, 20.0f);

    std::vector<std::uint8_t> half(music.begin(),
                                   music.begin() + static_cast<std::ptrdiff_t>(music.size() / 2));
    const float cut = OggVorbisSeconds(folder.Write("half.ogg", half));
    EXPECT_GT(cut, whole * 0.3f);
    EXPECT_LT(cut, whole * 0.7f);

    std::vector<std::uint8_t> renamed = music;
    std::memcpy(renamed.data() + 29, "vorbiz", 6);  // the identification packet's signature
    EXPECT_EQ(OggVorbisSeconds(folder.Write("renamed.ogg", renamed)), 0.0f);
    std::vector<std::uint8_t> noRate = music;
    std::memset(noRate.data() + 40, 0, 4);  // its sample rate
    EXPECT_EQ(OggVorbisSeconds(folder.Write("no-rate.ogg", noRate)), 0.0f);
}

}  // namespace
