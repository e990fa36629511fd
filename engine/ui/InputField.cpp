// Typing into a focused field.
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

// Keeps at most one text field in focus through the shared focused_ pointer and feeds it the
// frame's typed input. Activation takes the focus and arms replacement of the old text; Update
// then edits a copy and hands it to SetText, which stores it, redraws through Show and raises
// onValueChanged. Every end of an edit other than destruction passes through DeactivateInputField,
// which raises onEndEdit.
SingletonRef<InputField> InputField::focused_;

void InputField::SetText(std::string text, bool notify) {
    if (characterLimit > 0 && static_cast<int>(text.size()) > characterLimit)
        text.resize(static_cast<std::size_t>(characterLimit));
    bool changed = text != text_;
    text_ = std::move(text);
    Show();
    if (changed && notify)
        onValueChanged.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::ActivateInputField() {
    // The previous field ends its edit first, so its onEndEdit runs before this one takes the
    // focus.
    if (focused_ != nullptr && focused_ != this)
        focused_->DeactivateInputField();
    focused_ = this;
    replaceOnType_ = true;
    blink_ = 0;
    Show();
}

void InputField::DeactivateInputField() {
    if (focused_ != this)
        return;
    // Focus is cleared before Show and the event: Show then hides the caret, and a handler that
    // calls back in here returns at once.
    focused_ = nullptr;
    Show();
    onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::OnDestroy() {
    if (focused_ == this)
        focused_ = nullptr;
}

bool InputField::Accepts(char c) const {
    // The cast matters: where char is signed, UTF-8 bytes from 0x80 up are negative and would be
    // dropped as control codes.
    if (static_cast<unsigned char>(c) < 32)
        return false;
    if (contentType == ContentType::IntegerNumber)
        return (c >= '0' && c <= '9') || (c == '-' && (text_.empty() || replaceOnType_));
    return true;
}

void InputField::Update() {
    if (!isFocused())
        return;
    // A press anywhere else ends the edit, as it does on a phone's form.
    if (Input::GetMouseButtonDown()) {
        auto* rect = gameObject().GetComponent<RectTransform>();
        if (rect == nullptr || !rect->ContainsScreenPoint(Input::mousePosition())) {
            DeactivateInputField();
            return;
        }
    }
    std::string next = text_;
    bool edited = false;
    for (char c : Input::inputString()) {
        if (!Accepts(c))
            continue;
        if (replaceOnType_) {
            next.clear();
            replaceOnType_ = false;
        }
        next += c;
        edited = true;
    }
    if (Input::GetKeyDown(KeyBackspace)) {
        if (replaceOnType_) {
            next.clear();
        } else {
            // Drop one whole UTF-8 character.
            while (!next.empty() && (static_cast<unsigned char>(next.back()) & 0xC0) == 0x80) next.pop_back();
            if (!next.empty())
                next.pop_back();
        }
        replaceOnType_ = false;
        edited = true;
    }
    if (edited)
        SetText(next);
    blink_ += Time::unscaledDeltaTime();
    // The caret alternates every half second: 0.7 / 0.5 truncates to 1, odd, so it is hidden; 1.2
    // gives 2 and shows it.
    bool caret = static_cast<int>(blink_ / 0.5f) % 2 == 0;
    if (caret != caretShown_)
        Show();
    if (Input::GetKeyDown(KeyReturn))
        DeactivateInputField();
}

void InputField::Show() {
    caretShown_ = isFocused() && static_cast<int>(blink_ / 0.5f) % 2 == 0;
    if (textComponent != nullptr)
        textComponent->text = text_ + (caretShown_ ? "|" : "");
    if (placeholder != nullptr) {
        bool show = text_.empty() && !isFocused();
        if (placeholder->activeSelf() != show)
            placeholder->SetActive(show);
    }
}

}  // namespace engine
