// Records a played session as a driver script: the save record it started from, then the taps
// on stickmen and slots, the clicks on buttons and the drags of scroll views, with the frames run
// between them; a tap the game refused because the interface covered the stickman is kept as a
// comment.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}

class Recorder {
public:
    explicit Recorder(std::ostream& out);

    /// Writes the save record as `set` lines; call once the session is playable.
    void Start();
    /// Looks at the input queued for the frame about to run and writes what it will do.
    void BeforeFrame();
    /// Counts the frame that just ran.
    void AfterFrame() { ++frames_; }
    void Finish();

private:
    std::string CommandAt(float x, float y, engine::GameObject** pressTarget) const;
    /// `framesRun`: the frames the driver runs for the line when it is replayed.
    void Write(const std::string& command, int framesRun = 1);
    static engine::GameObject* ScrollViewAt(engine::Vector2 at);

    std::ostream& out_;
    std::int64_t frames_ = 0;
    std::int64_t lastCommandFrame_ = 0;
    bool started_ = false;
    std::string pressCommand_;
    engine::Ref<engine::GameObject> pressTarget_;
    engine::Vector2 pressAt_;
    /// The scroll view the press began in, which a press that moves far enough drags.
    engine::Ref<engine::GameObject> pressView_;
};
