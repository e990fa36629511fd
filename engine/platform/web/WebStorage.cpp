// IDBFS mounting and syncing, queued so that writes never overlap, by the one tab holding the
// data folder's lock.
#include "engine/platform/web/WebStorage.h"

#include <emscripten.h>

#include <system_error>

#include "engine/core/Log.h"

// clang-format off
EM_JS(void, shelf_web_storage_mount, (const char* folder), {
    const path = UTF8ToString(folder);
    // `writes` counts finished writes, so a test can wait for the one after a save; `elsewhere`
    // is true while another tab holds the folder.
    const storage = Module['shelfStorage'] = { ready: false, busy: false, again: false, writes: 0, path: path,
                                               elsewhere: false };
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
    const load = () => {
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
    };
    // Every tab of the site shares its storage. Only the tab holding the folder's lock (for as long
    // as the page lives) reads and writes it; another says so and waits for that tab to close.
    const notice = (shown) => {
        storage.elsewhere = shown;
        const box = document.getElementById('elsewhere');
        if (box) box.hidden = !shown;
        const loading = document.getElementById('loading');
        if (loading) loading.hidden = shown;
    };
    const own = () => {
        notice(false);
        load();
        return new Promise(() => {});
    };
    const unguarded = () => {
        Module['_shelf_web_storage_failed'](2);
        notice(false);
        load();
    };
    const locks = navigator.locks;
    if (!locks || typeof locks.request !== 'function') {
        unguarded();
        return;
    }
    const name = 'shelfcrew data ' + path;
    locks.request(name, { ifAvailable: true }, (lock) => {
        if (lock) return own();
        notice(true);
        locks.request(name, own).catch(unguarded);
        return null;
    }).catch(unguarded);
});

EM_JS(int, shelf_web_storage_ready, (), {
    return Module['shelfStorage'] && Module['shelfStorage'].ready ? 1 : 0;
});

EM_JS(void, shelf_web_storage_sync, (), {
    if (Module['shelfStorage']) Module['shelfStorage'].sync();
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void shelf_web_storage_failed(int what) {
    switch (what) {
        case 0:
            engine::Log::Warning("Storage: the browser refused to store the data folder");
            break;
        case 1:
            engine::Log::Warning(
                "Storage: the browser keeps no files for this page; progress lasts only until it closes");
            break;
        default:
            engine::Log::Warning(
                "Storage: this browser cannot keep a second tab of the game from writing the same "
                "progress; play in one tab at a time");
            break;
    }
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
