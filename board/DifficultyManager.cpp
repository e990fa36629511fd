// The difficulty banner's flash, scale and fade animations.
#include "board/DifficultyManager.h"

#include "board/LevelSpawnManager.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/GraphicTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using engine::Vector3;

// Turns the current level's difficulty into markers and a short banner. SetDifficulty switches the
// marker objects, looks up the matching entry through GetData and passes it to Banner, which
// starts tweens that then run on their own. The lookup goes through the instance registered in
// Awake, so without it no banner plays. The panel has to be switched on before the banner, because
// the last background tween switches it off again.
engine::SingletonRef<DifficultyManager> DifficultyManager::instance;

void DifficultyManager::Awake() {
    instance = this;
}

void DifficultyManager::OnDestroy() {
    // Only the registered component clears the pointer, so destroying an older one leaves a newer
    // registration in place.
    if (instance == this)
        instance = nullptr;
}

// The first entry with a matching difficulty wins. The result points into the instance's own list,
// so it holds only while that list is unchanged; it is null without an instance or a matching
// entry.
const DifficultyData* DifficultyManager::GetData(Difficulties difficulty) {
    if (instance == nullptr)
        return nullptr;
    for (const DifficultyData& d : instance->difficultyDatas) {
        if (d.difficulty == difficulty)
            return &d;
    }
    return nullptr;
}

void DifficultyManager::SetDifficulty() {
    const LevelScript* level = LevelSpawnManager::currentLevel;
    // With no current level the difficulty counts as Normal, which turns both markers and the
    // panel off.
    Difficulties dif = level != nullptr ? level->levelDifficulty : Difficulties::Normal;
    if (hardObj != nullptr)
        hardObj->SetActive(dif == Difficulties::Hard);
    if (veryhardObj != nullptr)
        veryhardObj->SetActive(dif == Difficulties::VeryHard);
    if (dif == Difficulties::Normal) {
        if (panelBackground != nullptr)
            panelBackground->gameObject().SetActive(false);
        return;
    }
    if (panelBackground != nullptr)
        panelBackground->gameObject().SetActive(true);
    const DifficultyData* data = GetData(dif);
    if (data == nullptr)
        return;
    if (icon != nullptr)
        icon->sprite = data->img;
    if (panelDifficultyText != nullptr) {
        panelDifficultyText->text = data->text + "\nLEVEL";
        panelDifficultyText->color = data->textColor;
        panelDifficultyText->outlineColor = data->outlineColor;
    }
    Banner(*data);
}

void DifficultyManager::Banner(const DifficultyData& data) {
    if (panelBackground != nullptr) {
        engine::Image* background = panelBackground;
        engine::Color rest = panelStartColor;
        background->color = rest;
        // The background takes 0.75 s to reach the difficulty's colour, waits 0.25 s and returns
        // in 0.2 s, so the panel goes off after about 1.2 s. The pointer and the colour are
        // captured by value because the callbacks run after this method has returned.
        engine::ColorTo(*background, data.panelBackgroundColor, 0.75f)->OnComplete([background, rest] {
            engine::ColorTo(*background, rest, 0.2f)->SetDelay(0.25f).OnComplete([background] {
                background->gameObject().SetActive(false);
            });
        });
    }
    Vector3 iconScale = icon != nullptr ? icon->transform().localScale() : Vector3::one();
    auto pulse = [iconScale](engine::Graphic* g) {
        if (g == nullptr)
            return;
        g->transform().SetLocalScale(g->transform().localScale() * 1.2f);
        engine::Tweens::Scale(g->transform(), iconScale, 0.75f)->OnComplete([g, iconScale] {
            engine::Tweens::Scale(g->transform(), iconScale * 1.2f, 0.2f)->SetDelay(0.25f);
        });
        // The fade uses the same 0.75, 0.25 and 0.2 second steps as the background, so the graphic
        // reaches zero alpha at about the time the panel is switched off.
        engine::FadeTo(*g, 1.0f, 0.75f)->OnComplete([g] { engine::FadeTo(*g, 0.0f, 0.2f)->SetDelay(0.25f); });
    };
    pulse(icon);
    pulse(panelDifficultyText);
}
