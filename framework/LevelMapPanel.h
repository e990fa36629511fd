// The level map opened from the top bar during play: every level reached in a scrolling grid,
// the level reached marked, the levels won replayable. Only the rows in view have buttons (a
// pool reused as the map scrolls), so a player far into the levels costs no more than a new one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class ScrollView;
class Text;
}  // namespace engine

namespace StandardAssets {

class ButtonClick;

class LevelMapPanel : public engine::Component {
public:
    /// One pooled level button.
    struct Cell {
        /// Switched off while its row is out of view.
        engine::GameObject* object = nullptr;
        /// Named "btn_level_N" after the level it shows.
        engine::GameObject* button = nullptr;
        engine::Image* image = nullptr;
        engine::Text* label = nullptr;
        /// Shown on the level reached.
        engine::GameObject* mark = nullptr;
        std::int32_t level = 0;
    };
    /// A level as the map shows it.
    struct Shown {
        std::int32_t level;
        bool won;
        bool current;
        std::string button;
    };

    engine::ScrollView* scroll = nullptr;
    /// Builds one cell under the content; called for each cell of the pool as the panel is set up.
    std::function<Cell(engine::Transform* content)> makeCell;
    int columns = 4;
    float cellPitch = 150;
    float padding = 20;
    engine::Color wonColor{0.3f, 0.74f, 0.4f};
    engine::Color currentColor{1, 0.82f, 0.25f};
    engine::Color skippedColor{0.5f, 0.53f, 0.62f};

    /// The top bar's button: opens the map while a level is being played.
    void Open();
    void Close();
    /// A level's button: a won level is replayed, the level reached is played, others do nothing.
    void Choose(std::int32_t level);
    /// The level reached: the save record's level + 1.
    static std::int32_t Reached();
    /// The levels whose buttons are on screen now, in order.
    std::vector<Shown> ShownLevels() const;
    /// The level a button named "btn_level_N" shows; 0 for any other object.
    static std::int32_t LevelOf(const engine::GameObject& button);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    /// Grows the pool to cover the viewport with a row partly out at each end (a taller screen
    /// shows more rows).
    void GrowPool();
    void Layout(float scrollPosition);
    void Bind(Cell& cell, std::int32_t level);

    std::vector<Cell> cells_;
    std::int32_t reached_ = 1;
    bool leaving_ = false;
    std::uint64_t scrollListener_ = 0;
};

}  // namespace StandardAssets
