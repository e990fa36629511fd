// Copying the save record into the controls and back.
#include "presentation/DevPanel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/SA.h"

using StandardAssets::SA;

namespace {

void Show(engine::Toggle* t, bool v) {
    if (t != nullptr) t->SetIsOn(v, false);
}
void Show(engine::Dropdown* d, int v) {
    if (d != nullptr) d->SetValue(v, false);
}
void Store(engine::Toggle* t, bool& field) {
    if (t != nullptr) field = t->isOn();
}
void Store(engine::Dropdown* d, int& field) {
    if (d != nullptr) field = d->value();
}

}  // namespace

void DevPanel::OnEnable() { Fill(); }

void DevPanel::Fill() {
    const auto& save = SA::SaveData;
    if (ipf != nullptr) ipf->SetText(std::to_string(static_cast<long long>(save.level) + 1), false);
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
    if (slotCount != nullptr) slotCount->SetValue(static_cast<float>(save.slotCount), false);
    RefreshSlotCountText();
}

void DevPanel::RefreshSlotCountText() {
    if (slotCountText != nullptr && slotCount != nullptr) {
        slotCountText->text = std::to_string(static_cast<int>(slotCount->value()));
    }
}

bool DevPanel::Call() {
    if (!ChangeLevel()) return false;
    ChangeValues();
    return true;
}

bool DevPanel::ChangeLevel() {
    std::string entry = ipf != nullptr ? ipf->text() : std::string();
    auto first = entry.find_first_not_of(" \t");
    auto last = entry.find_last_not_of(" \t");
    std::string trimmed = first == std::string::npos ? std::string() : entry.substr(first, last - first + 1);
    int n = 0;
    auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), n);
    if (trimmed.empty() || ec != std::errc() || end != trimmed.data() + trimmed.size()) {
        engine::Log::Error("LEVEL MUST BE A WHOLE NUMBER!");
        return false;
    }
    SA::SaveData.level = std::max(0, n - 1);
    return true;
}

void DevPanel::ChangeValues() {
    auto& save = SA::SaveData;
    Store(glassShelf, save.shelfGlass);
    Store(withCart, save.cartType);
    Store(cameraType, save.cameraType);
    Store(cartColor, save.cartColor);
    Store(shelfSize, save.shelfSize);
    Store(itemType, save.itemType);
    Store(directlyToSlot, save.directlyToSlot);
    Store(collectibleItemOutline, save.collectibleItemOutline);
    Store(flyingItemOutline, save.flyingItemOutline);
    Store(backStickmenDarkColor, save.backStickmenDarkColor);
    Store(backItemDarkColor, save.backItemDarkColor);
    Store(blackThinOutlineForEverything, save.blackThinOutlineForEverything);
    if (slotCount != nullptr) save.slotCount = static_cast<int>(std::trunc(slotCount->value()));
    SA::Save();
}

void DevPanel::ResetData() { SA::SaveData = StandardAssets::SaveData{}; }
