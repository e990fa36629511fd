// Switches the game scene's panels by kind through the named transitions of play, and forwards
// the start and next-level buttons to the facade.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "framework/PanelType.h"

namespace StandardAssets {

class PanelTypeHolder;

class PanelManager : public engine::Component {
public:
    static engine::SingletonRef<PanelManager> manager;
    std::vector<PanelTypeHolder*> allPanels;

    void Activate(PanelType panelType, bool activate);
    void DisableAll();
    void MenuPanel();
    void GamePanel();
    void WinPanel();
    void LosePanel();
    void SettingsPanel();
    void DevPanel();
    void StartGame();
    void NextScene();
    void ReloadScene(const std::string& s);
    /// Whether a panel of that kind is switched on.
    bool Shown(PanelType panelType) const;
    /// The kinds whose panel is switched on now, in kind order (for the driver's state).
    std::vector<PanelType> VisibleKinds() const;
    /// Collects the panels now (the manager also does it when it starts).
    void CollectPanels();
    /// A panel of `panelType` built only when it is first shown, by `build`, which returns its
    /// holder: one seldom opened costs nothing while the scene starts.
    void BuildWhenShown(PanelType panelType, std::function<PanelTypeHolder*()> build);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool collected_ = false;
    std::vector<std::pair<PanelType, std::function<PanelTypeHolder*()>>> unbuilt_;
};

}  // namespace StandardAssets
