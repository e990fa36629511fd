// Copying the save record into the controls and back.
#include "presentation/DevPanel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/SA.h"

using StandardAssets::SA;

namespace {

// Carries the save record's values into a panel of controls and back. Enabling the panel fills the
// controls; Call goes the other way, level first, and the other values are stored and saved only
// if the level was accepted. The Show and Store helpers skip a control that is not set, which
// leaves its field in the record as it was.
void Show(engine::Toggle* t, bool v) {
    if (t != nullptr)
        t->SetIsOn(v, false);
}
void Show(engine::Dropdown* d, int v) {
    if (d != nullptr)
        d->SetValue(v, false);
}
void Store(engine::Toggle* t, bool& field) {
    if (t != nullptr)
        field = t->isOn();
}
// Through the save record's own check, so a control never stores a value outside the member's
// range (the game would play it as something broken).
void Store(int value, std::string_view member) {
    // The name must be one that FindMember knows, since its result is dereferenced directly. A
    // refused value is only logged, and ChangeValues goes on to the next control.
    std::string error;
    if (!SA::SaveData.SetInt(*StandardAssets::SaveData::FindMember(member), value, &error)) {
        engine::Log::Error("SA: " + error);
    }
}
void Store(engine::Dropdown* d, std::string_view member) {
    if (d != nullptr)
        Store(d->value(), member);
}

}  // namespace

void DevPanel::OnEnable() {
    Fill();
}

void DevPanel::Fill() {
    const auto& save = SA::SaveData;
    // Widened before the one is added, so the largest int level cannot overflow.
    if (ipf != nullptr)
        ipf->SetText(std::to_string(static_cast<long long>(save.level) + 1), false);
    Show(glassShelf, save.shelfGlass);
    Show(withCart, save.cartType);
    Show(cameraType, save.cameraType);
    Show(cartColor, save.cartColor);
    Show(shelfSize, save.shelfSize);
    Show(itemType, save.itemType);
    Show(directlyToSlot, save.directlyToSlot);
    Show(collectibleItemOutline, save.collectibleItemOutline);
    Show(flyingItemOutline, save.flyingItemOutline);
    Show(backStickmenDarkColor, save.backStickmenDarkColor);
    Show(backItemDarkColor, save.backItemDarkColor);
    Show(blackThinOutlineForEverything, save.blackThinOutlineForEverything);
    if (slotCount != nullptr)
        slotCount->SetValue(static_cast<float>(save.slotCount), false);
    // The label is read back from the slider, not from the record, so it matches what the slider
    // holds after the fill.
    RefreshSlotCountText();
}

void DevPanel::RefreshSlotCountText() {
    if (slotCountText != nullptr && slotCount != nullptr) {
        slotCountText->text = std::to_string(static_cast<int>(slotCount->value()));
    }
}

bool DevPanel::Call() {
    if (!ChangeLevel())
        return false;
    ChangeValues();
    return true;
}

bool DevPanel::ChangeLevel() {
    // A missing input field counts as an empty entry and is refused like one.
    std::string entry = ipf != nullptr ? ipf->text() : std::string();
    auto first = entry.find_first_not_of(" \t");
    auto last = entry.find_last_not_of(" \t");
    std::string trimmed = first == std::string::npos ? std::string() : entry.substr(first, last - first + 1);
    int n = 0;
    // The number must use up the whole trimmed text: " 12 " gives 12, while "12a" stops at the
    // letter and is refused. An entry too large for an int fails through ec.
    auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), n);
    if (trimmed.empty() || ec != std::errc() || end != trimmed.data() + trimmed.size()) {
        engine::Log::Error("LEVEL MUST BE A WHOLE NUMBER!");
        return false;
    }
    // An entry of 5 is stored as 4, and 0 or a negative entry becomes 0. The subtraction is done
    // in long long because the smallest int minus one would overflow. This changes memory only;
    // the save comes at the end of ChangeValues.
    SA::SaveData.level = static_cast<int>(std::max<long long>(0, static_cast<long long>(n) - 1));
    return true;
}

void DevPanel::ChangeValues() {
    auto& save = SA::SaveData;
    Store(glassShelf, save.shelfGlass);
    Store(withCart, "cartType");
    Store(cameraType, "cameraType");
    Store(cartColor, "cartColor");
    Store(shelfSize, "shelfSize");
    Store(itemType, "itemType");
    Store(directlyToSlot, save.directlyToSlot);
    Store(collectibleItemOutline, save.collectibleItemOutline);
    Store(flyingItemOutline, save.flyingItemOutline);
    Store(backStickmenDarkColor, save.backStickmenDarkColor);
    Store(backItemDarkColor, save.backItemDarkColor);
    Store(blackThinOutlineForEverything, save.blackThinOutlineForEverything);
    // Cut toward zero like the label, so a slider at 5.9 shows 5 and offers 5 to the range check.
    if (slotCount != nullptr)
        Store(static_cast<int>(std::trunc(slotCount->value())), "slotCount");
    SA::Save();
}

// The controls are not touched, so they keep their earlier values until Fill runs again.
void DevPanel::ResetData() {
    SA::SaveData = StandardAssets::SaveData{};
}
