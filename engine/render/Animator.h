// Named animation parameters (bools, floats, ints, triggers) and a playback clock, from which the
// drawing code builds procedural poses. Parameters are declared by the template that owns the
// animator; setting an undeclared one logs a warning and changes nothing, as the usual engines do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

class Animator : public Component {
public:
    /// Playback rate; 0 freezes the pose.
    float speed = 1.0f;
    /// Seconds of one loop of the pose, used by normalizedTime().
    float clipLengthSeconds = 1.0f;
    /// Advance on real time instead of the scaled frame time.
    bool useUnscaledTime = false;

    void AddBool(std::string name, bool value = false);
    void AddFloat(std::string name, float value = 0.0f);
    void AddInt(std::string name, int value = 0);
    void AddTrigger(std::string name);
    bool HasParameter(std::string_view name) const;
    bool HasParameter(std::string_view name, AnimatorParameterType type) const;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    /// A trigger stays set until the pose code consumes it or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    /// True (and clears the trigger) when it was set.
    bool ConsumeTrigger(std::string_view name);
    /// Animator seconds since the parameter last changed value (for blending poses); the
    /// animator's time when it never changed.
    float TimeSinceChange(std::string_view name) const;

    /// Seconds of playback: the sum of frame time × speed while the animator is enabled and active.
    float time() const { return time_; }
    /// time() in loops of clipLengthSeconds (1.5 is halfway through the second loop).
    float normalizedTime() const;
    /// Advances the clock; the presentation system calls it once per frame.
    void Advance(float deltaSeconds);

    ~Animator() override;

protected:
    void Awake() override;

private:
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        float value;  // bools and triggers as 0 or 1, ints exactly representable
        float changedAt;
    };
    void Add(std::string name, AnimatorParameterType type, float value);
    Parameter* Find(std::string_view name, AnimatorParameterType type, const char* operation);
    const Parameter* Find(std::string_view name, AnimatorParameterType type, const char* operation) const;
    void Write(std::string_view name, AnimatorParameterType type, float value, const char* operation);

    std::vector<Parameter> parameters_;
    float time_ = 0;
};

}  // namespace engine
