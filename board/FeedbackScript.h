// Praise popups when a stickman finishes (rate-limited, random text and colour scheme), a
// warning popup, and the reason for a refused tap shown near the finger.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "rules/Refusal.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Text;
}  // namespace engine

enum class ColorType : int {
    White = 0,
    Back = 1,
    Grey = 2,
    Red = 3,
    Orange = 4,
    Yellow = 5,
    Green = 6,
    Blue = 7,
    Purple = 8,
    Pink = 9
};

struct ColorSet {
    /// The entry's label for authors: the name of its colorType.
    std::string n;
    ColorType colorType = ColorType::White;
    engine::Color color;
    engine::Color outlineColor;
    engine::Color underlayColor;
};

class FeedbackScript : public engine::Component {
public:
    static engine::SingletonRef<FeedbackScript> Instance;

    std::vector<std::string> feedbacks;
    float speed = 1;
    engine::AnimationCurve popupCurve;
    engine::GameObject* scaleObj = nullptr;
    engine::Text* feedbackText = nullptr;
    engine::Text* feedbackTextBack = nullptr;
    float elapsedTime = 0;
    bool isMoving = false;
    engine::GameObject* warningText = nullptr;
    bool isWarningShowing = false;
    /// Optional, authored switched off: a line that stays once a warning has shown (the lose panel
    /// carries one, so the result screen keeps saying why).
    engine::GameObject* warningReason = nullptr;
    float waitDelay = 1.0f;
    bool canShow = true;
    /// Played with every praise popup; tinted with the colour scheme.
    engine::ParticleSystem* ps = nullptr;
    std::vector<ColorSet> colors;
    /// Authored switched off: the popup that tells why a tap was refused, and its text.
    engine::GameObject* refusalObj = nullptr;
    engine::Text* refusalText = nullptr;
    /// What each refusal says, by `Refusal`; "{cost}" stands for the locked slot's price.
    std::array<std::string, kRefusalCount> refusalTexts = {"",
                                                           "Hidden!",
                                                           "Iced!",
                                                           "Chained!",
                                                           "Needs 2 free slots!",
                                                           "Front row only!",
                                                           "No free slot!",
                                                           "{cost} coins needed",
                                                           "Nothing to undo!",
                                                           "Level over!"};
    /// Seconds a refusal stays up; it runs through `popupCurve` in that time.
    float refusalSeconds = 1.0f;

    static void ShowFeedback();
    /// The same praise, popping up over `worldPoint` (the stickman that earned it) instead of
    /// where the popup was authored; kept whole on the screen.
    static void ShowFeedbackAt(engine::Vector3 worldPoint);
    void StartFeedback(ColorType color = ColorType::White);
    void StartFeedback(const std::string& txt, ColorType color = ColorType::White);
    bool IsPlaying() const { return isMoving; }
    void ShowWarning();
    /// Pops up the reason over `worldPoint` (the stickman or slot tapped), kept whole on the screen;
    /// a new refusal replaces the one showing.
    void ShowRefusal(Refusal why, engine::Vector3 worldPoint, int cost = 0);
    /// The refusal on screen now, or empty.
    std::string ShownRefusal() const;
    /// `text` with its "{cost}" (if any) replaced by the number.
    static std::string WithCost(std::string text, int cost);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ApplyScheme(ColorType color);
    void PlaceAtOrigin();
    void UpdateRefusal();
    /// Centres `obj` a little above the screen point of `worldPoint`, kept whole on the screen;
    /// the screen point, or none when the point is behind the camera.
    static std::optional<engine::Vector3> PlaceOver(engine::GameObject& obj, engine::Vector3 worldPoint);

    std::optional<engine::Vector3> origin_;
    float refusalTime_ = 0;
    void SetText(const std::string& text);
};
