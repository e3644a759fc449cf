/*
 * Gives a renderer a private material, copied from the shared one on first call.
 */
#include "platform/render/MeshRenderer.h"

namespace quillo::platform {

Material& MeshRenderer::material() {
    if (!_ownsMaterial) {
        _material = std::make_shared<Material>(_material ? *_material : Material{});
        _ownsMaterial = true;
    }
    // Counted on every call, since the caller may write through the reference.
    ++_revision;
    return *_material;
}

}  // namespace quillo::platform
