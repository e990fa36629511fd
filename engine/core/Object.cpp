// Object identity and the liveness token.
#include "engine/core/Object.h"

namespace engine {

namespace {
std::uint64_t nextInstanceId = 1;
}

Object::Object() : life_(std::make_shared<char>(0)), instanceId_(nextInstanceId++) {}

Object::~Object() = default;

}  // namespace engine
