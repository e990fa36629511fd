// Stamping and handing on the played board's events.
#include "board/BoardEventHub.h"

#include "engine/core/Time.h"

void BoardEventHub::Emit(const BoardEvent& event) {
    BoardEvent stamped = event;
    stamped.frame = static_cast<std::int32_t>(engine::Time::frameCount());
    listeners_.Invoke(stamped);
}
