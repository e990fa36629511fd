// Pending load operations held by the boot sequence, and the two loaders that switch to the
// game scene once none is pending.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace engine {
// Declares the boot-time load counter and its two interchangeable loaders. Other code calls
// AddLoadOperation with true and later with false around each piece of work; when none is left,
// loadEnd runs the Load of whichever loader subscribed. Both loaders report through the shared
// loadProgress.
class AsyncOperation;
}

namespace StandardAssets {

class LoadScript : public engine::Component {
public:
    static engine::SingletonRef<LoadScript> loadScript;
    static float loadProgress;
    // Static, so operations can be counted before any LoadScript wakes.
    static int _loadOperation;
    engine::Event<> loadEnd;

    static void AddLoadOperation(bool add, const std::string& debug = {});
    void CheckLoadOperations();
    static float GetLoadProgress() { return loadProgress; }
    static void ResetForTests();

    class DirectlyLoad : public engine::Component {
    protected:
        void Awake() override;
        void Start() override;

    private:
        void Load();
    };

    class AsyncLoad : public engine::Component {
    public:
        // Null until the background load begins; LateUpdate and Load both test it first.
        std::shared_ptr<engine::AsyncOperation> asyncLoad;

    protected:
        void Awake() override;
        void Start() override;
        void LateUpdate() override;

    private:
        engine::Routine LoadYourAsyncScene();
        void Load();
    };

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CheckLoadType();
};

}  // namespace StandardAssets
