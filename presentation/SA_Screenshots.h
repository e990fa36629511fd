// Developer keys, one instance for the whole run: "f" freezes and unfreezes time, "s" saves a
// screenshot as SA/Screenshots/ShelfCrew_N.png in the data folder, N the next free number.
#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/core/Component.h"

class SA_Screenshots : public engine::Component {
public:
    /// The next screenshot number tried.
    static std::int32_t s;
    /// True while an instance is alive: a second one destroys itself.
    static bool bl_exists;

    /// The file for number `n`.
    static std::filesystem::path PathFor(std::int32_t n);
    /// Saves the next screenshot; the number used.
    static std::int32_t Capture();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool owner_ = false;
};
