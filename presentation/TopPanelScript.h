// The top panel's row of stage circles, one per stage of the level.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Templates.h"

namespace engine {
class Transform;
}

class UI_StageCircle;

class TopPanelScript : public engine::Component {
public:
    engine::Transform* stagesParent = nullptr;
    engine::TemplateRef stagePref;
    std::vector<UI_StageCircle*> stageCircles;
    /// Builds the circles when the panel starts (it is created after the level's spawner).
    bool initOnStart = false;

    void Init();

protected:
    void Start() override;
};
