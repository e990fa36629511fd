// A pool of flying UI images; each move takes the next mover in turn.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Templates.h"
#include "engine/math/Vector3.h"

class UIMover;

class UIMoveManager : public engine::Component {
public:
    engine::TemplateRef prefObject;
    int count = 10;
    std::vector<UIMover*> movers;
    int index = 0;

    /// After `delaySeconds` of real time, the next pooled image flies from `from` to `to`.
    void StartMove(engine::Vector3 from, engine::Vector3 to, float duration, float delaySeconds = 0,
                   engine::Event<> onReached = {});
    /// Flights still running or waiting to start (the driver's settle waits on them).
    int pending() const;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Launch(engine::Vector3 from, engine::Vector3 to, float duration, engine::Event<> onReached);
    int waiting_ = 0;
};
