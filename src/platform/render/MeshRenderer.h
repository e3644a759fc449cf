#pragma once
// Draws a mesh with a material at its object's world transform.

#include "platform/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace quillo::platform {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material)
        : _mesh(std::move(mesh)), _material(std::move(material)) {}

    const MeshPtr& mesh() const { return _mesh; }
    void SetMesh(MeshPtr mesh) {
        _mesh = std::move(mesh);
        ++_revision;
    }

    // The material this renderer shares with others.
    const MaterialPtr& sharedMaterial() const { return _material; }
    void SetSharedMaterial(MaterialPtr material) {
        _material = std::move(material);
        _ownsMaterial = false;
        ++_revision;
    }
    // This renderer's own copy of its material, made on first use, so a change stays local.
    Material& material();

    // Lower layers are drawn first, whatever their depth: ground under what stands on it.
    int sortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(int layer) {
        _sortingLayer = layer;
        ++_revision;
    }

    // Counts every change of mesh or material, so a renderer can tell when its cache is stale.
    uint64_t revision() const { return _revision; }
    void Touch() { ++_revision; }

private:
    MeshPtr _mesh;
    MaterialPtr _material;
    bool _ownsMaterial = false;
    int _sortingLayer = 0;
    uint64_t _revision = 0;
};

}  // namespace quillo::platform
