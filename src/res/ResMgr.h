#pragma once
// Loads resources by path. Texts are looked up local-first: a file in the data folder of the running
// app version (filled by the remote configuration update) wins over the built-in resource.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillo::platform {
class SceneObject;
}

namespace quillo {

class ResMgr {
public:
    // Optional mapping of a resource path before the built-in lookup; nothing sets it by default.
    using PathMapping = std::function<std::string(std::string_view)>;

    // 1. <data folder>/<app version>/<file><extension>, when it is a regular file inside that folder
    //    once links are resolved and within the size cap (Resources::LoadLocalText);
    // 2. otherwise the built-in text at the (mapped) path file, then at the unmapped path if that differs;
    // 3. otherwise none.
    static std::optional<std::string> LoadText(std::string_view file, std::string_view extension);

    // A new instance of the object template at path, under parent; null (with "load res error file:")
    // when no template is registered there.
    static platform::SceneObject* LoadRes(std::string_view path, platform::SceneObject* parent = nullptr);

    static void SetRealityPathMapping(PathMapping mapping);
};

}  // namespace quillo
