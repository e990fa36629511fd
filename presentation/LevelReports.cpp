// The level start and finish events, and undos, as analytics events.
#include "presentation/LevelReports.h"

#include "board/LevelSpawnManager.h"
#include "engine/device/AnalyticsClient.h"
#include "framework/SA.h"

using StandardAssets::SA;

void LevelReports::Awake() {
    subscription_.Listen(&LevelReports::Report);
}

void LevelReports::Report(const BoardEvent& e) {
    if (e.kind == BoardEventKind::LevelStarted) {
        SA::Analytics().GameStarted(e.count);
    } else if (e.kind == BoardEventKind::LevelFinished) {
        // The score is the size of the level's first stage.
        float score = 0;
        if (const LevelScript* level = LevelSpawnManager::currentLevel;
            level != nullptr && !level->stages.empty()) {
            score = static_cast<float>(level->stages[0].bottomList.size());
        }
        SA::Analytics().GameFinished(e.flag, score, e.count);
    } else if (e.kind == BoardEventKind::Undone) {
        SA::Analytics().MoveUndone(SA::GetLevelNumber(), e.count);
    }
}
