// Panel switching by kind.
#include "framework/PanelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/AdScript.h"
#include "framework/GamePause.h"
#include "framework/PanelTypeHolder.h"
#include "framework/SA.h"

namespace StandardAssets {

// Shows and hides the panels found under the scene root, one kind at a time. CollectPanels fills
// allPanels, hides everything and shows the menu set; the named transitions then go through
// Activate, which also builds registered panels on first showing. Most transitions change only
// some kinds, so what is visible depends on the one before. The scene buttons pass straight to SA.
engine::SingletonRef<PanelManager> PanelManager::manager;

void PanelManager::Awake() {
    manager = this;
}

void PanelManager::OnDestroy() {
    if (manager == this)
        manager = nullptr;
}

void PanelManager::Start() {
    // CollectPanels may have been called already; a second run would put the scene back on the
    // menu set.
    if (!collected_)
        CollectPanels();
}

void PanelManager::CollectPanels() {
    collected_ = true;
    engine::Transform* root = transform().root();
    allPanels = root->gameObject().GetComponentsInChildren<PanelTypeHolder>(true);
    for (PanelTypeHolder* holder : allPanels) holder->gameObject().SetActive(false);
    // The settings panel is shut now, built or not: its hold on the game goes with it.
    GamePause::Release(GamePause::Reason::Settings);
    MenuPanel();
}

void PanelManager::BuildWhenShown(PanelType panelType, std::function<PanelTypeHolder*()> build) {
    unbuilt_.emplace_back(panelType, std::move(build));
}

// Switches only the first holder of the kind. A kind with no holder is looked up among the unbuilt
// ones, and one found in neither place just logs a warning.
void PanelManager::Activate(PanelType panelType, bool activate) {
    for (PanelTypeHolder* holder : allPanels) {
        if (holder->panelType == panelType) {
            holder->gameObject().SetActive(activate);
            return;
        }
    }
    for (auto it = unbuilt_.begin(); it != unbuilt_.end(); ++it) {
        if (it->first != panelType)
            continue;
        // Not built yet is hidden already.
        if (!activate)
            return;
        // The builder is moved out and its entry erased before it runs, so it runs once and a
        // nested call cannot find it again. The new holder joins allPanels, where later calls find
        // it.
        std::function<PanelTypeHolder*()> build = std::move(it->second);
        unbuilt_.erase(it);
        PanelTypeHolder* holder = build();
        allPanels.push_back(holder);
        holder->gameObject().SetActive(true);
        return;
    }
    engine::Log::Warning("SA: Panel not found: " + std::string(ToString(panelType)));
}

void PanelManager::DisableAll() {
    for (PanelTypeHolder* holder : allPanels) holder->gameObject().SetActive(false);
}

void PanelManager::MenuPanel() {
    DisableAll();
    Activate(PanelType::menu, true);
    Activate(PanelType::level, true);
    Activate(PanelType::coins, true);
}

void PanelManager::GamePanel() {
    // The level and coins panels shown by MenuPanel stay on during play.
    Activate(PanelType::menu, false);
    Activate(PanelType::game, true);
}

void PanelManager::WinPanel() {
    Activate(PanelType::game, false);
    Activate(PanelType::level, false);
    Activate(PanelType::win, true);
}

void PanelManager::LosePanel() {
    Activate(PanelType::game, false);
    Activate(PanelType::level, false);
    Activate(PanelType::lose, true);
}

// Hides the play panels as well, so leaving the settings has to show them again.
void PanelManager::SettingsPanel() {
    DisableAll();
    Activate(PanelType::settings, true);
}

void PanelManager::DevPanel() {
    DisableAll();
    Activate(PanelType::dev, true);
}

void PanelManager::StartGame() {
    SA::StartGame(true);
}

void PanelManager::NextScene() {
    SA::ReloadScene(1);
}

void PanelManager::ReloadScene(const std::string& /*occasion*/) {
    auto reload = [] {
        // Play is marked as over before the reload, in both the immediate and the deferred case.
        SA::SetIsGame(false);
        SA::ReloadScene(1);
    };
    // Without ads the reload has been requested by the time this returns; with ads it is left in
    // AdScript::afterInter, and the bool passed to it is ignored.
    if (!AdScript::adsActive) {
        reload();
        return;
    }
    AdScript::afterInter = [reload](bool) { reload(); };
}

bool PanelManager::Shown(PanelType panelType) const {
    // Looks at every holder of the kind, and a panel not built yet counts as not shown.
    for (PanelTypeHolder* holder : allPanels) {
        if (holder->panelType == panelType && holder->gameObject().activeSelf())
            return true;
    }
    return false;
}

std::vector<PanelType> PanelManager::VisibleKinds() const {
    std::vector<PanelType> kinds;
    // Relies on the kinds being numbered 0 to 7; one numbered 8 or more would be left out of the
    // result.
    for (int k = 0; k < 8; ++k) {
        if (Shown(static_cast<PanelType>(k)))
            kinds.push_back(static_cast<PanelType>(k));
    }
    return kinds;
}

}  // namespace StandardAssets
