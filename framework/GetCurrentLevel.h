// Fills a level label ("LEVEL 3", "LEVEL 2 COMPLETED!", "LEVEL 3 FAILED!") once, when its object
// first becomes active.
#pragma once

#include "engine/core/Component.h"

namespace StandardAssets {

class GetCurrentLevel : public engine::Component {
public:
    enum class TextType { level = 0, levelCompleted = 1, levelFailed = 2 };
    explicit GetCurrentLevel(TextType type = TextType::level) : textType(type) {}
    TextType textType;

protected:
    /// Sets the label the first time its object becomes active; later enables keep it.
    void OnEnable() override;

private:
    bool set_ = false;
};

}  // namespace StandardAssets
