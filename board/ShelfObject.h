// A shelf of the top field: its items on anchor points, moving one row forward when the shelf in
// front of it is done, vanishing when emptied, and its obstacles (glass, chain, cover).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2Int.h"

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
class Rigidbody;
class Text;
class Transform;
}  // namespace engine

struct BoardState;
struct ItemData;
class ItemScript;

class ShelfObject : public engine::Component {
public:
    engine::Transform* tr = nullptr;
    engine::Vector2Int myCoor{0, 0};
    bool isChained = false;
    bool isHidden = false;
    std::vector<ItemScript*> myItems;
    std::vector<engine::Transform*> points;
    int stageIndex = 0;
    /// Its entry in the stage's `topList`.
    int buildEntry = -1;
    /// Its entry in the state the game keeps (`GameManager::board`), or -1 off the played stage.
    int boardIndex = -1;
    engine::Transform* model = nullptr;
    bool isMoving = false;
    bool done = false;
    /// Set from the moment the shelf is due to offer its items (it reached the front row, or its
    /// chain broke) until it has offered them to the waiting stickmen.
    bool offerPending = false;
    engine::GameObject* glassObject = nullptr;
    std::vector<engine::Rigidbody*> glassPieces;
    engine::ParticleSystem* ps_shatter = nullptr;
    engine::Image* img_crack = nullptr;
    engine::GameObject* chainObj = nullptr;
    engine::GameObject* chainObj2 = nullptr;
    engine::GameObject* chainObj3 = nullptr;
    engine::GameObject* lockObj = nullptr;
    engine::Text* txt_chain = nullptr;
    int chainCount = 3;
    int chainCountBase = 3;
    std::vector<engine::Transform*> chainFractures, chainFractures2, chainFractures3;
    /// Builds the chain parts above (null until then) under a shelf when it is first chained.
    static void (*buildChains)(ShelfObject& shelf);
    engine::GameObject* hiddenObj = nullptr;
    engine::Text* txt_hidden = nullptr;
    engine::ParticleSystem* ps_hidden = nullptr;

    void Init(engine::Vector2Int c, bool chain, bool hide, const std::vector<const ItemData*>& iL, int sI);
    void MoveForward(int index);
    void Done(float delay);
    /// A tap has hit the chain: `chainsLeft` as the rules counted it, `released` when it breaks.
    void CheckChain(int chainsLeft, bool released);
    void CloseChainObjects();
    void CloseChainObjects2();
    void CloseChainObjects3();

    /// Height scale of the model for a shelf-size switch value.
    static float HeightScale(int shelfSize);

protected:
    void Awake() override;

private:
    void SpawnItems(const std::vector<const ItemData*>& list);
    void CheckItems();
    void MakeItemsCollectible();
    void OfferItems();
    void DoneDelay();
    void LastCheck();
    void SetGlass();
    void SetChain();
    void SetHidden();
    void BreakGlass();
    void CloseGlass();
    void BreakChain();
    void BreakChain2();
    void BreakChain3();
    void BreakChainPieces(engine::GameObject* chain, const std::vector<engine::Transform*>& pieces,
                          void (ShelfObject::*clear)());
    void ClearChainPieces(const std::vector<engine::Transform*>& pieces);
    void RevealHidden();
    /// Keeps the game's state in step with a change of this shelf (nothing off the played stage).
    void Keep(void (*step)(BoardState& board, int shelf));
};
