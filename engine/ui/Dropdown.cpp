// Opening, picking from and closing a drop-down's list.
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"

namespace engine {

// With three options, 7 becomes 2 and -1 becomes 0; with none the value is 0. The value and
// caption are updated before listeners run, so they see the new state. Setting the same value
// refreshes the caption but notifies nobody.
void Dropdown::SetValue(int value, bool notify) {
    int v = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
    bool changed = v != value_;
    value_ = v;
    RefreshShownValue();
    if (changed && notify)
        onValueChanged.Invoke(v);
}

// The range is checked again because options is public and may have shrunk since the value was
// set; the caption then keeps its old text.
void Dropdown::RefreshShownValue() {
    if (captionText != nullptr && value_ >= 0 && value_ < static_cast<int>(options.size()))
        captionText->text = options[static_cast<std::size_t>(value_)];
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (expanded()) {
        Hide();
    } else {
        Show();
    }
}

// The list hangs under another parent, not under the drop-down, so it has to be closed explicitly.
void Dropdown::OnDisable() {
    Hide();
}

void Dropdown::Show() {
    if (expanded() || options.empty())
        return;
    Transform* parent = listParent != nullptr ? listParent : transform().parent();
    if (parent == nullptr)
        return;
    using Layout = UiBuilder::Layout;
    // A transparent blocker over the whole parent: a click beside the list closes it.
    Image* blocker = UiBuilder::CreateImage(gameObject().name() + "_list", parent, Layout::Stretch(),
                                            Color(0, 0, 0, 0.2f));
    list_ = &blocker->gameObject();
    // The callbacks hold a Ref instead of a bare pointer because the list is not part of the
    // drop-down's own subtree; they do nothing once the Ref is empty.
    Ref<Dropdown> self(this);
    auto* close = list_->AddComponent<Button>();
    close->onClick.push_back([self] {
        if (self)
            self->Hide();
    });

    // Items are placed in world space, so the row height is scaled too: 46 at a scale of 2 gives a
    // step of 92.
    Vector3 scale = transform().lossyScale();
    float step = itemSize.y * scale.y;
    // Items line up under the drop-down's own rect, whatever its pivot.
    Vector3 origin = transform().position();
    if (auto* rect = gameObject().GetComponent<RectTransform>()) {
        auto corners = rect->GetWorldCorners();
        origin = (corners[0] + corners[2]) * 0.5f;
    }
    // The last item's far edge lies count + 0.5 steps from the origin. With 4 options and a step
    // of 46 that is 207, so an origin at y 200 opens upward and one at 300 downward.
    const float count = static_cast<float>(options.size());
    // Downward unless the list would leave the screen; then upward.
    float direction = origin.y - step * (count + 0.5f) < 0 ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < options.size(); ++i) {
        int index = static_cast<int>(i);
        Image* item = UiBuilder::CreateImage(gameObject().name() + "_" + std::to_string(i),
                                             &list_->transform(), Layout::At({0.5f, 0.5f}, {0, 0}, itemSize),
                                             index == value_ ? selectedColor : itemColor);
        item->cornerRadius = 8;
        // The extra 1 skips the drop-down's own row: going down with a step of 46, the offsets are
        // -46, -92 and so on.
        float offset = direction * step * (static_cast<float>(i) + 1.0f);
        item->transform().SetPosition({origin.x, origin.y + offset, origin.z});
        Text* label =
            UiBuilder::CreateText("txt_item", &item->transform(), Layout::Stretch({12, 0}, {-12, 0}),
                                  options[i], itemFontSize, itemTextColor, Text::Alignment::MiddleLeft);
        label->raycastTarget = false;
        auto* pick = item->gameObject().AddComponent<Button>();
        pick->onClick.push_back([self, index] {
            if (!self)
                return;
            // The value is set first, so onValueChanged listeners run while the list is still
            // open.
            self->SetValue(index);
            self->Hide();
        });
    }
}

// The items are children of the blocker and go with it. Clearing the pointer at once makes
// expanded() false, so Show can open a new list.
void Dropdown::Hide() {
    if (list_ == nullptr)
        return;
    Destroy(list_);
    list_ = nullptr;
}

}  // namespace engine
