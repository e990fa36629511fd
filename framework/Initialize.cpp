// Boot: the facade's initialisation, the loading bar and cover, and the consent dialog.
#include "framework/Initialize.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/device/AlertDialog.h"
#include "engine/device/Browser.h"
#include "engine/ui/Image.h"
#include "framework/AdScript.h"
#include "framework/EventScript.h"
#include "framework/LoadScript.h"
#include "framework/SA.h"

namespace StandardAssets {

namespace {
// The boot object carries these three empty components, in the order of the boot sequence,
// because the application template names them; their presence is all they contribute.
/// Marks the boot object of a development build.
class Development : public engine::Component {};
/// Stands for the template's further settings, which this game has none of.
class OtherSettings : public engine::Component {};
/// Where an advertising or analytics vendor's start-up would hang; this game starts none.
class SDKScript : public engine::Component {};
}  // namespace

void Initialize::Awake() {
    // Only one boot object survives; a later one is disabled and destroyed before it can
    // initialise anything.
    if (SA::Init != nullptr) {
        SetEnabled(false);
        gameObject().SetActive(false);
        engine::Destroy(&gameObject());
        return;
    }
    // Started from another scene, this goes to scene 0 instead. Init stays null, so an Initialize
    // waking there can still do the boot.
    if (engine::SceneManager::Get().activeScene() != 0) {
        SA::LoadScene(0);
        return;
    }
    // Must come before Hide::Initialize, which adds its components to the object behind Init.
    SA::Init = this;
    gameObject().transform().SetParent(nullptr, true);
    engine::DontDestroyOnLoad(&gameObject());
    SA::Hide::Initialize();
}

void SA::Hide::Initialize() {
    Load();
    SetFrameRate();
    engine::GameObject& boot = SA::Init->gameObject();
    boot.AddComponent<LoadScript>();
    boot.AddComponent<EventScript>();
    boot.AddComponent<AdScript>();
    boot.AddComponent<Development>();
    boot.AddComponent<OtherSettings>();
    boot.AddComponent<SDKScript>();
    boot.AddComponent<SA>();
    engine::StartRoutine(SA::Init,
                         SA::Timer(0.25f, [] { LoadScript::AddLoadOperation(false, "boot timer"); }));
    // Asked while the boot's own operation is still held, so the game scene waits for the answer.
    CheckPrivacyPolicy();
}

void SA::Hide::CheckPrivacyPolicy() {
    if (SA::SaveData.privacyPolicyAccepted)
        return;
    // Opened once here and closed only by the OK handler; showing the dialog again doesn't open a
    // second one.
    LoadScript::AddLoadOperation(true, "privacy policy");
    ShowPrivacyPolicy();
}

void SA::Hide::ShowPrivacyPolicy() {
    const auto& release = SA::Settings.releaseSettings;
    engine::AlertRequest alert;
    alert.title = release.privacyPolicyTitle;
    alert.message = release.privacyPolicyDescription;
    alert.positiveLabel = "OK";
    alert.neutralLabel = "Privacy Policy";
    alert.onPositive = [] {
        SA::SaveData.privacyPolicyAccepted = true;
        SA::Save();
        LoadScript::AddLoadOperation(false, "privacy policy");
    };
    alert.onNeutral = [] {
        // A web address, or the notice the game ships in its assets folder.
        const std::string& address = SA::Settings.releaseSettings.privacyPolicyURL;
        if (engine::Browser::IsOpenable(address))
            engine::Browser::OpenURL(address);
        else
            engine::Browser::OpenShippedPage(address);
    };
    alert.onDismiss = [] {
        if (!SA::SaveData.privacyPolicyAccepted)
            ShowPrivacyPolicy();
    };
    engine::AlertDialog::Show(std::move(alert));
}

engine::SingletonRef<LoadFillBar> LoadFillBar::loadFillBar;

void LoadFillBar::Awake() {
    loadFillBar = this;
    if (fillImage == nullptr) {
        engine::Log::Error("SA: Set fillImage in Load Scene.");
        SetEnabled(false);
        return;
    }
    fillImage->SetFillAmount(0);
}

void LoadFillBar::OnDestroy() {
    if (loadFillBar == this)
        loadFillBar = nullptr;
}

void LoadFillBar::Start() {
    LoadScript::AddLoadOperation(true, "load bar");
    // The timer holds a checked reference, so nothing happens if the bar is destroyed within the
    // 0.1 seconds.
    engine::StartRoutine(this, SA::Timer(0.1f, [self = engine::Ref<LoadFillBar>(this)] {
                             if (self)
                                 self->Now();
                         }));
}

void LoadFillBar::Now() {
    // The black style has no bar to fill, so its load operation is closed at once.
    if (SA::Settings.loadSettings.loadingStyle == LoadingStyle::black) {
        Finish();
        return;
    }
    loadType = static_cast<int>(SA::Settings.loadSettings.loadingType);
    startFill = true;
}

void LoadFillBar::LateUpdate() {
    if (!startFill)
        return;
    bool async = loadType == static_cast<int>(LoadingType::async);
    // In async mode the clock doesn't start until loading is complete, so the whole fill plays
    // afterwards.
    if (async && LoadScript::loadProgress != 1.0f)
        return;
    time += engine::Time::unscaledDeltaTime();
    // The cubic reaches 0.5 after 1 second and 1 after about 1.26. Multiplying by the progress
    // caps the bar: at progress 0.6 it stops at 0.6 however long it waits.
    float fill = std::clamp(0.5f * time * time * time, 0.0f, 1.0f) * LoadScript::loadProgress;
    fillImage->SetFillAmount(fill);
    // Exact comparison works because clamp returns exactly 1; the bar ends only when both the
    // curve and the progress are full.
    if (fill == 1.0f) {
        if (async)
            engine::Log::Info("LoadBarFinished()");
        Finish();
    }
}

void LoadFillBar::Finish() {
    startFill = false;
    LoadScript::AddLoadOperation(false, "load bar");
    // Stops further updates, so the load operation isn't closed twice by the fill.
    SetEnabled(false);
}

void LoadBlackImage::Awake() {
    Apply();
}
void LoadBlackImage::Start() {
    Apply();
}
// Applies the settings one last time on the first update, picking up values changed since Awake
// and Start; later changes are not followed.
void LoadBlackImage::Update() {
    if (done_)
        return;
    Apply();
    done_ = true;
}

void LoadBlackImage::Apply() {
    auto* image = gameObject().GetComponent<engine::Image>();
    if (image == nullptr)
        return;
    // Toggles the image component, not the object, so this script keeps running under other
    // styles.
    image->SetEnabled(SA::Settings.loadSettings.loadingStyle == LoadingStyle::black);
    image->color = SA::Settings.loadSettings.loadingColor;
}

}  // namespace StandardAssets
