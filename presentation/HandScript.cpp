// The pointer hand's visibility, pose and position.
#include "presentation/HandScript.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"

// Each late update shows or hides the hand, updates its pressed flag and then moves it to the
// pointer, at once or smoothly, keeping its own depth.
void HandScript::LateUpdate() {
    if (parent == nullptr)
        return;
    bool held = engine::Input::GetMouseButton();
    bool show = alwaysOnDisplay || held;
    if (parent->activeSelf() != show)
        parent->SetActive(show);
    if (anim != nullptr) {
        if (engine::Input::GetMouseButtonDown())
            anim->SetBool("press", true);
        if (engine::Input::GetMouseButtonUp())
            anim->SetBool("press", false);
    }
    engine::Vector2 pointer = engine::Input::mousePosition();
    engine::Transform& t = parent->transform();
    engine::Vector3 target{pointer.x, pointer.y, t.position().z};
    if (!lerp) {
        // Only a move is written, so a still pointer costs the canvas no layout.
        if (t.position() != target)
            t.SetPosition(target);
        return;
    }
    float dt = engine::Time::deltaTime();
    // At lerpSpeed 4 and a 0.02 second frame this covers 8% of the gap; the clamp keeps a long
    // frame from overshooting.
    engine::Vector3 p = engine::Vector3::Lerp(t.position(), target, std::clamp(lerpSpeed * dt, 0.0f, 1.0f));
    // The blend alone only ever approaches the pointer, so a small constant step closes the rest.
    t.SetPosition(engine::Vector3::MoveTowards(p, target, lerpSpeed / 20.0f * dt));
}
