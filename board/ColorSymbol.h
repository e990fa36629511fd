// The colour-blind mark of a stickman or an item: its colour's symbol, shown while colour-blind
// mode is on, kept upright and facing the camera just in front of the object it marks.
#pragma once

#include "data/Colors.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Text;
}  // namespace engine

class ColorSymbol : public engine::Component {
public:
    /// World units: the mark's width, and how far in front of this object (toward the camera).
    float size = 0.35f;
    float towardCamera = 0.3f;
    /// The mark itself, a child switched on and off. A mesh mark (in the world) has `renderer`;
    /// an interface mark has `glyph` and is not moved.
    engine::GameObject* mark = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    engine::Text* glyph = nullptr;

    /// The colour the player sees on the object; NULL (hidden, uncoloured) shows no mark. Before
    /// the component wakes up the colour is only kept, and applied when it does.
    void SetColor(Colors color);
    Colors color() const { return color_; }
    bool shown() const;
    /// Shows or hides every mark of the scene after colour-blind mode changed.
    static void RefreshAll();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void ApplyLook();
    void ShapeMesh();
    void Refresh();

    Colors color_ = Colors::NULL_;
    bool awake_ = false;
    bool meshStale_ = false;
};
