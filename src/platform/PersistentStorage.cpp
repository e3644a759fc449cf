#include "platform/PersistentStorage.h"

// The desktop's data folder is on disk: nothing to mount or copy.
namespace quillo::platform::storage {

bool PrepareDataHome() {
    return true;
}

void Written() {}

}  // namespace quillo::platform::storage
