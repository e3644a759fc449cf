#pragma once
// The data folder of the browser build lives in the page's memory and is copied to the browser's
// IndexedDB: it is loaded before the game opens its store and written back after every committed write
// and when the page is hidden or left. On the desktop the folder is on disk and these do nothing.

namespace quillo::platform::storage {

// Makes the default data folder persistent: in the page, mounts the browser's IndexedDB there and loads
// what it kept, returning once that is done. False, with the reason logged, when the browser keeps
// nothing (the game then runs with a folder that lasts as long as the page).
bool PrepareDataHome();

// A write was committed in the persistent folder: have the browser keep it. Writes that come while a
// copy runs are taken by one more copy after it.
void Written();

}  // namespace quillo::platform::storage
