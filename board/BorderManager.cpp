// Border placement from the widest column of each stage.
#include "board/BorderManager.h"

#include <algorithm>

#include "board/LevelSpawnManager.h"
#include "board/SettingsScript.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

// Points at the component that woke last, and is null before the first Awake.
engine::SingletonRef<BorderManager> BorderManager::instance;

void BorderManager::Awake() {
    instance = this;
}

// Clears the pointer only while it still names this component: if a newer one has already taken
// over in Awake, the old one's destruction must not wipe it.
void BorderManager::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void BorderManager::SetBorder() {
    // Hiding both lists first means that a stage the new level lacks, or a missing level, leaves
    // its borders off.
    for (auto* list : {&left, &right}) {
        for (engine::GameObject* border : *list) border->SetActive(false);
    }
    const LevelScript* level = LevelSpawnManager::currentLevel;
    LevelSpawnManager* spawner = LevelSpawnManager::scr;
    if (level == nullptr)
        return;
    for (std::size_t s = 0; s < level->stages.size(); ++s) {
        if (s >= left.size() || s >= right.size())
            break;
        // Starting from 0 makes an empty grid count as one cell, with borders at columns -1 and 1.
        int maxX = 0, maxY = 0;
        for (const ClickableData& entry : level->stages[s].bottomList) {
            maxX = std::max(maxX, entry.coor.x);
            maxY = std::max(maxY, entry.coor.y);
        }
        int stage = static_cast<int>(s);
        auto place = [&](engine::GameObject* border, float column) {
            border->SetActive(true);
            engine::Vector3 front = SettingsScript::GetBottomPos({column, 0}, stage);
            border->transform().SetPosition(front);
            if (border->transform().childCount() > 0) {
                float back = SettingsScript::GetBottomPos({column, static_cast<float>(maxY)}, stage).z;
                // With front.z 0, back -6 and an overhang of 0.6, the rail is 7.2 long and centred
                // at -3.
                float length = front.z - back + 2 * railOverhang;
                engine::Transform* rail = border->transform().GetChild(0);
                engine::Vector3 at = rail->localPosition();
                rail->SetLocalPosition({at.x, at.y, (back - front.z) / 2});
                engine::Vector3 scale = rail->localScale();
                rail->SetLocalScale({scale.x, scale.y, length});
            }
            if (spawner != nullptr && s < spawner->stageTransforms.size()) {
                border->transform().SetParent(spawner->stageTransforms[s], true);
            }
        };
        place(left[s], -1);
        // For a widest column of 4 the right border stands at column 5.
        place(right[s], static_cast<float>(maxX + 1));
    }
}
