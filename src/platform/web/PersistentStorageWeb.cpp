#include <emscripten.h>

#include <cstdlib>

#include "platform/Log.h"
#include "platform/PersistentStorage.h"

namespace quillo::platform::storage {
namespace {

// Filled by the page's callbacks: 1 loaded, -1 failed.
volatile int g_loaded = 0;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void quillo_storage_loaded(int ok) {
    g_loaded = ok ? 1 : -1;
}

// The JavaScript below is kept as written: clang-format would split its operators.
// clang-format off

// Mounts IndexedDB at path, loads it, and installs Module.quilloSync, the copy back to the browser: one
// copy at a time, and a request during a copy runs once after it. The page being hidden or left copies too.
EM_JS(void, quillo_mount_js, (const char* path), {
    const dir = UTF8ToString(path);
    try { FS.mkdirTree(dir); } catch (e) {}
    try {
        FS.mount(IDBFS, {}, dir);
    } catch (e) {
        console.error('quillo: cannot mount the persistent folder: ' + e);
        Module._quillo_storage_loaded(0);
        return;
    }
    Module.quilloSync = function() {
        if (Module.quilloSyncing) { Module.quilloSyncAgain = true; return; }
        Module.quilloSyncing = true;
        FS.syncfs(false, function(err) {
            Module.quilloSyncing = false;
            if (err) console.error('quillo: saving to the browser failed: ' + err);
            if (Module.quilloSyncAgain) { Module.quilloSyncAgain = false; Module.quilloSync(); }
        });
    };
    document.addEventListener('visibilitychange', function() {
        if (document.visibilityState == 'hidden') Module.quilloSync();
    });
    window.addEventListener('pagehide', function() { Module.quilloSync(); });
    FS.syncfs(true, function(err) {
        if (err) console.error('quillo: loading the saved data failed: ' + err);
        Module._quillo_storage_loaded(err ? 0 : 1);
    });
});

EM_JS(void, quillo_sync_js, (), {
    if (Module.quilloSync) Module.quilloSync();
});

// clang-format on

bool PrepareDataHome() {
    // The data folder (see Resources::DefaultDataDir) goes below the mount.
    static constexpr const char* kHome = "/data";
    setenv("XDG_DATA_HOME", kHome, 1);
    quillo_mount_js(kHome);
    while (g_loaded == 0)
        emscripten_sleep(5);
    if (g_loaded < 0) {
        Log::Warning("the browser keeps no data for this page: progress lasts until the page is closed");
        return false;
    }
    return true;
}

void Written() {
    quillo_sync_js();
}

}  // namespace quillo::platform::storage
