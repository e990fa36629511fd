// Pointer, keyboard and typed-text state of the current frame. Backends and the driver queue
// events; the world applies them at the start of each frame and the pointer router picks targets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

/// Keys are their lower-case ASCII code for letters and digits; a few others below.
enum Key : int {
    KeyEscape = 27,
    KeySpace = 32,
    KeyReturn = 13,
    KeyBackspace = 8,
    KeyF1 = 1001,
    KeyF2 = 1002,
    KeyF12 = 1012,
};

struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type;
    Vector2 position;  // screen pixels, origin at the bottom-left
};

class Input {
public:
    static void QueuePointer(PointerEvent::Type type, Vector2 screenPosition);
    static void QueueKey(int key, bool down);
    /// Characters typed (UTF-8), as the keyboard's text input gives them.
    static void QueueText(std::string_view utf8);

    static Vector2 mousePosition();
    /// The primary button or the first touch went down, is held, or went up this frame.
    static bool GetMouseButtonDown();
    static bool GetMouseButton();
    static bool GetMouseButtonUp();
    static bool GetKeyDown(int key);
    static bool GetKey(int key);
    /// The characters typed this frame (UTF-8); empty when none.
    static const std::string& inputString();
    static int touchCount();

    /// Events queued for the next frame (a recorder looks at them before the frame runs).
    static const std::vector<PointerEvent>& queuedEvents();
    /// Pointer events of this frame, in arrival order.
    static const std::vector<PointerEvent>& frameEvents();
    /// Position of the pointer after the event being routed now (callbacks read it).
    static void SetCurrentPosition(Vector2 position);

    // Driven by the world.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
