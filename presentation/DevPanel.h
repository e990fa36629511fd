// The developer screen: edits the save record's look-and-feel switches and the level in play.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Dropdown;
class InputField;
class Slider;
class Text;
class Toggle;
}  // namespace engine

class DevPanel : public engine::Component {
public:
    /// The level, shown and entered one-based.
    engine::InputField* ipf = nullptr;
    engine::Toggle* glassShelf = nullptr;
    engine::Dropdown* withCart = nullptr;
    engine::Dropdown* cameraType = nullptr;
    engine::Dropdown* cartColor = nullptr;
    engine::Dropdown* shelfSize = nullptr;
    engine::Dropdown* itemType = nullptr;
    engine::Toggle* directlyToSlot = nullptr;
    engine::Toggle* collectibleItemOutline = nullptr;
    engine::Toggle* flyingItemOutline = nullptr;
    engine::Toggle* backStickmenDarkColor = nullptr;
    engine::Toggle* backItemDarkColor = nullptr;
    engine::Toggle* blackThinOutlineForEverything = nullptr;
    engine::Slider* slotCount = nullptr;
    /// The slider's value label.
    engine::Text* slotCountText = nullptr;

    /// The apply control: ChangeLevel, then ChangeValues. False (nothing stored) when the level
    /// entry is not a whole number.
    bool Call();
    /// Stores the entered level (one-based on screen, never below the first); false when the
    /// entry is not a whole number.
    bool ChangeLevel();
    /// Stores every switch and saves the record.
    void ChangeValues();
    /// A new record with the defaults replaces the current one in memory (saved at the next save).
    void ResetData();
    /// Copies the save record into the controls.
    void Fill();
    void RefreshSlotCountText();

protected:
    void OnEnable() override;
};
