// Watches internet reachability: raises onConnection every frame while the device is online and
// onNoConnection every showInSeconds of game time while it stays offline.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace StandardAssets {

class ConnectionChecker : public engine::Component {
public:
    static engine::SingletonRef<ConnectionChecker> instance;
    /// Reachable in the last frame.
    bool connection = true;
    std::int32_t showInSeconds = 30;
    engine::Event<> onConnection;
    engine::Event<> onNoConnection;
    /// Seconds without connection since the count last started.
    float t = 0;

    /// Raises onConnection when connected (for buttons too).
    void Connection();
    /// Raises onNoConnection when offline (for buttons too).
    void NoConnection();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace StandardAssets
