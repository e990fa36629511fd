// The board's events turned into sounds, haptics and feedback.
#include "presentation/BoardEffects.h"

#include "board/CoinScript.h"
#include "board/FeedbackScript.h"
#include "framework/SA.h"
#include "presentation/SoundManager.h"

using StandardAssets::SA;

namespace {

// A chained shelf starts with three chains; the glass stands in for the first.
constexpr int kChains = 3;

void Sound(SoundType type) {
    SoundManager::PlaySound(type, 1, 1, 0);
}

void Haptic(SA::HapticTypes type) {
    SA::PlayHaptic(type);
}

/// A chain counted down breaks one of the shelf's pieces, each with its sound: the glass cracks at
/// the first tap, and a shelf freed of its chain loses every piece left.
void ChainSounds(const BoardEvent& e) {
    const bool glass = SA::SaveData.shelfGlass;
    const int hits = kChains - e.count;
    if (hits == 1)
        Sound(glass ? SoundType::glassCrack : SoundType::chain);
    else if (hits == 2)
        Sound(SoundType::chain);
    if (!e.flag)
        return;
    Sound(SoundType::chain);
    if (glass) {
        Sound(SoundType::chain);
        if (!e.hidden)
            Sound(SoundType::glassBreak);
    }
}

}  // namespace

void BoardEffects::Awake() {
    subscription_.Listen(&BoardEffects::Play);
}

void BoardEffects::Play(const BoardEvent& e) {
    switch (e.kind) {
        case BoardEventKind::WalkStarted:
            Sound(SoundType::tap);
            Haptic(SA::HapticTypes::LightImpact);
            break;
        case BoardEventKind::Refused:
            Haptic(SA::HapticTypes::MediumImpact);
            if (FeedbackScript::Instance != nullptr)
                FeedbackScript::Instance->ShowRefusal(e.why, e.point, e.count);
            Sound(SoundType::refusal);
            break;
        case BoardEventKind::ItemLanded:
            Sound(SoundType::collect);
            Haptic(SA::HapticTypes::MediumImpact);
            break;
        case BoardEventKind::Finished:
            Haptic(SA::HapticTypes::HeavyImpact);
            Sound(SoundType::objectDone);
            // The praise rises from the stickman that earned it.
            FeedbackScript::ShowFeedbackAt(e.point + engine::Vector3{0, 2.4f, 0});
            break;
        // A stickman's obstacle gives way: a light tap and its own sound.
        case BoardEventKind::ChainDropped:
        case BoardEventKind::IceCounted:
        case BoardEventKind::Revealed:
            Haptic(SA::HapticTypes::LightImpact);
            Sound(e.kind == BoardEventKind::ChainDropped ? SoundType::chain
                  : e.kind == BoardEventKind::IceCounted ? SoundType::ice
                                                         : SoundType::hidden);
            break;
        case BoardEventKind::ShelfArrived:
            if (SA::SaveData.shelfGlass && !e.hidden)
                Sound(SoundType::glassBreak);
            break;
        case BoardEventKind::ChainCounted:
            ChainSounds(e);
            break;
        case BoardEventKind::SlotBought:
        case BoardEventKind::Undone:
            if (CoinScript::instance != nullptr)
                CoinScript::instance->Refresh();
            break;
        case BoardEventKind::Lost:
            if (FeedbackScript::Instance != nullptr)
                FeedbackScript::Instance->ShowWarning();
            break;
        default:
            break;
    }
}
