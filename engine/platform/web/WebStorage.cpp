// IDBFS mounting and syncing, queued so that writes never overlap.
#include "engine/platform/web/WebStorage.h"

#include <emscripten.h>

#include <system_error>

#include "engine/core/Log.h"

// clang-format off
EM_JS(void, shelf_web_storage_mount, (const char* folder), {
    const path = UTF8ToString(folder);
    // `writes` counts finished writes, so a test can wait for the one after a save.
    const storage = Module['shelfStorage'] = { ready: false, busy: false, again: false, writes: 0, path: path };
    storage.sync = () => {
        if (!storage.ready) return;
        if (storage.busy) { storage.again = true; return; }
        storage.busy = true;
        FS.syncfs(false, (error) => {
            storage.busy = false;
            if (error) Module['_shelf_web_storage_failed'](0);
            else storage.writes++;
            if (storage.again) { storage.again = false; storage.sync(); }
        });
    };
    try {
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        Module['_shelf_web_storage_failed'](1);
        storage.ready = true;
        return;
    }
    FS.syncfs(true, (error) => {
        if (error) Module['_shelf_web_storage_failed'](1);
        storage.ready = true;
    });
    // Anything written since the last flush goes out before the page is hidden or closed.
    document.addEventListener('visibilitychange', () => { if (document.hidden) storage.sync(); });
    window.addEventListener('pagehide', () => storage.sync());
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
});

EM_JS(int, shelf_web_storage_ready, (), {
    return Module['shelfStorage'] && Module['shelfStorage'].ready ? 1 : 0;
});

EM_JS(void, shelf_web_storage_sync, (), {
    if (Module['shelfStorage']) Module['shelfStorage'].sync();
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void shelf_web_storage_failed(int loading) {
    engine::Log::Warning(loading != 0 ? "Storage: the browser keeps no files for this page; progress lasts "
                                        "only until it closes"
                                      : "Storage: the browser refused to store the data folder");
}

namespace engine::web {

void WebStorage::Mount(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    shelf_web_storage_mount(folder.string().c_str());
}

bool WebStorage::Ready() {
    return shelf_web_storage_ready() != 0;
}

void WebStorage::Flush() {
    shelf_web_storage_sync();
}

}  // namespace engine::web
