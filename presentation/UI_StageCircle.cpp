// Stage circle fills.
#include "presentation/UI_StageCircle.h"

#include "engine/core/GameObject.h"

// Switches on a circle's fill objects; a fill left unset is skipped.
void UI_StageCircle::EnableYellow() {
    if (yellow != nullptr)
        yellow->SetActive(true);
}

void UI_StageCircle::EnableGreen() {
    if (green != nullptr)
        green->SetActive(true);
}
