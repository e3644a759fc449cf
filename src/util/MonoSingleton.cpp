/*
 * Finds or creates the scene object that singletons live under, and logs duplicates.
 */
#include "util/MonoSingleton.h"

#include "platform/Log.h"
#include "platform/Runtime.h"

namespace quillo::detail {

platform::SceneObject& SingletonRoot() {
    platform::Scene& scene = GameContext::Current().Runtime().scene();
    platform::SceneObject* root = scene.Find(kSingletonRootName);
    if (!root) root = scene.CreateObject(kSingletonRootName);
    // Checked for a found root as well, since an object with that name may not be persistent yet.
    if (!scene.IsPersistent(root)) scene.MarkPersistent(root);
    return *root;
}

void ReportDuplicateSingleton(std::string_view className) {
    platform::Log::Error("Singleton duplicated class:" + std::string(className));
}

}  // namespace quillo::detail
