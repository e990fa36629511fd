// The developer keys and the screenshot file names.
#include "presentation/SA_Screenshots.h"

#include <string>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/ScreenCapture.h"
#include "framework/SA.h"

std::int32_t SA_Screenshots::s = 0;
bool SA_Screenshots::bl_exists = false;
// A world reset (a test booting another game) starts the screenshot numbers again.
[[maybe_unused]] const bool kResetsWithWorld = engine::World::ResetsWith([] {
    SA_Screenshots::s = 0;
    SA_Screenshots::bl_exists = false;
});

void SA_Screenshots::Awake() {
    if (bl_exists) {
        engine::Destroy(&gameObject());
        return;
    }
    bl_exists = true;
    owner_ = true;
    gameObject().transform().SetParent(nullptr, true);
    engine::DontDestroyOnLoad(&gameObject());
}

void SA_Screenshots::OnDestroy() {
    if (owner_)
        bl_exists = false;
}

std::filesystem::path SA_Screenshots::PathFor(std::int32_t n) {
    return engine::Application::persistentDataPath() / "SA" / "Screenshots" /
           (engine::Application::productName() + "_" + std::to_string(n) + ".png");
}

std::int32_t SA_Screenshots::Capture() {
    // A name where anything stands, a link or a FIFO too, is taken: the picture goes only where
    // nothing is, so it never writes through a link or blocks on a FIFO.
    std::error_code ec;
    while (std::filesystem::exists(std::filesystem::symlink_status(PathFor(s), ec))) ++s;
    std::int32_t n = s;
    engine::ScreenCapture::CaptureScreenshot(PathFor(n));
    ++s;
    return n;
}

void SA_Screenshots::Update() {
    // A developer's tool: a player's keyboard must not freeze the game or fill the disk.
    if (!owner_ ||
        StandardAssets::SA::Settings.releaseSettings.buildType == StandardAssets::BuildType::release)
        return;
    if (engine::Input::GetKeyDown('f'))
        engine::Time::SetTimeScale(engine::Time::timeScale() == 1.0f ? 0.0f : 1.0f);
    if (engine::Input::GetKeyDown('s'))
        Capture();
}
