// A one-line text entry: a click focuses it (what is typed next replaces its text), typed
// characters are added, backspace removes the last one, and Return or a click elsewhere ends the
// edit. A caret blinks while it is focused.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class GameObject;
class Text;

class InputField : public Component, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber };

    ContentType contentType = ContentType::Standard;
    /// 0: no limit; otherwise the most characters kept.
    int characterLimit = 0;
    Text* textComponent = nullptr;
    /// Shown while the text is empty and the field is not being edited; may be null.
    GameObject* placeholder = nullptr;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string text, bool notify = true);
    bool isFocused() const { return focused_ == this; }
    void ActivateInputField();
    void DeactivateInputField();
    /// The field being edited, or null.
    static InputField* focused() { return focused_; }

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool Accepts(char c) const;
    void Show();

    std::string text_;
    bool replaceOnType_ = false;
    float blink_ = 0;
    bool caretShown_ = false;
    static SingletonRef<InputField> focused_;
};

}  // namespace engine
