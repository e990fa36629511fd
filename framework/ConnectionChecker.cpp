// The reachability watch's count.
#include "framework/ConnectionChecker.h"

#include "engine/core/Time.h"
#include "engine/device/Device.h"

namespace StandardAssets {

// Update polls reachability, then either clears the count and raises onConnection, or adds game
// time until showInSeconds is reached, raises onNoConnection and counts again from 0.
engine::SingletonRef<ConnectionChecker> ConnectionChecker::instance;

void ConnectionChecker::Awake() {
    instance = this;
}

void ConnectionChecker::OnDestroy() {
    // A later checker's Awake may have taken instance over; only the current holder clears it.
    if (instance == this)
        instance = nullptr;
}

void ConnectionChecker::Update() {
    connection = engine::Device::internetReachability() != engine::NetworkReachability::NotReachable;
    if (connection) {
        t = 0;
        Connection();
        return;
    }
    t += engine::Time::deltaTime();
    if (t >= static_cast<float>(showInSeconds)) {
        t = 0;
        NoConnection();
    }
}

void ConnectionChecker::Connection() {
    if (connection)
        onConnection.Invoke();
}

void ConnectionChecker::NoConnection() {
    if (!connection)
        onNoConnection.Invoke();
}

}  // namespace StandardAssets
