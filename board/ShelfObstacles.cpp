// Shelf obstacles: the glass pane and its shards, the three chains with their counter and
// padlock, and the cover of a hidden shelf.
#include "board/GameManager.h"
#include "board/ShelfObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/SA.h"
#include "rules/BoardTiming.h"

using engine::Vector3;
using StandardAssets::SA;

namespace {
// Shows, breaks and clears away what blocks a shelf: glass, chains and cover. The Set methods put
// each obstacle in its starting look from the shelf's flags, row and save switches. Breaking runs
// in two stages: the whole part is hidden and its loose pieces are shown and pushed, then a
// delayed call shrinks the pieces and switches them off. CheckChain turns the count it is given
// into the right break for that hit, and on release schedules the offer of the shelf's items.
// Scene parts may be null, and most uses test for that first.
void ShowIf(engine::GameObject* object, bool show) {
    if (object != nullptr)
        object->SetActive(show);
}
}  // namespace

void ShelfObject::SetGlass() {
    // A pane shows only on an uncovered shelf behind the front row, with the glass switch on.
    bool show = SA::SaveData.shelfGlass && myCoor.y > 0 && !isHidden;
    ShowIf(glassObject, show);
    if (ps_shatter != nullptr)
        ps_shatter->gameObject().SetActive(show);
}

void ShelfObject::BreakGlass() {
    if (!SA::SaveData.shelfGlass || isHidden)
        return;
    if (img_crack != nullptr)
        img_crack->gameObject().SetActive(false);
    ShowIf(glassObject, false);
    Vector3 shelfPos = transform().position();
    for (engine::Rigidbody* shard : glassPieces) {
        shard->gameObject().SetActive(true);
        float r = engine::Random::Range(2.0f, 5.0f);
        // The push grows with the shard's distance from the shelf's position, so outer shards fly
        // harder: at distance 0.5 and r = 4 the impulse is 2.
        shard->AddRelativeForce((shard->transform().position() - shelfPos) * r, engine::ForceMode::Impulse);
        float a = engine::Random::Range(-1.0f, 1.0f);
        float b = engine::Random::Range(-1.0f, 1.0f);
        float c = engine::Random::Range(-1.0f, 1.0f);
        float t = engine::Random::Range(10.0f, 50.0f);
        shard->AddTorque(Vector3{a, b, c} * t, engine::ForceMode::Impulse);
    }
    if (ps_shatter != nullptr)
        ps_shatter->Play();
    // The shards fly for 0.25 s before CloseGlass starts its 0.2 s shrink, so they are gone about
    // 0.45 s after the break.
    engine::Invoke(this, &ShelfObject::CloseGlass, 0.25f);
}

void ShelfObject::CloseGlass() {
    for (engine::Rigidbody* shard : glassPieces) {
        // The callback holds a Ref to the shard's object, not a bare pointer, because the object
        // may be destroyed before the shrink ends.
        engine::Ref<engine::GameObject> object(&shard->gameObject());
        engine::Tweens::Scale(shard->transform(), Vector3::zero(), 0.2f)
            ->SetEase(engine::Ease::OutQuart)
            .OnComplete([object] {
                if (object)
                    object->SetActive(false);
            });
    }
}

void ShelfObject::SetChain() {
    // The builder runs only for a chained shelf without chain parts, and before the ShowIf calls,
    // which need the pointers it fills in.
    if (isChained && chainObj == nullptr && buildChains != nullptr) {
        // Woken when shown, as the parts of a shelf built whole are.
        engine::World::ConstructionScope scope;
        buildChains(*this);
    }
    ShowIf(chainObj, isChained);
    ShowIf(chainObj2, isChained);
    ShowIf(chainObj3, isChained);
    ShowIf(lockObj, isChained);
    if (txt_chain != nullptr)
        txt_chain->gameObject().SetActive(isChained);
    if (img_crack != nullptr) {
        img_crack->gameObject().SetActive(SA::SaveData.shelfGlass && myCoor.y > 0 && !isHidden);
        engine::Color c = img_crack->color;
        // The crack picture starts fully transparent even when its object is active; the first hit
        // on a glass shelf makes it visible.
        c.a = 0;
        img_crack->color = c;
    }
    chainCount = 3;
    chainCountBase = 3;
    if (txt_chain != nullptr)
        txt_chain->text = std::to_string(chainCount);
}

// The caller supplies both the count and the release, and this method only shows them. The event
// goes out before any part changes.
void ShelfObject::CheckChain(int chainsLeft, bool released) {
    BoardEvent counted = BoardEvents::AtCell(BoardEventKind::ChainCounted, myCoor.x, myCoor.y);
    counted.count = static_cast<std::int16_t>(chainsLeft);
    counted.flag = released;
    counted.hidden = isHidden;
    GameManager::Emit(counted);
    chainCount = chainsLeft;
    if (txt_chain != nullptr)
        txt_chain->text = std::to_string(chainCount);
    if (lockObj != nullptr) {
        engine::Tweens::PunchRotation(lockObj->transform(), lockObj->transform().forward() * 10.0f, 0.8f, 5,
                                      0.2f);
    }
    // Hits are counted from the base of 3, so 2 chains left means hit 1 and 1 left means hit 2.
    // Without glass, hit 1 breaks the third chain, hit 2 the second and the release the first.
    // With glass, hit 1 only shows the crack, hit 2 breaks the first chain, and the release breaks
    // the other two and the pane.
    int hits = chainCountBase - chainCount;
    bool glass = SA::SaveData.shelfGlass;
    if (hits == 1) {
        if (!glass) {
            BreakChain3();
        } else {
            if (img_crack != nullptr) {
                engine::Color c = img_crack->color;
                c.a = 0.75f;
                img_crack->color = c;
            }
        }
    } else if (hits == 2) {
        if (!glass) {
            BreakChain2();
        } else {
            BreakChain();
        }
    }
    if (released) {
        if (txt_chain != nullptr) {
            // The label shrinks before it is switched off, and the Ref guards against its object
            // being destroyed meanwhile.
            engine::Ref<engine::GameObject> text(&txt_chain->gameObject());
            engine::Tweens::Scale(txt_chain->transform(), Vector3::zero(), 0.2f)
                ->SetEase(engine::Ease::OutBack)
                .OnComplete([text] {
                    if (text)
                        text->SetActive(false);
                });
        }
        if (!glass) {
            BreakChain();
        } else {
            BreakChain2();
            BreakChain3();
            BreakGlass();
        }
        if (lockObj != nullptr) {
            if (auto* animator = lockObj->GetComponent<engine::Animator>())
                animator->SetBool("play", true);
        }
        isChained = false;
        // Marks the offer as due until LastCheck runs after the release delay and clears the mark.
        offerPending = true;
        engine::Invoke(this, &ShelfObject::LastCheck, BoardTiming::chainReleaseDelaySeconds);
    }
}

void ShelfObject::BreakChain() {
    BreakChainPieces(chainObj, chainFractures, &ShelfObject::CloseChainObjects);
}
void ShelfObject::BreakChain2() {
    BreakChainPieces(chainObj2, chainFractures2, &ShelfObject::CloseChainObjects2);
}
void ShelfObject::BreakChain3() {
    BreakChainPieces(chainObj3, chainFractures3, &ShelfObject::CloseChainObjects3);
}

// Each chain passes its own clear method because the delayed call takes no arguments and so could
// not be told which pieces to shrink.
void ShelfObject::BreakChainPieces(engine::GameObject* chain, const std::vector<engine::Transform*>& pieces,
                                   void (ShelfObject::*clear)()) {
    ShowIf(chain, false);
    for (engine::Transform* piece : pieces) {
        piece->gameObject().SetActive(true);
        float a = engine::Random::Range(-0.5f, 0.5f);
        float b = engine::Random::Range(-0.5f, 0.5f);
        float c = engine::Random::Range(-0.5f, 0.5f);
        // The jitter of up to 0.5 keeps z between -1.5 and -0.5, so the vector is never zero and
        // can be normalised. Every piece with a body then gets an impulse of 2, whatever its
        // direction.
        Vector3 direction = (Vector3{0, 0, -1} + Vector3{a, b, c}).normalized();
        if (auto* body = piece->gameObject().GetComponent<engine::Rigidbody>()) {
            body->AddForce(direction * 2.0f, engine::ForceMode::Impulse);
        }
    }
    engine::Invoke(this, clear, 0.5f);
}

void ShelfObject::ClearChainPieces(const std::vector<engine::Transform*>& pieces) {
    for (engine::Transform* piece : pieces) {
        engine::Ref<engine::GameObject> object(&piece->gameObject());
        engine::Tweens::Scale(*piece, Vector3::zero(), 0.2f)
            ->SetEase(engine::Ease::OutSine)
            .OnComplete([object] {
                if (object)
                    object->SetActive(false);
            });
    }
}

void ShelfObject::CloseChainObjects() {
    ClearChainPieces(chainFractures);
}
void ShelfObject::CloseChainObjects2() {
    ClearChainPieces(chainFractures2);
}
void ShelfObject::CloseChainObjects3() {
    ClearChainPieces(chainFractures3);
}

void ShelfObject::SetHidden() {
    ShowIf(hiddenObj, isHidden);
    if (txt_hidden != nullptr)
        txt_hidden->gameObject().SetActive(isHidden);
}

void ShelfObject::RevealHidden() {
    // A shelf that is not covered, or was revealed before, plays no particles.
    if (!isHidden)
        return;
    isHidden = false;
    if (ps_hidden != nullptr)
        ps_hidden->Play();
    ShowIf(hiddenObj, false);
    if (txt_hidden != nullptr)
        txt_hidden->gameObject().SetActive(false);
}
