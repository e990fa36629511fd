// Animator parameters and clock.
#include "engine/render/Animator.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/PresentationSystem.h"

namespace engine {

namespace {
const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new type is not handled.
    return "bool";
}
}  // namespace

void Animator::Awake() {
    PresentationSystem::Get().Add(this);
}

Animator::~Animator() {
    // Registration happens in Awake, so an animator destroyed before waking has nothing to remove.
    if (awoken())
        PresentationSystem::Get().Remove(this);
}

// Names are unique across types: declaring an existing name again replaces its type and value in
// place and restarts its change time, even if the value is the same.
void Animator::Add(std::string name, AnimatorParameterType type, float value) {
    auto it = std::find_if(parameters_.begin(), parameters_.end(),
                           [&](const Parameter& p) { return p.name == name; });
    if (it != parameters_.end()) {
        *it = {std::move(name), type, value, time_};
        return;
    }
    parameters_.push_back({std::move(name), type, value, time_});
}

void Animator::AddBool(std::string name, bool value) {
    Add(std::move(name), AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
void Animator::AddFloat(std::string name, float value) {
    Add(std::move(name), AnimatorParameterType::Float, value);
}
void Animator::AddInt(std::string name, int value) {
    Add(std::move(name), AnimatorParameterType::Int, static_cast<float>(value));
}
void Animator::AddTrigger(std::string name) {
    Add(std::move(name), AnimatorParameterType::Trigger, 0.0f);
}

// Unlike Find, the HasParameter overloads log nothing, so they suit probing for optional
// parameters.
bool Animator::HasParameter(std::string_view name) const {
    return std::any_of(parameters_.begin(), parameters_.end(),
                       [&](const Parameter& p) { return p.name == name; });
}

bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
    return std::any_of(parameters_.begin(), parameters_.end(),
                       [&](const Parameter& p) { return p.name == name && p.type == type; });
}

// A parameter of another type counts as missing and is warned about as such. The pointer refers
// into parameters_, so it must not be kept across an Add, which may reallocate the vector.
const Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type,
                                          const char* operation) const {
    for (const Parameter& p : parameters_) {
        if (p.name == name && p.type == type)
            return &p;
    }
    Log::Warning(std::string("Animator.") + operation + ": no " + TypeName(type) + " parameter '" +
                 std::string(name) + "' on " + gameObject().name());
    return nullptr;
}

Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type,
                                    const char* operation) {
    // as_const selects the const overload; without it this function would call itself forever.
    // Casting the const away is valid because this object is not const here.
    return const_cast<Parameter*>(std::as_const(*this).Find(name, type, operation));
}

// Writing the value already held leaves changedAt alone, so a setter called every frame does not
// restart a blend. Setting a trigger that is still set likewise keeps its first time.
void Animator::Write(std::string_view name, AnimatorParameterType type, float value, const char* operation) {
    Parameter* p = Find(name, type, operation);
    if (p == nullptr || p->value == value)
        return;
    p->value = value;
    p->changedAt = time_;
}

void Animator::SetBool(std::string_view name, bool value) {
    Write(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f, "SetBool");
}
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Bool, "GetBool");
    return p != nullptr && p->value != 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
    Write(name, AnimatorParameterType::Float, value, "SetFloat");
}
float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Float, "GetFloat");
    return p != nullptr ? p->value : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    // Stored as a float, which holds every int exactly only up to 16,777,216 in magnitude;
    // 16,777,217 would read back as 16,777,216.
    Write(name, AnimatorParameterType::Int, static_cast<float>(value), "SetInteger");
}
int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Int, "GetInteger");
    // A missing parameter reads as 0, the same as a stored 0; HasParameter tells them apart.
    return p != nullptr ? static_cast<int>(p->value) : 0;
}
void Animator::SetTrigger(std::string_view name) {
    Write(name, AnimatorParameterType::Trigger, 1.0f, "SetTrigger");
}
void Animator::ResetTrigger(std::string_view name) {
    Write(name, AnimatorParameterType::Trigger, 0.0f, "ResetTrigger");
}
bool Animator::GetTrigger(std::string_view name) const {
    const Parameter* p = Find(name, AnimatorParameterType::Trigger, "GetTrigger");
    return p != nullptr && p->value != 0.0f;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    Parameter* p = Find(name, AnimatorParameterType::Trigger, "ConsumeTrigger");
    if (p == nullptr || p->value == 0.0f)
        return false;
    p->value = 0.0f;
    // Clearing counts as a change too: a trigger set at 2.0 and consumed at 2.5 has a
    // TimeSinceChange of 0.5 at time 3.0, not 1.0.
    p->changedAt = time_;
    return true;
}

// Matches by name alone, which is enough because Add keeps names unique. Add stamps the time as
// well, so a parameter declared at 4 s and never written gives 1 at 5 s. An undeclared name gives
// the whole clock, without a warning.
float Animator::TimeSinceChange(std::string_view name) const {
    for (const Parameter& p : parameters_) {
        if (p.name == name)
            return time_ - p.changedAt;
    }
    return time_;
}

float Animator::normalizedTime() const {
    // A zero or negative clip length gives 0 instead of dividing; 5 s of a 2 s clip gives 2.5.
    return clipLengthSeconds > 0 ? time_ / clipLengthSeconds : 0.0f;
}

void Animator::Advance(float deltaSeconds) {
    // Speed is applied as time accumulates, so changing it affects only later frames and the pose
    // does not jump. useUnscaledTime is not read here: the caller has to pass the matching delta.
    time_ += deltaSeconds * speed;
}

}  // namespace engine
