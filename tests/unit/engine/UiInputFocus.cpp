// The focused text field is forgotten with the world: a field focused before a reset is never
// reached again, as a freed object, when the next game focuses its own.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/InputField.h"

using namespace engine;

namespace {

TEST(UiInputFocus, AFieldFocusedBeforeAWorldResetIsForgotten) {
    World::Reset();
    auto* first = GameObject::Create("first")->AddComponent<InputField>();
    first->ActivateInputField();
    ASSERT_EQ(InputField::focused(), first);
    World::Reset();
    EXPECT_EQ(InputField::focused(), nullptr);
    auto* second = GameObject::Create("second")->AddComponent<InputField>();
    second->ActivateInputField();  // would end the edit of the freed field if it were still focused
    EXPECT_EQ(InputField::focused(), second);
    EXPECT_TRUE(second->isFocused());
    World::Reset();
}

}  // namespace
