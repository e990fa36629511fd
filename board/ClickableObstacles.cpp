// Stickman obstacles: chained pairs, ice, the hidden mark and the cart's style and colour.
#include <algorithm>

#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "board/SettingsScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/SA.h"
#include "rules/BoardSteps.h"

using engine::Vector3;
using StandardAssets::SA;

namespace {
// Shows and removes a stickman's obstacles. The Set methods bring the scene objects in line with
// the stored flags, while the Check methods play an obstacle's removal, emit its event and clear
// its flag, for ice only once thawed. SetChains must run before CheckChain, since it gathers the
// links that CheckChain throws off and CloseChainObjects later shrinks. Particle effects are
// detached before their parent is hidden, so that they can play on.
std::vector<engine::Rigidbody*> ActiveLinks(engine::GameObject* chainObject) {
    if (chainObject == nullptr)
        return {};
    return chainObject->GetComponentsInChildren<engine::Rigidbody>(false);
}

// The object is held by a reference that is tested on completion, so one destroyed while shrinking
// is left alone.
void ShrinkAndHide(engine::Transform& t, float seconds, engine::Ease ease) {
    engine::Ref<engine::GameObject> object(&t.gameObject());
    engine::Tweens::Scale(t, Vector3::zero(), seconds)->SetEase(ease).OnComplete([object] {
        if (object)
            object->SetActive(false);
    });
}
}  // namespace

// The direction comes from isChained, set earlier; a null partner overrides it with NONE. Chains
// are built only when a direction remains and neither side exists yet.
void ClickableObject::SetChains(ClickableObject* partner) {
    chainedObj = partner;
    if (partner == nullptr)
        isChained = ChainDirection::NONE;
    if (isChained != ChainDirection::NONE && rightChainObj == nullptr && leftChainObj == nullptr &&
        buildChains != nullptr) {
        // Woken when shown, as the parts of a stickman built whole are.
        engine::World::ConstructionScope scope;
        buildChains(*this);
    }
    if (rightChainObj != nullptr)
        rightChainObj->SetActive(isChained == ChainDirection::RIGHT);
    if (leftChainObj != nullptr)
        leftChainObj->SetActive(isChained == ChainDirection::LEFT);
    // Gathered after the switching above, because inactive children are left out: a stickman
    // chained to the right gets links in rightChains and an empty leftChains.
    rightChains = ActiveLinks(rightChainObj);
    leftChains = ActiveLinks(leftChainObj);
}

void ClickableObject::CheckChain() {
    GameManager::Emit(BoardEvents::AtCell(BoardEventKind::ChainDropped, myCoor.x, myCoor.y));
    bool right = isChained == ChainDirection::RIGHT;
    engine::GameObject* chainObject =
        right ? rightChainObj : (isChained == ChainDirection::LEFT ? leftChainObj : nullptr);
    if (chainObject != nullptr) {
        if (auto* ps = chainObject->GetComponentInChildren<engine::ParticleSystem>(true)) {
            ps->transform().SetParent(nullptr, true);
            ps->Play();
        }
    }
    // Each link is freed from the chain object, which is switched off below, and handed to physics
    // so that it falls.
    for (engine::Rigidbody* link : right ? rightChains : leftChains) {
        link->transform().SetParent(nullptr, true);
        link->isKinematic = false;
        link->useGravity = true;
        float a = engine::Random::Range(-0.5f, 0.5f);
        float b = engine::Random::Range(-1.0f, 1.0f);
        float c = engine::Random::Range(-0.1f, 0.2f);
        // The jitter leaves z between -1.1 and -0.8, so links always fly toward negative z.
        // Offsets of 0.5, 1 and 0.2 give (0.5, 1, -0.8), which is normalised, so the impulse is 2
        // whatever the draw.
        Vector3 direction = (Vector3{0, 0, -1} + Vector3{a, b, c}).normalized();
        link->AddForce(direction * 2.0f, engine::ForceMode::Impulse);
    }
    // The links fly for a quarter of a second before they shrink. Their lists must stay filled
    // until then, so they are not cleared here.
    engine::Invoke(this, &ClickableObject::CloseChainObjects, 0.25f);
    if (rightChainObj != nullptr)
        rightChainObj->SetActive(false);
    if (leftChainObj != nullptr)
        leftChainObj->SetActive(false);
    isChained = ChainDirection::NONE;
    chainedObj = nullptr;
    Keep(BoardSteps::DropChain);
}

void ClickableObject::CloseChainObjects() {
    for (auto* list : {&rightChains, &leftChains}) {
        for (engine::Rigidbody* link : *list) ShrinkAndHide(link->transform(), 0.2f, engine::Ease::OutSine);
    }
}

void ClickableObject::SetIce() {
    for (engine::Transform* piece : iceParts) piece->gameObject().SetActive(isIced);
    if (!iceParts.empty()) {
        if (auto* outline = iceParts.front()->gameObject().GetComponentInParent<engine::Outline>())
            outline->Refresh();
    }
    if (isIced && anim != nullptr) {
        // The speed is saved before it is zeroed, for CheckIce to restore. A second call while
        // frozen would save 0.
        animSpeed = anim->speed;
        anim->speed = 0;
    }
}

// Each call removes the front piece, and with none left it does nothing, not even emit. Whether
// the ice is gone is decided by `thawed`, not by the pieces remaining.
void ClickableObject::CheckIce(bool thawed) {
    if (iceParts.empty())
        return;
    engine::Transform* piece = iceParts.front();
    iceParts.erase(iceParts.begin());
    if (auto* ps = piece->gameObject().GetComponentInChildren<engine::ParticleSystem>(true)) {
        ps->transform().SetParent(nullptr, true);
        ps->Play();
    }
    BoardEvent counted = BoardEvents::AtCell(BoardEventKind::IceCounted, myCoor.x, myCoor.y);
    counted.flag = thawed;
    GameManager::Emit(counted);
    ShrinkAndHide(*piece, 0.25f, engine::Ease::InBack);
    if (thawed) {
        isIced = false;
        if (anim != nullptr) {
            anim->SetBool("isWalking", false);
            anim->speed = animSpeed;
        }
    }
}

void ClickableObject::SetHidden() {
    if (hiddenText != nullptr)
        hiddenText->gameObject().SetActive(isHidden);
}

void ClickableObject::CheckHidden() {
    if (!isHidden)
        return;
    // Cleared before the looks are set again, since SetMaterial, SetOutline and SetCart all read
    // it.
    isHidden = false;
    GameManager::Emit(BoardEvents::AtCell(BoardEventKind::Revealed, myCoor.x, myCoor.y));
    if (ps_smoke != nullptr)
        ps_smoke->Play();
    if (hiddenText != nullptr)
        hiddenText->gameObject().SetActive(false);
    SetMaterial();
    SetOutline();
    SetCart();
}

// The closed cart is switched through its renderer and the open one through its whole object. A
// hidden stickman gets the NULL_ materials, so its cart does not give the colour away.
void ClickableObject::SetCart() {
    Colors c = isHidden ? Colors::NULL_ : myColor;
    const bool openCart = SA::SaveData.Cart() == StandardAssets::CartType::Open;
    auto* closed = cartObject != nullptr ? cartObject->GetComponent<engine::MeshRenderer>() : nullptr;
    if (closed != nullptr)
        closed->SetEnabled(SA::SaveData.Cart() == StandardAssets::CartType::Closed);
    if (openCartObject != nullptr)
        openCartObject->SetActive(openCart);
    const auto& m = SettingsScript::GetCartMaterials(c);
    // The open cart needs three materials: its body takes the second and third, and its children 1
    // and 2, where present, take the first. The closed cart takes the list as it is.
    if (openCart && SA::SaveData.cartColor == 1 && openCartObject != nullptr && m.size() >= 3) {
        if (auto* open = openCartObject->GetComponent<engine::MeshRenderer>())
            open->SetMaterials({m[1], m[2], m[2]});
        for (int i : {1, 2}) {
            if (i < openCartObject->transform().childCount()) {
                auto* r = openCartObject->transform()
                              .GetChild(i)
                              ->gameObject()
                              .GetComponent<engine::MeshRenderer>();
                if (r != nullptr)
                    r->SetMaterials({m[0]});
            }
        }
    }
    if (SA::SaveData.cartColor == 1 && closed != nullptr && !m.empty())
        closed->SetMaterials(m);
}
