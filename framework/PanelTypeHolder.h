// Marks a panel's root object with its kind.
#pragma once

#include "engine/core/Component.h"
#include "framework/PanelType.h"

namespace StandardAssets {

class PanelTypeHolder : public engine::Component {
public:
    explicit PanelTypeHolder(PanelType type = PanelType::menu) : panelType(type) {}
    PanelType panelType;
};

}  // namespace StandardAssets
