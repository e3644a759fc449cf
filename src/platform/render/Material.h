#pragma once
// Materials by path. A material is a colour with a few shading choices; renderers share a material
// until one asks for its own copy.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace quillo::platform {

struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    bool lit = true;           // shaded by the light; unlit draws the flat colour
    bool transparent = false;  // drawn after the opaque triangles
};

using MaterialPtr = std::shared_ptr<Material>;

class MaterialRegistry {
public:
    // Registers (or replaces) the material at path.
    void Register(std::string path, Material material);
    // The shared material at path, or null when none is registered there.
    MaterialPtr Find(std::string_view path) const;
    bool Has(std::string_view path) const { return Find(path) != nullptr; }

private:
    std::map<std::string, MaterialPtr, std::less<>> _materials;
};

// Scene-wide look: background and linear fog.
struct RenderSettings {
    glm::vec4 backgroundColor{0.2f, 0.2f, 0.25f, 1.0f};
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStart = 10.0f;
    float fogEnd = 40.0f;
};

}  // namespace quillo::platform
