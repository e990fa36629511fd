// Fills a level label ("LEVEL 3", "LEVEL 2 COMPLETED!", "LEVEL 3 FAILED!") once, when it starts.
#pragma once

#include "engine/core/Component.h"

namespace StandardAssets {

class GetCurrentLevel : public engine::Component {
public:
    enum class TextType { level = 0, levelCompleted = 1, levelFailed = 2 };
    explicit GetCurrentLevel(TextType type = TextType::level) : textType(type) {}
    TextType textType;

protected:
    void Start() override;
};

}  // namespace StandardAssets
