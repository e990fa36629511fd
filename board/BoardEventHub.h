// The played board's events handed to whoever listens (sounds, haptics, lessons, reports, tests),
// in the order they subscribed; the scene's game manager owns it, so it ends with the level.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Event.h"
#include "rules/BoardEvents.h"

class BoardEventHub final : public BoardEventSink {
public:
    using Listener = std::function<void(const BoardEvent&)>;

    /// Returns an id for Unlisten.
    std::uint64_t Listen(Listener listener) { return listeners_.Add(std::move(listener)); }
    void Unlisten(std::uint64_t id) { listeners_.Remove(id); }
    /// Stamps the event with the frame it happens in and hands it on.
    void Emit(const BoardEvent& event) override;

private:
    engine::Event<const BoardEvent&> listeners_;
};
