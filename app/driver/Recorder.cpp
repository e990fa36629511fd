// Turning pointer presses and releases into tap, tap-slot, click, undo and scroll lines.
#include "app/driver/Recorder.h"

#include <iomanip>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/driver/Driver.h"
#include "board/ClickableObject.h"
#include "board/GameManager.h"
#include "board/SlotObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/ColliderPicker.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "framework/ButtonClick.h"
#include "framework/SA.h"

Recorder::Recorder(std::ostream& out) : out_(out) {}

void Recorder::Start() {
    out_ << "# Shelf Crew session recorded in the window; replay with --headless --script\n";
    // On replay these lines come before any command that boots, so the driver holds them back and
    // applies them as the save record loads. The state line after them is what boots the game.
    for (const auto& member : StandardAssets::SaveData::Members()) {
        out_ << "set " << member.name << " " << StandardAssets::SA::SaveData.GetByName(member.name) << "\n";
    }
    // The recorded frames count from the first playable frame, as the driver's do.
    out_ << "state\n";
    out_.flush();
    started_ = true;
    frames_ = 0;
    lastCommandFrame_ = 0;
}

std::string Recorder::CommandAt(float x, float y, engine::GameObject** target) const {
    *target = nullptr;
    // A button under the pointer wins: it is what a press there reaches first.
    for (const auto& hit : engine::EventSystem::RaycastAll({x, y})) {
        for (engine::Transform* t = &hit.gameObject->transform(); t != nullptr; t = t->parent()) {
            engine::GameObject& o = t->gameObject();
            if (o.GetComponent<StandardAssets::ButtonClick>() != nullptr ||
                o.GetComponent<engine::Button>() != nullptr) {
                *target = &o;
                // The undo button has a line of its own.
                return o.name() == "btn_undo" ? "undo" : "click " + o.name();
            }
        }
        break;
    }
    engine::GameObject* picked = engine::ColliderPicker::Pick({x, y});
    if (picked == nullptr)
        return {};
    *target = picked;
    if (auto* stickman = picked->GetComponent<ClickableObject>()) {
        std::string tap =
            "tap " + std::to_string(stickman->myCoor.x) + " " + std::to_string(stickman->myCoor.y);
        // The game refuses a stickman under the interface; a replayed tap would reach it.
        if (GameManager::IsOverUIElement({x, y}))
            return "# " + tap + " refused: under the interface";
        return tap;
    }
    if (auto* slot = picked->GetComponent<SlotObject>())
        return "tap-slot " + std::to_string(slot->index);
    return {};
}

engine::GameObject* Recorder::ScrollViewAt(engine::Vector2 at) {
    std::vector<engine::UiRaycastResult> hits = engine::EventSystem::RaycastAll(at);
    if (hits.empty() || hits.front().gameObject == nullptr)
        return nullptr;
    for (engine::Transform* t = &hits.front().gameObject->transform(); t != nullptr; t = t->parent()) {
        if (t->gameObject().GetComponent<engine::ScrollView>() != nullptr)
            return &t->gameObject();
    }
    return nullptr;
}

void Recorder::BeforeFrame() {
    if (!started_)
        return;
    for (const engine::PointerEvent& e : engine::Input::queuedEvents()) {
        if (e.type == engine::PointerEvent::Type::Down) {
            engine::GameObject* target = nullptr;
            pressCommand_ = CommandAt(e.position.x, e.position.y, &target);
            pressTarget_ = target;
            pressAt_ = e.position;
            pressView_ = ScrollViewAt(e.position);
        } else if (e.type == engine::PointerEvent::Type::Up) {
            // A press that moved far enough in a scroll view dragged it and clicked nothing.
            if (auto* view = pressView_ ? pressView_->GetComponent<engine::ScrollView>() : nullptr;
                view != nullptr && view->viewport != nullptr &&
                (e.position - pressAt_).magnitude() >= engine::EventSystem::kDragThresholdPixels) {
                engine::Rect r = view->viewport->screenRect();
                float units = view->viewport->rect().height;
                float perUnit = units > 0 && r.height > 0 ? r.height / units : 1.0f;
                std::ostringstream line;
                line << "scroll " << pressView_->name() << " " << std::setprecision(6)
                     << (e.position.y - pressAt_.y) / perUnit;
                Write(line.str(), Driver::kScrollFrames);
                pressCommand_.clear();
                pressTarget_ = pressView_ = nullptr;
                continue;
            }
            engine::GameObject* target = nullptr;
            std::string command = CommandAt(e.position.x, e.position.y, &target);
            // Only a release on what the press began on does anything; record it as one tap.
            if (!command.empty() && pressTarget_ && pressTarget_.get() == target)
                Write(pressCommand_);
            pressCommand_.clear();
            pressTarget_ = pressView_ = nullptr;
        }
    }
}

void Recorder::Write(const std::string& command, int framesRun) {
    std::int64_t idle = frames_ - lastCommandFrame_;
    if (idle > 0)
        out_ << "run " << std::setprecision(12) << static_cast<double>(idle) / 60.0 << "\n";
    out_ << command << "\n";
    out_.flush();
    // The driver's tap runs one frame itself; a comment runs none.
    lastCommandFrame_ = command.rfind('#', 0) == 0 ? frames_ : frames_ + framesRun;
}

void Recorder::Finish() {
    if (!started_)
        return;
    std::int64_t idle = frames_ - lastCommandFrame_;
    if (idle > 0)
        out_ << "run " << std::setprecision(12) << static_cast<double>(idle) / 60.0 << "\n";
    out_ << "state\n";
    out_.flush();
    started_ = false;
}
