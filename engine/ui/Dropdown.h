// A choice among options: its caption shows the chosen one; a click opens the list of options
// (each item named after the drop-down and its index, "cameraType_2"), a click on an item picks
// it, and a click beside the list closes it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class GameObject;
class Text;
class Transform;

class Dropdown : public Component, public IPointerClickHandler {
public:
    std::vector<std::string> options;
    Text* captionText = nullptr;
    /// A full-screen element to open the list in, so it draws over its neighbours; the
    /// drop-down's parent when null.
    Transform* listParent = nullptr;
    /// In the drop-down's local units.
    Vector2 itemSize{300, 46};
    Color itemColor{1, 1, 1, 1};
    Color selectedColor{0.78f, 0.9f, 1, 1};
    Color itemTextColor{0.12f, 0.14f, 0.28f, 1};
    int itemFontSize = 26;
    Event<int> onValueChanged;

    int value() const { return value_; }
    /// Clamped to the options; `notify` as Toggle's.
    void SetValue(int value, bool notify = true);
    bool expanded() const { return list_ != nullptr; }
    void Show();
    void Hide();
    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    void RefreshShownValue();
    int value_ = 0;
    GameObject* list_ = nullptr;
};

}  // namespace engine
