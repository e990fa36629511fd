// The in-window alert: a dimmed screen, a card with the title and the message, and one or two
// buttons named like the native dialog's.
#include "engine/ui/WindowAlert.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"

namespace engine {

namespace {

constexpr const char* kCanvasName = "cnv_alert";
// Above every canvas the game makes, its fades included.
constexpr int kSortingOrder = 32000;

const Color kCard(0.98f, 0.96f, 0.92f, 1);
const Color kInk(0.16f, 0.14f, 0.2f, 1);
const Color kPositive(0.25f, 0.62f, 0.36f, 1);
const Color kNeutral(0.42f, 0.46f, 0.56f, 1);

}  // namespace

bool WindowAlert::IsOpen() {
    return GameObject::Find(kCanvasName) != nullptr;
}

void WindowAlert::Show(AlertRequest request) {
    using Layout = UiBuilder::Layout;
    Canvas* canvas =
        UiBuilder::CreateCanvas(kCanvasName, Canvas::RenderMode::ScreenSpaceOverlay, kSortingOrder);
    // Takes every touch, so nothing under it can be pressed while the question stands.
    UiBuilder::CreateImage("img_alertDim", &canvas->transform(), Layout::Stretch(), Color(0, 0, 0, 0.72f));
    const bool neutral = !request.neutralLabel.empty();
    Image* card =
        UiBuilder::CreateImage("img_alertCard", &canvas->transform(),
                               Layout::At({0.5f, 0.5f}, {0, 0}, {640, neutral ? 820.0f : 700.0f}), kCard);
    card->cornerRadius = 36;
    UiBuilder::CreateText("txt_alertTitle", &card->transform(), Layout::At({0.5f, 1}, {0, -70}, {560, 80}),
                          request.title, 44, kInk);
    Text* message = UiBuilder::CreateText("txt_alertMessage", &card->transform(),
                                          Layout::Stretch({40, neutral ? 290.0f : 170.0f}, {-40, -130}),
                                          request.message, 30, kInk, Text::Alignment::UpperLeft);
    message->lineSpacing = 1.15f;

    // Answered once: a second press in the same frame, before the card is gone, does nothing.
    struct Pending {
        AlertRequest request;
        bool answered = false;
    };
    auto shared = std::make_shared<Pending>(Pending{std::move(request)});
    GameObject* root = &canvas->gameObject();
    auto answer = [shared, root](AlertButton button) {
        return [shared, root, button] {
            if (shared->answered)
                return;
            shared->answered = true;
            Destroy(root);
            AnswerAlert(shared->request, button);
        };
    };
    Button* positive =
        UiBuilder::CreateButton("btn_alertPositive", &card->transform(),
                                Layout::At({0.5f, 0}, {0, neutral ? 200.0f : 90.0f}, {460, 100}), kPositive,
                                shared->request.positiveLabel, 40);
    positive->gameObject().GetComponent<Image>()->cornerRadius = 50;
    positive->onClick.push_back(answer(AlertButton::Positive));
    if (neutral) {
        Button* other = UiBuilder::CreateButton("btn_alertNeutral", &card->transform(),
                                                Layout::At({0.5f, 0}, {0, 80}, {460, 90}), kNeutral,
                                                shared->request.neutralLabel, 34);
        other->gameObject().GetComponent<Image>()->cornerRadius = 45;
        other->onClick.push_back(answer(AlertButton::Neutral));
    }
}

}  // namespace engine
