// The SDL device backend with real playback through SDL's audio device and our mixer. Needs neither a display
// nor an audio device: SDL_AUDIODRIVER is forced to "dummy" before SDL starts, and dialogs are fakes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/device/AlertDialog.h"
#include "engine/device/Browser.h"
#include "engine/device/Haptics.h"
#include "engine/device/ScreenCapture.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WindowAlert.h"
#include "tests/fixtures/TempDir.h"

using namespace engine;
using engine::sdl::SdlBackend;

namespace {

// Drives an SdlBackend through its public calls and checks what reaches the mixer, the journal,
// the dialogs and the log. The fixture makes a new backend current for each test and marks the
// log, so counts cover that test's own lines. Alerts follow a fixed order: Show queues the
// question, the presenter answers on another thread, WaitForAlertAnswer blocks until that answer
// is in, at most for the time set here, and Poll then runs the callbacks on the test's thread.
// Sound tests read the last channel right after a play to learn what was heard.
constexpr std::chrono::seconds kAnswerTimeout{10};

// The environment variable wins over the path compiled in, so a built test can be pointed at
// another source tree without rebuilding.
std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("SHELF_SOURCE_DIR"))
        return dir;
#ifdef SHELF_SOURCE_DIR
    return SHELF_SOURCE_DIR;
#else
    // Three steps up from tests/e2e/DevicesSdlBackend.cpp: e2e, tests, then the root. If the
    // compiler was given a relative path, the result is relative to the working directory too.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
#endif
}

// Counts entries since `mark` whose text equals `text` exactly; a line that merely contains it
// does not count.
int CountLines(std::uint64_t mark, const std::string& text) {
    int count = 0;
    for (const LogEntry& e : Log::Since(mark)) count += e.text == text ? 1 : 0;
    return count;
}

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the backend exists, because SDL reads the variable when its audio starts; the
        // final 1 overwrites a driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        World::Reset();
        // Saved before the root is changed, so TearDown can put it back even after a test has set
        // a root of its own or left early on a failed assertion.
        previousRoot_ = Resources::root();
        Resources::SetRoot(SourceDir() / "assets");
        backend_ = std::make_unique<SdlBackend>();
        Backend::SetCurrent(backend_.get());
        // Taken last, so lines logged while the backend starts are not counted by the tests.
        mark_ = Log::Mark();
    }
    // Also runs after a test that destroyed the backend itself; resetting an empty pointer does
    // nothing.
    void TearDown() override {
        backend_.reset();  // stops being current
        Resources::SetRoot(previousRoot_);
    }

    SdlBackend& backend() { return *backend_; }

    // Owned by the fixture. Once a test resets it, `backend()` must not be called again, as it
    // dereferences this pointer.
    std::unique_ptr<SdlBackend> backend_;
    std::uint64_t mark_ = 0;

private:
    std::filesystem::path previousRoot_;
};

// --- Sounds ---

using SdlBackendSound = SdlBackendTest;

TEST_F(SdlBackendSound, PlaysAClipOnTheDummyDriverAtItsVolume) {
    backend().PlaySound("sounds/tap_1", 0.5f, 1.0f);
    // The device is opened by the first sound that needs it, not by SetUp.
    ASSERT_TRUE(backend().audio().isOpen());
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    int channel = backend().audio().lastChannel();
    // An assertion that ends the test, since a negative channel must not be used to look up the
    // voice below.
    ASSERT_GE(channel, 0);
    // A volume of 0.5 becomes half of the mixer's integer maximum.
    EXPECT_EQ(backend().audio().voiceVolume(channel), engine::Mixer::kMaxVolume / 2);
    EXPECT_EQ(backend().audio().loadedClips(), 1u);
    EXPECT_EQ(CountLines(mark_, "Sound clip not found: sounds/tap_1"), 0);
}

// A 16-bit PCM file at the device's rate, `frames` frames of `channels` samples counting up.
void WriteWav(const std::filesystem::path& file, int channels, int frames) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(channels * frames));
    // Sample i holds i * 10, which lets a test recognise a sample by its index. Values fit 16 bits
    // up to index 3276 (32760); a longer file would wrap.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i * 10);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    std::ofstream out(file, std::ios::binary);
    // Integers are written in the host's byte order, which is the order WAV expects on
    // little-endian machines.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of remaining header plus
    // the data. For 300 mono frames that is 36 + 600 = 636.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // Length of the format chunk that follows: six fields, 16 bytes together. The 1 after it marks
    // plain PCM.
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(engine::sdl::SdlAudio::kFrequency);
    // Bytes per second, then bytes per frame: a stereo frame takes 2 * 2 = 4 bytes. Both must
    // agree with the channel count and the 16 bits per sample.
    u32(static_cast<std::uint32_t>(engine::sdl::SdlAudio::kFrequency * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

// A mono file is kept in one channel (the mixer plays it on every one), half a stereo copy's
// memory, its pitched copies too; a stereo file keeps its two.
TEST_F(SdlBackendSound, MonoClipsStayInOneChannel) {
    TempDir assets;
    std::filesystem::create_directories(assets / "sounds");
    WriteWav(assets / "sounds" / "mono_1.wav", 1, 300);
    WriteWav(assets / "sounds" / "stereo_1.wav", 2, 300);
    Resources::SetRoot(assets.path());
    // Plays the clip and returns the sample buffer its voice reads, so the tests below can measure
    // what the mixer holds in memory.
    auto heard = [&](const std::string& clip, float pitch) {
        backend().PlaySound(clip, 1.0f, pitch);
        return backend().audio().voiceSound(backend().audio().lastChannel());
    };
    const engine::MixerSamples* mono = heard("sounds/mono_1", 1.0f);
    ASSERT_NE(mono, nullptr);
    // The size counts samples, not frames: 300 frames make 300 samples in mono and 600 in stereo.
    // Had the mono file been widened to two channels, this would be 600.
    EXPECT_EQ(mono->size(), 300u);
    EXPECT_EQ((*mono)[299], 2990) << "the file's samples as they are";
    const engine::MixerSamples* monoUp = heard("sounds/mono_1", 2.0f);
    ASSERT_NE(monoUp, nullptr);
    // Double pitch halves the length; the margin of 2 leaves room for rounding in the resampler.
    EXPECT_NEAR(static_cast<double>(monoUp->size()), 150.0, 2.0);
    const engine::MixerSamples* stereo = heard("sounds/stereo_1", 1.0f);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->size(), 600u);
    const engine::MixerSamples* stereoUp = heard("sounds/stereo_1", 2.0f);
    ASSERT_NE(stereoUp, nullptr);
    // Twice the mono margin, since two frames of stereo are four samples.
    EXPECT_NEAR(static_cast<double>(stereoUp->size()), 300.0, 4.0);
    // An odd count would leave half a frame at the end and swap left and right for whatever reads
    // on from there.
    EXPECT_EQ(stereoUp->size() % 2, 0u) << "whole frames";
}

// The three plays fail alike, yet the log gains one line: the miss is remembered per clip.
TEST_F(SdlBackendSound, MissingClipWarnsOnceAndPlaysNothing) {
    for (int i = 0; i < 3; ++i) {
        backend().PlaySound("sounds/noSuchSound_1", 1.0f, 1.0f);
        EXPECT_EQ(backend().audio().lastChannel(), -1);
    }
    EXPECT_EQ(CountLines(mark_, "Sound clip not found: sounds/noSuchSound_1"), 1);
    EXPECT_EQ(backend().audio().loadedClips(), 0u);

    // A second missing name gets its own warning, which shows that the first one did not silence
    // warnings in general.
    backend().PlaySound("sounds/noSuchSound_2", 1.0f, 1.0f);
    EXPECT_EQ(CountLines(mark_, "Sound clip not found: sounds/noSuchSound_2"), 1);
}

// The browser fetches the sounds after the first board: until they are in, a clip plays nothing,
// unreported, and is looked for again; a damaged file is reported once.
TEST_F(SdlBackendSound, ClipStillArrivingPlaysOnceItsFileIsThere) {
    TempDir assets;
    Resources::SetRoot(assets.path());
    // Must come before the first play; otherwise the missing file would be reported at once and
    // the later count of zero would fail.
    backend().audio().SetArriving(true);
    backend().PlaySound("sounds/tap_1", 1.0f, 1.0f);
    EXPECT_EQ(backend().audio().lastChannel(), -1);
    std::filesystem::create_directories(assets / "sounds");
    std::filesystem::copy_file(SourceDir() / "assets" / "sounds" / "tap_1.ogg",
                               assets / "sounds" / "tap_1.ogg");
    // Begins with the Ogg signature but holds no valid stream, so looking at the first four bytes
    // alone would not turn it away.
    assets.Write("sounds/broken_1.ogg", "OggS but not really");
    // The same request as before now succeeds, so the earlier miss was not remembered as final.
    backend().PlaySound("sounds/tap_1", 1.0f, 1.0f);
    EXPECT_GE(backend().audio().lastChannel(), 0);
    // From here on a missing file counts as missing and is reported.
    backend().audio().SetArriving(false);
    // Two rounds, so that a repeated report would show up as a count of 2.
    for (int i = 0; i < 2; ++i) {
        backend().PlaySound("sounds/broken_1", 1.0f, 1.0f);
        EXPECT_EQ(backend().audio().lastChannel(), -1);
        backend().PlaySound("sounds/never_1", 1.0f, 1.0f);
    }
    EXPECT_EQ(CountLines(mark_, "Sound clip not found: sounds/tap_1"), 0);
    EXPECT_EQ(CountLines(mark_, "Sound clip could not be loaded: sounds/broken_1 (not an Ogg Vorbis file)"),
              1);
    EXPECT_EQ(CountLines(mark_, "Sound clip not found: sounds/never_1"), 1);
    // Just tap_1 is loaded: neither the damaged clip nor the missing one takes a place in the
    // cache.
    EXPECT_EQ(backend().audio().loadedClips(), 1u);
}

// The music: one loop at a time through the mixer's music voice, its volume eased to what was
// asked, the same loop asked again kept playing; in the browser it waits for the sounds' pack.
TEST_F(SdlBackendSound, MusicLoopsThroughTheMixerAndWaitsForItsFile) {
    backend().PlayMusic("sounds/music_1", 0.5f);
    ASSERT_TRUE(backend().audio().isOpen());
    EXPECT_EQ(backend().audio().musicClip(), "sounds/music_1");
    EXPECT_NEAR(backend().audio().musicVolume(), 0.5f, 0.01f);
    // The journal records what was asked for and the mixer what is played; the test follows both
    // through start, volume change and stop.
    EXPECT_EQ(backend().journal()->music().clip, "sounds/music_1");
    backend().SetMusicVolume(0.2f);
    EXPECT_NEAR(backend().audio().musicVolume(), 0.2f, 0.01f);
    EXPECT_NEAR(backend().journal()->music().volume, 0.2f, 1e-6f);
    EXPECT_EQ(backend().audio().loadedClips(), 0u) << "the music is not kept in the effects' cache";
    backend().StopMusic();
    EXPECT_EQ(backend().audio().musicClip(), "");
    EXPECT_EQ(backend().journal()->music().clip, "");

    TempDir assets;
    Resources::SetRoot(assets.path());
    // Set before PlayMusic, so the absent file means waiting rather than a miss.
    backend().audio().SetArriving(true);
    backend().PlayMusic("sounds/music_2", 0.4f);
    EXPECT_NEAR(backend().audio().musicVolume(), 0.0f, 1e-6f) << "nothing plays before the pack is in";
    std::filesystem::create_directories(assets / "sounds");
    std::filesystem::copy_file(SourceDir() / "assets" / "sounds" / "music_2.ogg",
                               assets / "sounds" / "music_2.ogg");
    // Ending the arrival is what starts the loop; PlayMusic is not called a second time.
    backend().audio().SetArriving(false);
    EXPECT_NEAR(backend().audio().musicVolume(), 0.4f, 0.01f) << "started once the sounds arrived";
    EXPECT_EQ(CountLines(mark_, "Sound clip not found: sounds/music_2"), 0);
}

// A browser opens the device only in a gesture: the music asked for before waits for it.
TEST_F(SdlBackendSound, MusicWaitsForTheDeviceWhereOnlyAGestureOpensIt) {
    // Stands in for a browser: a music request alone may no longer open the device.
    backend().audio().SetMusicOpensDevice(false);
    backend().PlayMusic("sounds/music_3", 0.3f);
    EXPECT_FALSE(backend().audio().isOpen());
    EXPECT_EQ(backend().journal()->music().clip, "sounds/music_3") << "asked for all the same";
    // Plays the part of the gesture. Opening the device starts the music already asked for, with
    // its volume of 0.3, without another request.
    ASSERT_TRUE(backend().audio().Open());
    EXPECT_NEAR(backend().audio().musicVolume(), 0.3f, 0.01f);
}

// Compares buffer addresses, not contents: the same pointer means the cached samples were reused,
// a different one that a copy was made.
TEST_F(SdlBackendSound, PitchResamplesOncePerPitchAndNeverAtOne) {
    backend().PlaySound("sounds/coins_1", 1.0f, 1.0f);
    const engine::MixerSamples* original = backend().audio().voiceSound(backend().audio().lastChannel());
    ASSERT_NE(original, nullptr);
    backend().PlaySound("sounds/coins_1", 1.0f, 1.0f);
    EXPECT_EQ(backend().audio().voiceSound(backend().audio().lastChannel()), original);
    // At pitch 1 the voice reads the loaded clip itself, so no copy exists yet.
    EXPECT_EQ(backend().audio().pitchedCopies(), 0u);

    backend().PlaySound("sounds/coins_1", 1.0f, 2.0f);
    const engine::MixerSamples* octaveUp = backend().audio().voiceSound(backend().audio().lastChannel());
    ASSERT_NE(octaveUp, nullptr);
    EXPECT_NE(octaveUp, original);
    // Twice as fast: half the samples.
    EXPECT_NEAR(static_cast<double>(octaveUp->size()), static_cast<double>(original->size()) / 2.0, 2.0);

    // 2.001 is close enough to 2.0 to share its step, so small random variations in pitch do not
    // each add a copy.
    backend().PlaySound("sounds/coins_1", 1.0f, 2.001f);  // the same pitch step
    EXPECT_EQ(backend().audio().voiceSound(backend().audio().lastChannel()), octaveUp);
    backend().PlaySound("sounds/coins_1", 1.0f, 0.5f);
    const engine::MixerSamples* octaveDown = backend().audio().voiceSound(backend().audio().lastChannel());
    ASSERT_NE(octaveDown, nullptr);
    EXPECT_NEAR(static_cast<double>(octaveDown->size()), static_cast<double>(original->size()) * 2.0, 2.0);
    // The copies are those for 2.0 and 0.5; the plays at 1.0 and 2.001 added none. The clip itself
    // was loaded once.
    EXPECT_EQ(backend().audio().pitchedCopies(), 2u);
    EXPECT_EQ(backend().audio().loadedClips(), 1u);
}

TEST_F(SdlBackendSound, MoreSoundsThanVoicesStillPlay) {
    // Asks for eight sounds more than there are channels in quick succession. Unless one has ended
    // meanwhile, a busy channel has to be given up for the late ones.
    for (int i = 0; i < engine::sdl::SdlAudio::kChannels + 8; ++i) {
        backend().PlaySound("sounds/win_1", 1.0f, 1.0f);
        EXPECT_GE(backend().audio().lastChannel(), 0) << "sound " << i;
    }
}

// Zero volume and zero pitch are each turned away before the device is opened, so a muted game
// does not open it for effects.
TEST_F(SdlBackendSound, SilentOrStoppedRequestsAskNothingOfTheMixer) {
    backend().PlaySound("sounds/tap_1", 0.0f, 1.0f);
    backend().PlaySound("sounds/tap_1", 1.0f, 0.0f);
    EXPECT_FALSE(backend().audio().isOpen());
    EXPECT_EQ(backend().audio().lastChannel(), -1);
}

// --- Alerts ---

struct Recorder {
    // Both lists grow together, one entry each per callback, so `threads[i]` is the thread on
    // which `calls[i]` ran.
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;

    // The returned function keeps a pointer to this recorder, so the recorder must stay in place
    // and outlive the alert that carries it.
    std::function<void()> Note(std::string what) {
        return [this, what] {
            calls.push_back(what);
            threads.push_back(std::this_thread::get_id());
        };
    }
    // Fills in both buttons and the three callbacks, so a callback that runs when it should not
    // leaves a trace in `calls`.
    AlertRequest Request(std::string title = "Title") {
        return {.title = std::move(title),
                .message = "Message",
                .positiveLabel = "Retry",
                .neutralLabel = "Later",
                .onPositive = Note("positive"),
                .onNeutral = Note("neutral"),
                .onDismiss = Note("dismiss")};
    }
};

struct AlertCase {
    const char* name;
    SdlBackend::AlertOutcome outcome;
    // The callbacks expected after Poll, in the order they must run.
    std::vector<std::string> calls;
    /// The native dialog failed: the question is asked in the window instead of dismissed.
    bool inWindow;
};

// Lets the test framework print a case by its name in failure messages instead of dumping its
// bytes.
std::ostream& operator<<(std::ostream& out, const AlertCase& c) {
    return out << c.name;
}

// The fixture serves both kinds of test: those declared with TEST_P read a case through GetParam,
// while a TEST_F on it has no parameter and must not ask for one.
class SdlBackendAlerts : public SdlBackendTest, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(SdlBackendAlerts, AnswerRunsItsCallbacksOnTheMainThreadAtPoll) {
    const AlertCase& c = GetParam();
    // Carries the texts and the presenter's thread over to the test's thread. A promise can be set
    // once, so a second call of the presenter would throw.
    std::promise<std::pair<SdlBackend::AlertTexts, std::thread::id>> shown;
    auto seen = shown.get_future();
    backend().SetAlertPresenter([&shown, &c](const SdlBackend::AlertTexts& texts) {
        shown.set_value({texts, std::this_thread::get_id()});
        return c.outcome;
    });
    Recorder recorder;
    AlertDialog::Show(recorder.Request());
    // The alert counts as pending until Poll has delivered it, even when its answer is already in.
    EXPECT_EQ(backend().pendingAlerts(), 1u);

    ASSERT_TRUE(backend().WaitForAlertAnswer(kAnswerTimeout));
    auto [texts, presenterThread] = seen.get();
    EXPECT_EQ(texts.title, "Title");
    EXPECT_EQ(texts.message, "Message");
    EXPECT_EQ(texts.positiveLabel, "Retry");
    EXPECT_EQ(texts.neutralLabel, "Later");
    EXPECT_NE(presenterThread, std::this_thread::get_id());
    // The answer is known at this point but must wait for Poll, so that game code is not run from
    // the alert thread.
    EXPECT_TRUE(recorder.calls.empty()) << "callbacks ran before Poll";

    backend().Poll();
    EXPECT_EQ(recorder.calls, c.calls);
    for (std::thread::id id : recorder.threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(backend().pendingAlerts(), 0u);
    // Searched by its beginning, because the reason given by the failed dialog follows inside the
    // brackets.
    bool loggedFailure = false;
    for (const LogEntry& e : Log::Since(mark_))
        loggedFailure |=
            e.level == LogLevel::Warning && e.text.rfind("Alert could not be shown natively (", 0) == 0;
    EXPECT_EQ(loggedFailure, c.inWindow);
    EXPECT_EQ(WindowAlert::IsOpen(), c.inWindow);

    backend().Poll();
    EXPECT_EQ(recorder.calls, c.calls) << "an answer is delivered once";
}

// A button's own callback comes first and dismiss after it; closing without an answer runs dismiss
// alone. A reason in the second field of the outcome marks a native failure, which runs no
// callback and opens the window instead. The last argument names each test after its case, so
// these names must consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SdlBackendAlerts,
    ::testing::Values(AlertCase{"Positive", {AlertButton::Positive, {}}, {"positive", "dismiss"}, false},
                      AlertCase{"Neutral", {AlertButton::Neutral, {}}, {"neutral", "dismiss"}, false},
                      AlertCase{"Closed", {std::nullopt, {}}, {"dismiss"}, false},
                      AlertCase{"NoDisplay", {std::nullopt, "no video device"}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed native dialog must not leave the question unanswerable (the consent would wait for
// ever) nor be asked again natively (it would fail again, in a loop).
TEST_F(SdlBackendAlerts, AFailedNativeDialogIsAnsweredInTheWindow) {
    // Counted on the alert thread and read after the wait, to show at the end that the native
    // dialog was tried once.
    int presented = 0;
    backend().SetAlertPresenter([&presented](const SdlBackend::AlertTexts&) {
        ++presented;
        return SdlBackend::AlertOutcome{std::nullopt, "no message box"};
    });
    Recorder recorder;
    AlertDialog::Show(recorder.Request());
    ASSERT_TRUE(backend().WaitForAlertAnswer(kAnswerTimeout));
    // Poll is where the failed answer turns into the window; the callbacks stay untouched until a
    // button there is pressed.
    backend().Poll();
    ASSERT_TRUE(WindowAlert::IsOpen());
    EXPECT_TRUE(recorder.calls.empty());

    // Returns "(none)" for a missing button, so the comparison fails with a readable text instead
    // of a null access.
    auto label = [](const char* button) {
        GameObject* object = GameObject::Find(button);
        return object != nullptr ? object->GetComponentInChildren<Text>()->text : std::string("(none)");
    };
    EXPECT_EQ(GameObject::Find("txt_alertTitle")->GetComponent<Text>()->text, "Title");
    EXPECT_EQ(GameObject::Find("txt_alertMessage")->GetComponent<Text>()->text, "Message");
    EXPECT_EQ(label("btn_alertPositive"), "Retry");
    EXPECT_EQ(label("btn_alertNeutral"), "Later");

    // Pressed as a click delivers it.
    std::vector<std::function<void()>> listeners =
        GameObject::Find("btn_alertNeutral")->GetComponent<Button>()->onClick;
    // Runs a copy of the button's listeners, because answering closes the alert that the button
    // belongs to.
    for (auto& listener : listeners) listener();
    // A second press before the window has gone must change nothing: the expected list below holds
    // one "neutral" and one "dismiss".
    for (auto& listener : listeners) listener();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"neutral", "dismiss"}));
    // The window disappears in the next frame, so one step is needed before checking that it is
    // closed.
    World::Get().Step(1.0f / 60);
    EXPECT_FALSE(WindowAlert::IsOpen());
    EXPECT_EQ(presented, 1);
}

using SdlBackendAlertQueue = SdlBackendTest;

TEST_F(SdlBackendAlertQueue, ACallbackMayShowTheNextAlert) {
    std::vector<std::string> presented;  // written on the alert thread, read after the waits
    backend().SetAlertPresenter([&presented](const SdlBackend::AlertTexts& texts) {
        presented.push_back(texts.title);
        return SdlBackend::AlertOutcome{AlertButton::Neutral, {}};
    });
    Recorder recorder;
    AlertRequest first = recorder.Request("First");
    // Replaces the recorder's dismiss callback so that the second alert is shown from inside the
    // first one's delivery, while Poll is still running.
    first.onDismiss = [&] {
        recorder.calls.push_back("dismiss First");
        AlertDialog::Show(recorder.Request("Second"));
    };
    AlertDialog::Show(std::move(first));

    ASSERT_TRUE(backend().WaitForAlertAnswer(kAnswerTimeout));
    backend().Poll();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"neutral", "dismiss First"}));
    // The alert added during Poll is left pending; it needs its own wait and its own Poll, even
    // though its answer may come at once.
    EXPECT_EQ(backend().pendingAlerts(), 1u);

    ASSERT_TRUE(backend().WaitForAlertAnswer(kAnswerTimeout));
    backend().Poll();
    // The second request comes straight from the recorder, hence the plain "dismiss" at the end.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"neutral", "dismiss First", "neutral", "dismiss"}));
    EXPECT_EQ(presented, (std::vector<std::string>{"First", "Second"}));
}

// SDL's message box is as wide as its longest line: a long message reaches it in short lines.
TEST_F(SdlBackendAlertQueue, ALongMessageReachesTheDialogInLinesThatFitTheScreen) {
    std::promise<std::string> shown;
    auto seen = shown.get_future();
    backend().SetAlertPresenter([&shown](const SdlBackend::AlertTexts& texts) {
        shown.set_value(texts.message);
        return SdlBackend::AlertOutcome{AlertButton::Positive, {}};
    });
    std::string longMessage = "Shelf Crew keeps";
    // Makes one unbroken line of 16 + 30 * 26 = 796 characters.
    for (int i = 0; i < 30; ++i) longMessage += " everything on this device";
    // Gives no callbacks, so Poll also has to cope with an answer that has nothing to run.
    AlertRequest request{.title = "Privacy Policy", .message = longMessage};
    AlertDialog::Show(std::move(request));
    ASSERT_TRUE(backend().WaitForAlertAnswer(kAnswerTimeout));
    std::string drawn = seen.get();
    backend().Poll();
    EXPECT_EQ(drawn, AlertDialog::Wrap(longMessage, SdlBackend::kAlertColumns));
    EXPECT_NE(drawn.find('\n'), std::string::npos);
    std::size_t longest = 0, at = 0;
    // Measures each line. For "ab\ncde" the ends are 2 and 6, giving lengths 2 and 3, and `at`
    // becomes 7, which stops the loop. Without a further line break `find` returns its largest
    // value, which `min` cuts to the end of the text.
    while (at <= drawn.size()) {
        std::size_t end = std::min(drawn.find('\n', at), drawn.size());
        longest = std::max(longest, end - at);
        at = end + 1;
    }
    EXPECT_LE(longest, static_cast<std::size_t>(SdlBackend::kAlertColumns));
}

TEST_F(SdlBackendAlertQueue, WorldResetForgetsUnansweredAlerts) {
    backend().SetAlertPresenter([](const SdlBackend::AlertTexts&) {
        return SdlBackend::AlertOutcome{AlertButton::Positive, {}};
    });
    Recorder recorder;
    AlertDialog::Show(recorder.Request());
    // Waits for the answer first, so the reset meets one that is ready but not yet delivered, the
    // moment when a stale callback could still run.
    ASSERT_TRUE(backend().WaitForAlertAnswer(kAnswerTimeout));
    World::Reset();
    EXPECT_EQ(backend().pendingAlerts(), 0u);
    // Would run callbacks into the new world if the reset had kept the answer.
    backend().Poll();
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(SdlBackendAlertQueue, DestroyingTheBackendDoesNotWaitForAnOpenDialog) {
    // Shared and captured by value, because the presenter may still be running on its thread after
    // the backend, and even this test, has ended.
    auto entered = std::make_shared<std::promise<void>>();
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    backend().SetAlertPresenter([entered, released](const SdlBackend::AlertTexts&) {
        entered->set_value();
        released.wait();  // the user never answers while the backend exists
        return SdlBackend::AlertOutcome{AlertButton::Positive, {}};
    });
    Recorder recorder;
    AlertDialog::Show(recorder.Request());
    // Makes certain that the dialog is open before the backend goes; otherwise the presenter might
    // not have been called yet.
    entered->get_future().wait();

    // If the destructor waited for the dialog, the test would hang here, since the dialog is
    // released on the next line.
    backend_.reset();
    release->set_value();
    EXPECT_TRUE(recorder.calls.empty());
    // With the backend gone, the current one is headless, so device calls made later still have
    // something to go to.
    EXPECT_TRUE(Backend::Current().isHeadless());
}

// --- Addresses, screenshots, haptics ---

using SdlBackendDevices = SdlBackendTest;

TEST_F(SdlBackendDevices, OnlyWebAddressesReachTheOpenerAndEachIsLogged) {
    std::vector<std::string> opened;
    bool answer = true;
    // The opener reads `answer` by reference, so the test can make a later opening fail without
    // installing another one.
    backend().SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return answer;
    });
    EXPECT_TRUE(Browser::OpenURL("https://example.com/help"));
    EXPECT_FALSE(backend().OpenURL("file:///etc/passwd"));  // refused here too, not only by Browser
    answer = false;
    EXPECT_FALSE(backend().OpenURL("http://example.com/"));

    // The file address is absent: it was refused before the opener was asked, whereas the failed
    // http address did reach it.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/help", "http://example.com/"}));
    EXPECT_TRUE(Log::Contains(mark_, "Opening address: https://example.com/help"));
    EXPECT_TRUE(Log::Contains(mark_, "Refused to open address: file:///etc/passwd"));
    EXPECT_TRUE(Log::Contains(mark_, "Could not open address: http://example.com/"));
}

TEST_F(SdlBackendDevices, TheShippedNoticeOpensAsTheLocalPageAndNoOtherFileDoes) {
    std::vector<std::string> opened;
    backend().SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    std::filesystem::path previous = Resources::root();
    Resources::SetRoot(std::filesystem::path(SHELF_SOURCE_DIR) / "assets");
    EXPECT_TRUE(Browser::OpenShippedPage("privacy.html"));
    // Climbs out of the assets folder, so it is refused although the page name is given through
    // the call for shipped pages.
    EXPECT_FALSE(Browser::OpenShippedPage("../README.md"));
    Resources::SetRoot(previous);
    // The expected address is built from the canonical path, with links and dots resolved, so it
    // must match the form in which the page is opened.
    std::string notice = Browser::FileAddress(
        std::filesystem::canonical(std::filesystem::path(SHELF_SOURCE_DIR) / "assets/privacy.html"));
    // Having opened a local page does not loosen the rule for other file addresses.
    EXPECT_FALSE(backend().OpenURL("file:///etc/passwd"));
    EXPECT_EQ(opened, std::vector<std::string>{notice});
    EXPECT_TRUE(Log::Contains(mark_, "Opening address: " + notice));
}

TEST_F(SdlBackendDevices, ScreenCaptureGoesThroughTheInstalledWindow) {
    std::filesystem::path target = std::filesystem::temp_directory_path() / "shelfcrew-capture" / "shot.png";
    // No capture function is installed yet, so the call fails with a log line and nothing is
    // written.
    EXPECT_FALSE(backend().CaptureScreen(target));
    EXPECT_TRUE(Log::Contains(mark_, "screenshot: no window to capture"));

    std::vector<std::filesystem::path> asked;
    bool writes = true;
    backend().SetCapture([&](const std::filesystem::path& path) {
        asked.push_back(path);
        return writes;
    });
    // The first request goes through ScreenCapture and the later one straight to the backend; both
    // must hand over the same path unchanged.
    EXPECT_TRUE(ScreenCapture::CaptureScreenshot(target));
    writes = false;
    EXPECT_FALSE(backend().CaptureScreen(target));
    EXPECT_EQ(asked, (std::vector<std::filesystem::path>{target, target}));
    EXPECT_TRUE(Log::Contains(mark_, "screenshot: could not write " + target.string()));
    // The fake capture writes no file, and `remove_all` is content with a folder that does not
    // exist.
    std::filesystem::remove_all(target.parent_path());
}

TEST_F(SdlBackendDevices, HapticsWithoutAControllerAreQuiet) {
    Haptics::Play(HapticPattern::HeavyImpact);
    Haptics::Vibrate(0.3f, 0.5f);
    // An empty log means that not even a warning appears, as vibration may be asked for many times
    // in a game.
    EXPECT_TRUE(Log::Since(mark_).empty());
}

}  // namespace
