/*
 * Turns a scene's meshes and particles into flat-coloured screen triangles and paints them far to
 * near, keeping the still ones in a texture. Prepare comes first in a frame: it walks the tree,
 * rebuilds the triangles of what changed and parts them into a still and a moving list, using
 * hashes to tell whether anything differs. Draw then refreshes the texture if needed, puts it on
 * the target and paints the moving list over it. Both lists hold pointers into the entries and
 * _particles, so they last only until the next Prepare.
 */
#include "platform/render/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/Scene.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PlannedCopy.h"
#include "platform/render/RenderHash.h"
#include "platform/render/RenderTarget.h"

namespace quillo::platform {
namespace {

using render::Mix;
using render::ToByte;

uint64_t HashFloats(uint64_t h, const float* f, size_t n) {
    return render::MixFloats(h, f, n);
}

// Tiles of the layer's copy plan: small enough that thin detail (the rims of the board's cells, the
// tufts on the ground) leaves the rest to fills and the clear; runs of them merge into rectangles.
constexpr int kLayerTile = 8;

// The light comes from the upper left, in front of the board.
const glm::vec3 kToLight = glm::normalize(glm::vec3(-0.35f, 0.55f, -0.75f));
// The two add up to 1, so lighting never brightens a colour beyond its own value: a face square to
// the light gets 1.0, one at a dot product of 0.5 gets 0.58 + 0.21 = 0.79, one turned away 0.58.
constexpr float kAmbient = 0.58f;
constexpr float kDiffuse = 0.42f;

}  // namespace

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
    // SDL destroys a renderer's textures along with it, so this object has to go before the target
    // it drew on.
    if (_layer) SDL_DestroyTexture(_layer);
}

bool SceneRenderer::Prepare(Scene& scene, const Camera* camera, const RenderSettings& settings,
                            glm::vec2 viewport) {
    ++_frame;
    _stats = {};
    _settings = settings;
    _background = settings.backgroundColor;
    _viewport = viewport;
    // The camera key gathers what bears on the whole picture: viewport, background, fog and
    // camera. A new key makes Walk rebuild each entry it meets, since triangles are stored in
    // screen pixels with their fog already mixed in.
    uint64_t cameraKey = HashFloats(0, &viewport.x, 2);
    cameraKey = HashFloats(cameraKey, &settings.backgroundColor.x, 4);
    cameraKey = HashFloats(cameraKey, &settings.fogColor.x, 4);
    cameraKey = Mix(cameraKey, settings.fog ? 1 : 2);
    cameraKey = HashFloats(cameraKey, &settings.fogStart, 1);
    cameraKey = HashFloats(cameraKey, &settings.fogEnd, 1);
    if (camera) {
        _view = camera->ViewMatrix();
        _projection = camera->ProjectionMatrix(viewport);
        _cameraPosition = camera->sceneObject().position();
        _near = camera->nearClip;
        cameraKey = HashFloats(cameraKey, &_view[0][0], 16);
        cameraKey = HashFloats(cameraKey, &camera->fieldOfView, 1);
    }
    const bool cameraChanged = cameraKey != _cameraKey;
    _cameraKey = cameraKey;

    // Walk the active renderers; rebuild the triangles of those that changed.
    _static.clear();
    _dynamic.clear();
    _particles.clear();
    // Both signatures start from the camera key, so a new background or viewport counts as a
    // change even when no renderer is met. Without a camera nothing is walked and only the
    // background is left to draw.
    _walk = {Mix(cameraKey, 0x5157), cameraKey, cameraChanged};
    if (camera) {
        const glm::mat4 identity(1.0f);
        for (size_t i = 0; i < scene.RootCount(); ++i)
            Walk(*scene.Root(i), identity);
    }
    // Renderers that went away or were hidden were not carried over; the index follows the list
    // whenever it changed, even where every renderer still met was in its place.
    if (_nextEntries.size() != _entries.size()) _reindex = true;
    std::swap(_entries, _nextEntries);
    _nextEntries.clear();
    if (_reindex) {
        _entryIndex.clear();
        for (size_t i = 0; i < _entries.size(); ++i)
            _entryIndex[_entries[i].renderer.Get()] = i;
        _reindex = false;
    }
    uint64_t staticSignature = _walk.staticSignature;
    uint64_t picture = _walk.picture;

    // Pointers to the particles are taken only now: _particles grew during the walk, and growing
    // can move its elements.
    for (const auto& t : _particles)
        _dynamic.push_back(&t);

    _staticDirty = staticSignature != _staticSignature;
    _staticSignature = staticSignature;
    // A renderer that settles moves its key from one signature to the other, so the picture counts
    // as changed once more and the layer gets redrawn with it.
    picture = Mix(picture, staticSignature);
    _stats.staticTriangles = _static.size();
    _stats.dynamicTriangles = _dynamic.size();
    const bool changed = picture != _pictureSignature;
    _pictureSignature = picture;
    return changed;
}

void SceneRenderer::Walk(const SceneObject& object, const glm::mat4& parentWorld) {
    if (!object.IsAlive() || !object.activeSelf()) return;
    const glm::mat4 world = parentWorld * object.local().Matrix();
    for (size_t c = 0; c < object.ComponentCount(); ++c) {
        Component* component = object.ComponentAt(c);
        if (auto* effect = dynamic_cast<ParticleEffect*>(component)) {
            if (effect->IsPlaying() && effect->enabled()) {
                AddParticles(*effect, glm::vec3(world[3]));
                const float t = effect->time();
                _walk.picture = HashFloats(Mix(_walk.picture, reinterpret_cast<uintptr_t>(effect)), &t, 1);
            }
            continue;
        }
        auto* renderer = dynamic_cast<MeshRenderer*>(component);
        if (!renderer || !renderer->IsAlive() || !renderer->enabled() || !renderer->mesh()) continue;
        // The key is made from the renderer's revision, its world matrix, the mesh and material by
        // address and the material's colour by value. While it stays the same under an unchanged
        // camera the old triangles are kept, so any new input to Rebuild has to reach it.
        uint64_t key = HashFloats(renderer->revision(), &world[0][0], 16);
        key = Mix(key, reinterpret_cast<uintptr_t>(renderer->mesh().get()));
        key = Mix(key, reinterpret_cast<uintptr_t>(renderer->sharedMaterial().get()));
        if (const auto& m = renderer->sharedMaterial()) key = HashFloats(key, &m->color.x, 4);
        Entry& entry = EntryFor(renderer, key);
        if (entry.key != key || _walk.cameraChanged) {
            // A camera change rebuilds the triangles but leaves lastChange alone, so a gliding
            // camera does not turn the whole board into moving parts.
            if (entry.key != key) entry.lastChange = _frame;
            entry.key = key;
            Rebuild(entry, *renderer, world);
        }
        ++_stats.renderers;
        // With kSettleFrames at 8, a renderer last changed in frame 100 is drawn as moving through
        // frame 107 and joins the layer in frame 108.
        const bool moving = _frame - entry.lastChange < kSettleFrames;
        auto& bucket = moving ? _dynamic : _static;
        for (const auto& t : entry.triangles)
            bucket.push_back(&t);
        if (moving) {
            _walk.picture = Mix(_walk.picture, key);
        } else {
            _walk.staticSignature =
                Mix(_walk.staticSignature, Mix(reinterpret_cast<uintptr_t>(renderer), key));
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i)
        Walk(*object.Child(i), world);
}

// Tries the slot at the same place in the last list first, then the index, and creates an entry
// when neither leads to this renderer. The reference points into _nextEntries and lasts until the
// next call, which may grow the list; Walk is done with it before then.
SceneRenderer::Entry& SceneRenderer::EntryFor(MeshRenderer* renderer, uint64_t key) {
    // The scene seldom changes its shape between frames, so a renderer is mostly found where the last
    // walk met it; the index is for the frames after something came, went or moved in the tree.
    const size_t slot = _nextEntries.size();
    Entry* last = nullptr;
    if (slot < _entries.size() && !_entries[slot].taken && _entries[slot].renderer.Get() == renderer) {
        last = &_entries[slot];
    } else {
        _reindex = true;
        const auto it = _entryIndex.find(renderer);
        if (it != _entryIndex.end() && it->second < _entries.size() && !_entries[it->second].taken &&
            _entries[it->second].renderer.Get() == renderer)
            last = &_entries[it->second];
    }
    if (last) {
        _nextEntries.push_back(std::move(*last));
        // Marked after the move, on the old slot only. Set before, the flag would travel with the
        // entry and bar it from reuse in the next frame.
        last->taken = true;
    } else {
        // ~key differs from key in every bit, so Walk sees a change, builds the triangles and
        // starts the entry as moving.
        _nextEntries.push_back(Entry{renderer, ~key, _frame, {}});
    }
    return _nextEntries.back();
}

void SceneRenderer::Rebuild(Entry& entry, const MeshRenderer& renderer, const glm::mat4& world) {
    entry.triangles.clear();
    const Mesh& mesh = *renderer.mesh();
    const Material material = renderer.sharedMaterial() ? *renderer.sharedMaterial() : Material{};
    const glm::mat4 viewWorld = _view * world;
    const glm::mat4 clipWorld = _projection * viewWorld;
    // How high the mesh reaches above the board (world z toward the camera is negative): parts lying on
    // other parts reach higher and are drawn after them.
    const auto [lo, hi] = mesh.Bounds();
    float top = std::numeric_limits<float>::max();
    // The bits of corner pick the box's corners: 5, binary 101, takes hi.x, lo.y and hi.z. All
    // eight are turned into world space, as under a rotation any of them may reach highest, and
    // the smallest z wins.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                              (corner & 4) ? hi.z : lo.z);
        top = std::min(top, glm::vec3(world * glm::vec4(local, 1.0f)).z);
    }
    const float objectDepth = glm::vec3(viewWorld * glm::vec4((lo + hi) * 0.5f, 1.0f)).z;
    const size_t n = mesh.positions.size();
    std::vector<glm::vec3> worldPos(n), viewPos(n);
    std::vector<glm::vec2> screen(n);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec4 p(mesh.positions[i], 1.0f);
        worldPos[i] = glm::vec3(world * p);
        viewPos[i] = glm::vec3(viewWorld * p);
        const glm::vec4 clip = clipWorld * p;
        const float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
        // From clip space to pixels, with y turned to run downward: in an 800 by 600 viewport, 0.5
        // and 0.5 after the division land at x 600, y 150.
        screen[i] = {(clip.x / w + 1.0f) * 0.5f * _viewport.x, (1.0f - clip.y / w) * 0.5f * _viewport.y};
    }
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        if (ia >= n || ib >= n || ic >= n) continue;
        // Triangles reaching behind the near plane are dropped rather than clipped: the camera never
        // comes that close to the board.
        if (viewPos[ia].z < _near || viewPos[ib].z < _near || viewPos[ic].z < _near) continue;
        const glm::vec3 faceNormal = glm::cross(worldPos[ib] - worldPos[ia], worldPos[ic] - worldPos[ia]);
        const glm::vec3 centroid = (worldPos[ia] + worldPos[ib] + worldPos[ic]) / 3.0f;
        if (glm::dot(faceNormal, centroid - _cameraPosition) >= 0.0f) continue;  // facing away
        const float len = glm::length(faceNormal);
        const glm::vec3 normal = len > 0.0f ? faceNormal / len : glm::vec3(0, 0, -1);
        const float light =
            material.lit ? kAmbient + kDiffuse * std::max(0.0f, glm::dot(normal, kToLight)) : 1.0f;
        ScreenTriangle tri;
        tri.depth = (viewPos[ia].z + viewPos[ib].z + viewPos[ic].z) / 3.0f;
        tri.objectDepth = objectDepth;
        tri.top = top;
        tri.height = centroid.z;
        tri.layer = renderer.sortingLayer();
        const uint32_t idx[3] = {ia, ib, ic};
        for (int k = 0; k < 3; ++k) {
            const uint32_t i = idx[k];
            glm::vec4 color = material.color * (i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f));
            glm::vec3 rgb = glm::vec3(color) * light;
            // The fog is worked out per vertex and leaves alpha alone: with fog from 10 to 30, a
            // vertex at depth 25 has f = 5 / 20 = 0.25 and keeps a quarter of its own colour. The
            // lower bound on span avoids dividing by zero when start and end meet.
            if (_settings.fog) {
                const float span = std::max(_settings.fogEnd - _settings.fogStart, 1e-3f);
                const float f = std::clamp((_settings.fogEnd - viewPos[i].z) / span, 0.0f, 1.0f);
                rgb = glm::mix(glm::vec3(_settings.fogColor), rgb, f);
            }
            tri.v[k] = {screen[i], ToByte(rgb.r), ToByte(rgb.g), ToByte(rgb.b), ToByte(color.a)};
        }
        entry.triangles.push_back(tri);
    }
}

void SceneRenderer::AddSquare(const glm::vec3& centre, float half, const glm::vec4& color) {
    const glm::vec3 view = glm::vec3(_view * glm::vec4(centre, 1.0f));
    if (view.z < _near || half <= 0.0f || color.a <= 0.0f) return;
    // Square in the camera's own plane, so it faces the viewer whichever way the camera looks.
    const glm::vec3 corners[4] = {view + glm::vec3(-half, -half, 0), view + glm::vec3(-half, half, 0),
                                  view + glm::vec3(half, half, 0), view + glm::vec3(half, -half, 0)};
    glm::vec2 screen[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 clip = _projection * glm::vec4(corners[i], 1.0f);
        const float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
        screen[i] = {(clip.x / w + 1.0f) * 0.5f * _viewport.x, (1.0f - clip.y / w) * 0.5f * _viewport.y};
    }
    glm::vec3 rgb = glm::vec3(color);
    if (_settings.fog) {
        const float span = std::max(_settings.fogEnd - _settings.fogStart, 1e-3f);
        rgb = glm::mix(glm::vec3(_settings.fogColor), rgb,
                       std::clamp((_settings.fogEnd - view.z) / span, 0.0f, 1.0f));
    }
    const ScreenVertex v[4] = {{screen[0], ToByte(rgb.r), ToByte(rgb.g), ToByte(rgb.b), ToByte(color.a)},
                               {screen[1], ToByte(rgb.r), ToByte(rgb.g), ToByte(rgb.b), ToByte(color.a)},
                               {screen[2], ToByte(rgb.r), ToByte(rgb.g), ToByte(rgb.b), ToByte(color.a)},
                               {screen[3], ToByte(rgb.r), ToByte(rgb.g), ToByte(rgb.b), ToByte(color.a)}};
    // Two triangles share the diagonal from corner 0 to corner 2. The centre's depth and world z
    // fill the sorting fields, with sorting layer 0, so particles are ordered among the moving
    // meshes by the same rules.
    _particles.push_back({{v[0], v[1], v[2]}, view.z, view.z, centre.z, centre.z, 0});
    _particles.push_back({{v[0], v[2], v[3]}, view.z, view.z, centre.z, centre.z, 0});
}

// Nothing is stored per particle: each one's place, size and alpha are worked out afresh from the
// effect's state, so the same times and play count give the same squares.
void SceneRenderer::AddParticles(const ParticleEffect& effect, const glm::vec3& origin) {
    const ParticleLook& look = effect.look();
    const float duration = std::max(effect.duration(), 1e-3f);
    const float t = effect.time();
    // Each particle's direction and pace come from its number and the play count, so a burst looks the
    // same in every run but differs between plays.
    auto random = [&](int i, int salt) {
        uint32_t h = static_cast<uint32_t>(i * 73856093) ^
                     static_cast<uint32_t>(effect.playCount() * 19349663) ^
                     static_cast<uint32_t>(salt * 83492791);
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return static_cast<float>(h & 0xffffu) / 65535.0f;
    };
    for (int i = 0; i < look.count; ++i) {
        // Each particle has its own slice of the circle and a random place in it: of 8, number 2
        // points somewhere from 90 to 135 degrees. With a count of 0 the loop never gets here to
        // divide.
        const float angle =
            6.2831853f * (static_cast<float>(i) + random(i, 1)) / static_cast<float>(look.count);
        const glm::vec3 dir(std::cos(angle), std::sin(angle), 0.0f);
        if (look.kind == ParticleLook::Kind::Sparkle) {
            const float life = t / duration;  // 0 .. 1
            if (life >= 1.0f) continue;
            const float pace = look.speed * (0.6f + 0.8f * random(i, 2));
            const glm::vec3 p = origin + dir * (pace * t) + glm::vec3(0, 0, -0.15f);
            glm::vec4 c = look.color;
            c.a *= 1.0f - life;
            AddSquare(p, look.size * (1.0f - 0.6f * life), c);
        } else {
            // Smoke: a steady stream, each puff on its own phase of the effect's round.
            const float phase =
                std::fmod(t + duration * static_cast<float>(i) / static_cast<float>(look.count), duration);
            // An effect winding down starts no new puffs; those already on their way finish.
            if (!effect.StartsWithin(effect.elapsed() - phase)) continue;
            // Phases are spread evenly over the duration: with 4 puffs over a duration of 2, at t
            // = 1 they stand at 1, 1.5, 0 and 0.5. Each wraps back to 0 to start a new puff.
            const float life = phase / duration;
            const glm::vec3 drift = dir * (look.spread * phase) + glm::vec3(0.0f, look.spread * phase, 0.0f);
            const glm::vec3 p = origin + drift + glm::vec3(0.0f, 0.0f, -(0.2f + look.speed * phase));
            glm::vec4 c = look.color;
            // Alpha rises during the first sixth of a puff's life and fades to nothing at the end,
            // so a puff neither pops in nor out: at life 0.5 it has half its colour's alpha.
            c.a *= (1.0f - life) * std::min(1.0f, life * 6.0f);
            AddSquare(p, look.size * (1.0f + 1.6f * life), c);
        }
    }
}

void SceneRenderer::DrawTriangles(RenderTarget& target, std::vector<const ScreenTriangle*>& triangles) {
    if (triangles.empty()) return;
    // Drawing order stands in for a depth buffer, so what is farther comes first. Toward the
    // camera z is negative: within a sorting layer, a mesh with top -0.1 is drawn before one with
    // top -0.3. The stable sort keeps ties in walk order, so equal triangles do not trade places
    // between frames.
    std::stable_sort(triangles.begin(), triangles.end(),
                     [](const ScreenTriangle* a, const ScreenTriangle* b) {
                         if (a->layer != b->layer) return a->layer < b->layer;
                         if (a->top != b->top) return a->top > b->top;
                         if (a->objectDepth != b->objectDepth) return a->objectDepth > b->objectDepth;
                         if (a->height != b->height) return a->height > b->height;
                         return a->depth > b->depth;
                     });
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(triangles.size() * 3);
    for (const ScreenTriangle* t : triangles)
        for (const auto& v : t->v)
            vertices.push_back(SDL_Vertex{{v.position.x, v.position.y}, {v.r, v.g, v.b, v.a}, {0.0f, 0.0f}});
    SDL_RenderGeometry(target.renderer(), nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       nullptr, 0);
}

void SceneRenderer::Draw(RenderTarget& target) {
    UpdateLayer(target);
    PutLayer(target);
    DrawMoving(target);
}

void SceneRenderer::UpdateLayer(RenderTarget& target) {
    SDL_Renderer* r = target.renderer();
    const glm::ivec2 size(target.size());
    // A new texture has no defined content, so it is marked dirty. If creation fails, _layer stays
    // null, the next call tries again and PutLayer draws the still triangles directly.
    if (!_layer || size != _layerSize) {
        if (_layer) SDL_DestroyTexture(_layer);
        _layer = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
        // The layer is opaque: its pixels replace what is under them, which spares the blending.
        if (_layer) SDL_SetTextureBlendMode(_layer, SDL_BLENDMODE_NONE);
        _layerSize = size;
        _staticDirty = true;
    }
    if (!_layer) return;
    const bool plan =
        _layerCopy == LayerCopy::Planned || (_layerCopy == LayerCopy::Auto && target.isWindow());
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    // Reads the layer back and plans its copy.
    const auto planLayer = [&] {
        // The plan is read from the current target, so the layer has to be that target first. If
        // planning fails, _planned stays null and the layer is copied whole; the pending flag is
        // cleared either way, so there is no retry until the layer is drawn anew.
        SDL_SetRenderTarget(r, _layer);
        auto planned = std::make_unique<PlannedCopy>();
        if (planned->Plan(r, _layerSize, kLayerTile)) _planned = std::move(planned);
        SDL_SetRenderTarget(r, previous);
        _planPending = false;
    };
    // The signature is compared besides the flag because a second Prepare before any drawing finds
    // nothing new and clears the flag, while the layer still shows an older state.
    if (!(_staticDirty || _drawnSignature != _staticSignature)) {
        // A layer drawn again soon after the last time (the camera gliding, say) is copied whole while
        // it keeps changing, and planned once it has stood still a while.
        if (_planPending && plan && _frame - _layerDrawnAt >= kPlanAfterFrames) planLayer();
        return;
    }
    SDL_SetRenderTarget(r, _layer);
    ClearToBackground(r);
    DrawTriangles(target, _static);
    SDL_SetRenderTarget(r, previous);
    _planned.reset();
    _planPending = plan;
    // Reads _layerDrawnAt before the next line updates it. A layer last drawn in frame 10 and
    // redrawn in frame 20 is planned at once; redrawn again in frame 21, it is copied whole until
    // frame 24 at least.
    if (plan && _frame - _layerDrawnAt >= kPlanAfterFrames) planLayer();
    _layerDrawnAt = _frame;
    _drawnSignature = _staticSignature;
    _staticDirty = false;
    _stats.staticRebuilt = true;
    ++_layerVersion;
}

void SceneRenderer::ClearToBackground(SDL_Renderer* r) const {
    SDL_SetRenderDrawColor(r, ToByte(_background.r), ToByte(_background.g), ToByte(_background.b), 255);
    SDL_RenderClear(r);
}

void SceneRenderer::PutLayer(RenderTarget& target) {
    SDL_Renderer* r = target.renderer();
    if (_layer && _planned) {
        _planned->Draw(r, _layer);
        _stats.layerPixelsCopied = _planned->copiedPixels();
    } else if (_layer) {
        SDL_RenderCopy(r, _layer, nullptr, nullptr);
        _stats.layerPixelsCopied = static_cast<int64_t>(_layerSize.x) * _layerSize.y;
    } else {
        ClearToBackground(r);
        DrawTriangles(target, _static);
    }
    _stats.drawn = true;
}

bool SceneRenderer::CopyLayer(RenderTarget& target, const LayerRect& area) {
    if (!_layer) return false;
    const SDL_Rect rect{area.x, area.y, area.w, area.h};
    SDL_RenderCopy(target.renderer(), _layer, &rect, &rect);
    _stats.layerPixelsCopied += static_cast<int64_t>(rect.w) * rect.h;
    return true;
}

void SceneRenderer::DrawMoving(RenderTarget& target) {
    DrawTriangles(target, _dynamic);
    _stats.drawn = true;
}

std::vector<LayerRect> SceneRenderer::MovingBounds() const {
    std::vector<SDL_Rect> rects;
    const auto add = [&](const ScreenTriangle& t) {
        float x0 = t.v[0].position.x, x1 = x0, y0 = t.v[0].position.y, y1 = y0;
        for (const auto& v : t.v) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        // A pixel of margin: a triangle covers only pixels whose centres lie inside it.
        const int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
        const int right = static_cast<int>(std::ceil(x1)) + 1, bottom = static_cast<int>(std::ceil(y1)) + 1;
        const SDL_Rect r{left, top, right - left, bottom - top};
        if (!rects.empty()) {
            // Triangles of one mesh come one after the other: most grow the last rectangle.
            SDL_Rect& last = rects.back();
            if (SDL_HasIntersection(&last, &r)) {
                SDL_UnionRect(&last, &r, &last);
                return;
            }
        }
        rects.push_back(r);
    };
    for (const ScreenTriangle* t : _dynamic)
        add(*t);
    // Rectangles that overlap become one, so that no pixel is drawn twice over.
    for (bool merged = true; merged;) {
        // The scan starts over after each merge, since the grown rectangle may now reach one that
        // it had missed. Each merge removes a rectangle, so the loop ends.
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                if (SDL_HasIntersection(&rects[i], &rects[j])) {
                    SDL_UnionRect(&rects[i], &rects[j], &rects[i]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
    }
    // The layer's size stands for the screen here, so UpdateLayer must have run; before that it is
    // 0 by 0 and nothing comes out. Rectangles wholly off screen are dropped.
    const SDL_Rect screen{0, 0, _layerSize.x, _layerSize.y};
    std::vector<LayerRect> out;
    for (const SDL_Rect& r : rects) {
        SDL_Rect clipped;
        if (SDL_IntersectRect(&r, &screen, &clipped))
            out.push_back({clipped.x, clipped.y, clipped.w, clipped.h});
    }
    return out;
}

}  // namespace quillo::platform
