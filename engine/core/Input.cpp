// Frame-stable input state built from queued events.
#include "engine/core/Input.h"

#include <algorithm>
#include <set>

namespace engine {

namespace {
// Double-buffers input so that queries give steady answers for a whole frame. The Queue methods
// only append to the queued members; BeginFrame moves those into the frame members and derives the
// held and edge states that the getters read. Everything lives in one static State without a lock.
struct State {
    std::vector<PointerEvent> queued;
    std::vector<PointerEvent> frame;
    std::vector<std::pair<int, bool>> queuedKeys;
    std::string queuedText;
    std::string text;
    std::set<int> held;
    std::set<int> downThisFrame;
    Vector2 position{0, 0};
    bool pointerHeld = false;
    bool pointerDown = false;
    bool pointerUp = false;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

void Input::QueuePointer(PointerEvent::Type type, Vector2 screenPosition) {
    S().queued.push_back({type, screenPosition});
}

void Input::QueueKey(int key, bool down) {
    S().queuedKeys.emplace_back(key, down);
}

void Input::QueueText(std::string_view utf8) {
    S().queuedText += utf8;
}

void Input::BeginFrame() {
    State& s = S();
    // The swap reuses both buffers' storage; the clear then drops the previous frame's events,
    // which would otherwise be replayed.
    s.frame.swap(s.queued);
    s.queued.clear();
    // Edges last one frame, while pointerHeld carries over. A Down and an Up in the same frame
    // leave both edges true and pointerHeld false.
    s.pointerDown = s.pointerUp = false;
    for (const PointerEvent& e : s.frame) {
        if (e.type == PointerEvent::Type::Down) {
            s.pointerDown = true;
            s.pointerHeld = true;
        } else if (e.type == PointerEvent::Type::Up) {
            s.pointerUp = true;
            s.pointerHeld = false;
        }
        s.position = e.position;
    }
    s.downThisFrame.clear();
    for (auto [key, down] : s.queuedKeys) {
        if (down) {
            // A repeated down for a held key is no new press. Down then up within one frame still
            // makes GetKeyDown true, though GetKey is false.
            if (!s.held.count(key))
                s.downThisFrame.insert(key);
            s.held.insert(key);
        } else {
            s.held.erase(key);
        }
    }
    s.queuedKeys.clear();
    s.text.swap(s.queuedText);
    s.queuedText.clear();
}

void Input::Reset() {
    // Also discards events still queued and keys still held.
    S() = State{};
}

Vector2 Input::mousePosition() {
    return S().position;
}
bool Input::GetMouseButtonDown() {
    return S().pointerDown;
}
bool Input::GetMouseButton() {
    return S().pointerHeld;
}
bool Input::GetMouseButtonUp() {
    return S().pointerUp;
}
bool Input::GetKeyDown(int key) {
    return S().downThisFrame.count(key) > 0;
}
bool Input::GetKey(int key) {
    return S().held.count(key) > 0;
}
const std::string& Input::inputString() {
    return S().text;
}
int Input::touchCount() {
    return S().pointerHeld ? 1 : 0;
}
const std::vector<PointerEvent>& Input::frameEvents() {
    return S().frame;
}
const std::vector<PointerEvent>& Input::queuedEvents() {
    return S().queued;
}
void Input::SetCurrentPosition(Vector2 position) {
    S().position = position;
}

}  // namespace engine
