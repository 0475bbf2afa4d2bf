#pragma once
// In the browser the data folder is an in-memory copy of a folder kept in IndexedDB: the page mounts
// and fills it before start-up, and a change reaches the database only when the copy is synced. The
// writers mark the folder changed; the loop syncs once a frame at most, and at once when the page is
// hidden or the game quits. On the desktop the files are the storage and all of this does nothing.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::BrowserStorage {

#ifdef __EMSCRIPTEN__
inline bool& Written() {
    static bool written = false;
    return written;
}
// A save, key or preference commit changed the folder.
inline void MarkWritten() { Written() = true; }
inline void FlushNow() {
    Written() = false;
    // The page's sync helper runs one sync at a time and runs again if asked meanwhile.
    EM_ASM({ if (Module.syncDataFolder) Module.syncDataFolder(); });
}
inline void FlushIfWritten() {
    if (Written()) FlushNow();
}
#else
inline void MarkWritten() {}
inline void FlushNow() {}
inline void FlushIfWritten() {}
#endif

}  // namespace engine::BrowserStorage
