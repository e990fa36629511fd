// A stickman of the grid: its set-up, the tap rules, the walk to a slot, collecting items,
// finishing and leaving, and its obstacles (chain, ice, hidden, cart).
#pragma once

#include <functional>
#include <vector>

#include "data/ChainDirection.h"
#include "data/Colors.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "rules/Refusal.h"

struct BoardState;

namespace engine {
class Animator;
class GameObject;
class Outline;
class ParticleSystem;
class Rigidbody;
class SkinnedMeshRenderer;
class Text;
class Transform;
}  // namespace engine

class ColorSymbol;
class ItemScript;
class ShelfObject;
class SlotObject;

class ClickableObject : public engine::Component {
public:
    // Stickmen walking to a slot; the end check and the packing wait while it is not empty.
    static std::vector<ClickableObject*> movingObjects;
    static bool onceTutorial;
    static bool onceTutorialShelfClose;

    engine::Transform* tr = nullptr;
    Colors myColor = Colors::NULL_;
    engine::Vector2Int myCoor{0, 0};
    std::vector<ItemScript*> myItems;
    std::vector<engine::Transform*> cartPoints, noCartPoints, noCart2Points;
    std::vector<engine::SkinnedMeshRenderer*> stickmanRends;
    /// The colour-blind mark; follows the colour shown (none while hidden).
    ColorSymbol* colorSymbol = nullptr;
    engine::Outline* stickmanOutline = nullptr;
    engine::Outline* cartOutline = nullptr;
    engine::Animator* anim = nullptr;
    engine::Text* countText = nullptr;
    engine::Text* hiddenText = nullptr;
    engine::GameObject* dots = nullptr;
    engine::GameObject* cartObject = nullptr;
    engine::GameObject* openCartObject = nullptr;
    int stageIndex = 0;
    /// Its entry in the state the game keeps (`GameManager::board`), or -1 off the played stage.
    int boardIndex = -1;
    bool isClicked = false;
    engine::Transform* headTarget = nullptr;
    SlotObject* mySlot = nullptr;
    bool onceAnimChange = false;
    engine::ParticleSystem* ps_doneStars = nullptr;
    std::function<void()> tutorialAction;
    /// The shelf the first level's hand-over holds.
    engine::Vector2Int handOverShelf{0, 0};
    bool isMoving = false;
    /// True during a jump to another slot; it collects when it lands there.
    bool isJumping = false;
    engine::TweenPtr shakeTween;
    std::vector<engine::GameObject*> greenDots;
    engine::ParticleSystem* ps_smoke = nullptr;
    bool isHidden = false;
    bool isIced = false;
    std::vector<engine::Transform*> iceParts;
    float animSpeed = 1;
    ChainDirection isChained = ChainDirection::NONE;
    engine::GameObject* rightChainObj = nullptr;
    engine::GameObject* leftChainObj = nullptr;
    engine::Transform* rightChainPivot = nullptr;
    engine::Transform* leftChainPivot = nullptr;
    ClickableObject* chainedObj = nullptr;
    std::vector<engine::Rigidbody*> rightChains, leftChains;
    /// Builds both chains above (null until then) under a stickman when it is first chained.
    static void (*buildChains)(ClickableObject& stickman);

    // Set-up and looks.
    void Init(Colors color, engine::Vector2Int coor, bool hide, bool ice, ChainDirection chain, int sI);
    void SetMaterial();
    void SetOutline();

    // Tap and walk.
    void Click(bool force);
    void Shake(bool chain);
    void MoveToSlot();
    /// One row forward, as the rules moved it; `revealed` when it reached the front row hidden.
    void MoveForward(bool revealed);
    void ChangeSlot(SlotObject* s);
    void Move(std::vector<engine::Vector3> path, bool toSlot, std::function<void()> act);
    void Jump(engine::Transform* target, std::function<void()> act);
    /// The points of the walk to `mySlot` (one point, or the 13-point path round the grid).
    std::vector<engine::Vector3> WalkPath() const;

    // Collection.
    void CheckShelves();
    /// Takes `item` off `shelf`: it flies to the next carrying point after `delaySeconds`, and its
    /// landing counts; `finishes` when it is the third.
    void Take(ShelfObject& shelf, ItemScript& item, float delaySeconds, bool finishes);
    engine::Transform* GetTarget();
    /// The pose for carrying items without a cart, taken with the first item.
    void SetCarryPose();
    /// Puts `item` in its hands at once, landed (a board built with items already taken).
    void Hold(ItemScript& item);
    void SetCountText();
    void SetCountDots(int c);
    void CloseCountDots();
    void Done();
    void DoneMove();
    void TutorialFunction();
    void TutB();

    // Obstacles.
    /// Ties this stickman to `partner` in its own chain direction, or unchains it when none.
    void SetChains(ClickableObject* partner);
    void CheckChain();
    void CloseChainObjects();
    void SetIce();
    /// A tap has cracked one piece of the ice, as the rules counted it; `thawed` when it was the last.
    void CheckIce(bool thawed);
    void SetHidden();
    void CheckHidden();
    void SetCart();

    /// Landed items: those taken and no longer in flight.
    int LandedCount() const;
    /// The index of the slot it holds (standing in it, walking or jumping to it), or -1.
    int SlotIndex() const;

    void OnMouseUpAsButton() override;

protected:
    void Awake() override;

private:
    void CompleteShake();
    /// Keeps the game's state in step with a change of this stickman (nothing off the played stage).
    void Keep(void (*step)(BoardState& board, int stickman));
};
