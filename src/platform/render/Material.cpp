/*
 * Keeps materials by path behind shared pointers, so lookups of one path share one object.
 */
#include "platform/render/Material.h"

namespace quillo::platform {

void MaterialRegistry::Register(std::string path, Material material) {
    if (material.name.empty()) {
        // "road/asphalt" gives "asphalt"; this must precede moving path away.
        const size_t slash = path.find_last_of('/');
        material.name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    // Replacing makes a new object; holders of the old pointer keep the old material.
    _materials[std::move(path)] = std::make_shared<Material>(std::move(material));
}

MaterialPtr MaterialRegistry::Find(std::string_view path) const {
    auto it = _materials.find(path);
    return it == _materials.end() ? nullptr : it->second;
}

}  // namespace quillo::platform
