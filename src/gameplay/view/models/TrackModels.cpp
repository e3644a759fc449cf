// Track-piece templates: one per shape, each with both looks, every function part and the four curves.

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "gameplay/core/EnumNames.h"
#include "gameplay/core/Routing.h"
#include "gameplay/view/Railing.h"
#include "gameplay/view/models/ModelBuild.h"
#include "gameplay/view/models/ModelMaterials.h"
#include "gameplay/view/models/ModelMeshes.h"
#include "gameplay/view/models/TrackGeometry.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/Spline.h"

namespace quillo::models {
namespace {

// Heights (toward -z) of the layers of a piece.
constexpr float kPlateZ = -0.002f;
constexpr float kBedEdgeZ = -0.003f;
constexpr float kBedZ = -0.004f;
constexpr float kTieTopZ = -0.016f;
constexpr float kMarkZ = -0.02f;
constexpr float kRailZ = -0.03f;
constexpr float kRailHeadZ = -0.032f;

constexpr float kGauge = 0.13f;  // rail offset from the centre line
constexpr float kRailWidth = 0.05f;

constexpr glm::vec4 kOutline = Rgb(40, 40, 46);
constexpr glm::vec4 kWhite = Rgb(255, 255, 255);

// Pieces a rail ribbon is cut into: one is exact for a straight, and 16 make each step of a
// quarter circle 5.625 degrees.
int Segments(const Route& route) {
    return route.IsStraight() ? 1 : 16;
}

// ---- shape marks --------------------------------------------------------------------------------

// Circle for Color_1, triangle for Color_2, square for Color_3: a white shape on a dark outline, in
// the plane facing -z, `size` being the outline's radius.
Mesh MarkMesh(TrackColor color, float size, float z) {
    // The white shape lies 0.002 higher than its outline. Each shape scales the size its own way:
    // at 0.1 the disc outline has radius 0.1, the triangle's corners lie 0.125 out and the
    // square's half side is 0.09. NotFixed gives an empty mesh.
    Mesh m;
    const float inner = size * 0.74f;
    switch (color) {
        case TrackColor::Color_1:
            AddDisc(m, {0, 0}, size, z, 24, kOutline);
            AddDisc(m, {0, 0}, inner, z - 0.002f, 24, kWhite);
            break;
        case TrackColor::Color_2: {
            auto triangle = [](float r) {
                std::vector<glm::vec2> points;
                for (int i = 0; i < 3; ++i) {
                    const float a =
                        glm::half_pi<float>() + glm::two_pi<float>() * static_cast<float>(i) / 3.0f;
                    points.push_back(r * glm::vec2(std::cos(a), std::sin(a)));
                }
                return points;
            };
            AddPolygon(m, triangle(size * 1.25f), z, kOutline);
            AddPolygon(m, triangle(inner * 1.2f), z - 0.002f, kWhite);
            break;
        }
        case TrackColor::Color_3:
            AddRect(m, {0, 0}, {1, 0}, size * 0.9f, size * 0.9f, z, kOutline);
            AddRect(m, {0, 0}, {1, 0}, inner * 0.82f, inner * 0.82f, z - 0.002f, kWhite);
            break;
        case TrackColor::NotFixed:
            break;
    }
    return m;
}

// Index 0 is Color_1, 1 is Color_2 and 2 is Color_3; AddMarks pairs names with meshes by this
// order.
struct MarkSet {
    MeshPtr meshes[3];
};

MarkSet MakeMarks(float size, float z = 0.0f) {
    return {{Share(MarkMesh(TrackColor::Color_1, size, z)), Share(MarkMesh(TrackColor::Color_2, size, z)),
             Share(MarkMesh(TrackColor::Color_3, size, z))}};
}

// The holder "ColorMark" with one inactive child per colour name.
SceneObject* AddMarks(Scene& scene, SceneObject* parent, const MarkSet& marks, const glm::vec3& position) {
    SceneObject* holder = scene.CreateObject("ColorMark", parent);
    holder->SetLocalPosition(position);
    const TrackColor colors[3] = {TrackColor::Color_1, TrackColor::Color_2, TrackColor::Color_3};
    for (int i = 0; i < 3; ++i) {
        SceneObject* mark =
            AddPart(scene, holder, std::string(TrackColorName(colors[i])), marks.meshes[i], material::kMark);
        mark->SetActive(false);
    }
    return holder;
}

// ---- the track itself ---------------------------------------------------------------------------

Mesh BedMesh(const std::vector<Route>& routes) {
    // The edges of all routes lie 0.001 below the beds. Where the two routes of a junction meet,
    // the bed of one therefore covers the edge of the other, and the rim shows only around the
    // joined outline.
    Mesh m;
    for (const Route& r : routes)
        AddRibbon(m, r.Sample(0.0f, Segments(r) * 2), 0.54f, kBedEdgeZ, Rgb(200, 200, 200));
    for (const Route& r : routes)
        AddRibbon(m, r.Sample(0.0f, Segments(r) * 2), 0.46f, kBedZ, kWhite);
    return m;
}

Mesh TieMesh(const std::vector<Route>& routes) {
    Mesh m;
    for (const Route& r : routes) {
        const int count = r.IsStraight() ? 8 : 6;
        for (int i = 0; i < count; ++i) {
            const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
            const glm::vec2 tangent = r.TangentAt(t);
            const glm::vec2 across(-tangent.y, tangent.x);
            const float grain = (i % 2 == 0) ? 1.0f : 0.88f;
            AddPlateBox(m, r.PositionAt(t), across, 0.22f, 0.034f, kTieTopZ, kBedZ, Shade(kWhite, grain),
                        0.7f);
        }
    }
    return m;
}

Mesh RailMesh(const Route& r) {
    Mesh m;
    for (float side : {-kGauge, kGauge}) {
        AddRibbon(m, r.Sample(side, Segments(r)), kRailWidth, kRailZ, Rgb(196, 196, 196));
        AddRibbon(m, r.Sample(side, Segments(r)), kRailWidth * 0.36f, kRailHeadZ, kWhite);
    }
    return m;
}

// The fixed look stands on a stone plate that fills the cell, with a darker rim.
Mesh FramePlateMesh() {
    // The plate reaches 0.485 from the centre, leaving a gap of 0.03 between plates in adjoining
    // cells. The inner square and the rims share one height, so they must meet without overlap:
    // the side strips stop at 0.435, where the top and bottom strips begin.
    Mesh m;
    const float outer = 0.485f, rim = 0.05f;
    AddRect(m, {0, 0}, {1, 0}, outer - rim, outer - rim, kPlateZ, Rgb(170, 172, 178));
    const glm::vec4 edge = Rgb(98, 100, 110);
    AddRect(m, {0, outer - rim * 0.5f}, {1, 0}, outer, rim * 0.5f, kPlateZ, edge);
    AddRect(m, {0, -outer + rim * 0.5f}, {1, 0}, outer, rim * 0.5f, kPlateZ, edge);
    AddRect(m, {outer - rim * 0.5f, 0}, {0, 1}, outer - rim, rim * 0.5f, kPlateZ, edge);
    AddRect(m, {-outer + rim * 0.5f, 0}, {0, 1}, outer - rim, rim * 0.5f, kPlateZ, edge);
    // Bolts in the corners.
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            AddDisc(m, {x * (outer - rim * 1.9f), y * (outer - rim * 1.9f)}, 0.022f, kPlateZ - 0.001f, 8,
                    Rgb(80, 82, 90));
    return m;
}

// ---- button -------------------------------------------------------------------------------------

Mesh ButtonBaseMesh() {
    Mesh m;
    AddFrustum(m, {0, 0, -0.005f}, {0, 0, -1}, 0.235f, 0.22f, 0.03f, 28, Rgb(62, 62, 70), false, true);
    return m;
}

// The pad starts at -0.035, where the base ends, and its top is at -0.06, just under the ring. The
// ring's inner radius of 0.15 leaves room for the button marks, whose triangle outline reaches
// 0.125.
Mesh ButtonPadMesh() {
    Mesh m;
    AddFrustum(m, {0, 0, -0.035f}, {0, 0, -1}, 0.19f, 0.175f, 0.025f, 28, kWhite, false, true);
    AddRing(m, {0, 0}, 0.15f, 0.175f, -0.0605f, 28, Rgb(200, 200, 200));
    return m;
}

// ---- tunnel (forward +z is the mouth, +y is up) -------------------------------------------------

constexpr float kHillHeight = 0.34f;
constexpr float kHillFrontBottom = -0.02f;  // z of the foot of the front slope
constexpr float kHillFrontTop = -0.2f;      // z of the top of the front slope
constexpr float kHillBack = -0.49f;

// Where the front slope of the hill is at height y.
float SlopeZ(float y) {
    // Linear from foot to top: height 0.17, half way up, gives z = -0.11.
    return kHillFrontBottom + (kHillFrontTop - kHillFrontBottom) * (y / kHillHeight);
}

Mesh HillMesh() {
    Mesh m;
    const float bx = 0.48f, tx = 0.4f;
    const float top = kHillHeight, backTop = kHillBack + 0.06f;
    const glm::vec3 b0(-bx, 0, kHillFrontBottom), b1(bx, 0, kHillFrontBottom), b2(bx, 0, kHillBack),
        b3(-bx, 0, kHillBack);
    const glm::vec3 t0(-tx, top, kHillFrontTop), t1(tx, top, kHillFrontTop), t2(tx, top, backTop),
        t3(-tx, top, backTop);
    const glm::vec3 centre(0, top * 0.4f, (kHillFrontBottom + kHillBack) * 0.5f);
    const glm::vec4 rock = Rgb(164, 136, 104), grass = Rgb(118, 170, 84);
    auto face = [&](std::initializer_list<glm::vec3> pts, const glm::vec4& color) {
        glm::vec3 mid(0.0f);
        for (const auto& p : pts)
            mid += p;
        mid /= static_cast<float>(pts.size());
        // The vector from the inside point to the middle of the face is given to AddFace as the
        // outward direction. It points outward only while the block is convex and centre lies
        // within it.
        AddFace(m, pts, color, mid - centre);
    };
    face({b0, b1, t1, t0}, rock);  // front slope (the portal sits on it)
    face({b1, b2, t2, t1}, Shade(rock, 0.92f));
    face({b2, b3, t3, t2}, Shade(rock, 0.85f));
    face({b3, b0, t0, t3}, Shade(rock, 0.92f));
    face({t0, t1, t2, t3}, grass);
    // A darker tuft of grass along the crest.
    AddFace(m,
            {t0 + glm::vec3(0.05f, 0.002f, -0.02f), t1 + glm::vec3(-0.05f, 0.002f, -0.02f),
             t1 + glm::vec3(-0.05f, 0.002f, -0.06f), t0 + glm::vec3(0.05f, 0.002f, -0.06f)},
            Shade(grass, 0.85f), {0, 1, 0});
    return m;
}

// A box lying on the front slope: x range, y range (heights), raised off the slope by lift.
void AddSlopeBar(Mesh& m, float x0, float x1, float y0, float y1, float lift, float thickness,
                 const glm::vec4& color) {
    // Despite its name, down points up the slope, from foot to top: (0, 0.34, -0.18). Before
    // scaling, normal is (0, 0.18, 0.34), at right angles to it and pointing out of the hill.
    const glm::vec3 down(0, kHillHeight, kHillFrontTop - kHillFrontBottom);
    const glm::vec3 along = glm::normalize(down);
    const glm::vec3 normal = glm::normalize(glm::vec3(0, -(kHillFrontTop - kHillFrontBottom), kHillHeight));
    const float ym = (y0 + y1) * 0.5f;
    const glm::vec3 centre = glm::vec3((x0 + x1) * 0.5f, ym, SlopeZ(ym)) + normal * (lift + thickness * 0.5f);
    // Heights become lengths along the slope by the factor 0.385 / 0.34, about 1.13. A pillar from
    // height 0 to 0.26 gets a half length of about 0.147.
    const float halfAlong = (y1 - y0) * 0.5f * glm::length(down) / kHillHeight;
    AddBox(m, centre, {1, 0, 0}, along, {(x1 - x0) * 0.5f, halfAlong, thickness * 0.5f}, color);
}

// The pillars reach height 0.26 while the lintel starts at 0.2, so they overlap and leave no gap.
// The mesh is white because AddTunnel gives it the tunnel's colour material.
Mesh PortalMesh() {
    Mesh m;
    AddSlopeBar(m, -0.36f, -0.2f, 0.0f, 0.26f, 0.0f, 0.06f, kWhite);
    AddSlopeBar(m, 0.2f, 0.36f, 0.0f, 0.26f, 0.0f, 0.06f, kWhite);
    AddSlopeBar(m, -0.36f, 0.36f, 0.2f, 0.34f, 0.0f, 0.06f, kWhite);
    // A plate on the hill top carries the colour and the shape mark.
    std::vector<glm::vec3> plate;
    for (int i = 0; i < 24; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 24.0f;
        plate.push_back({0.14f * std::cos(a), kHillHeight + 0.004f, -0.33f + 0.12f * std::sin(a)});
    }
    AddFace(m, plate, kWhite, {0, 1, 0});
    return m;
}

// The slab ends at the lintel's lower edge. It is 0.012 thick against the frame's 0.06, so the
// opening looks set back.
Mesh HoleMesh() {
    Mesh m;
    // The dark opening, on the slope between the pillars.
    AddSlopeBar(m, -0.2f, 0.2f, 0.0f, 0.2f, 0.0f, 0.012f, Rgb(22, 20, 24));
    return m;
}

// ---- railing (board plane; the track runs along local y, the arm lies across it) ----------------

constexpr float kPostX = -0.36f;

// armY is part of the mesh, so each shape gets its own posts. The rest stands at x = 0.38 and
// rises to -0.15, the underside of the arm; the cap on it ends 0.005 higher.
Mesh RailingPostsMesh(float armY) {
    Mesh m;
    // The pivot post on a pedestal, and the rest on the far side where the closed arm lies.
    AddPlateBox(m, {kPostX, armY}, {1, 0}, 0.1f, 0.1f, -0.2f, 0.0f, Rgb(70, 70, 78), 0.75f);
    AddPlateBox(m, {-kPostX + 0.02f, armY}, {1, 0}, 0.035f, 0.05f, -0.15f, 0.0f, Rgb(230, 230, 230), 0.75f);
    AddPlateBox(m, {-kPostX + 0.02f, armY}, {1, 0}, 0.05f, 0.05f, -0.155f, -0.14f, Rgb(70, 70, 78), 0.75f);
    return m;
}

// An arm half from x0 to x1 along local x (from the pivot), and its white stripes.
Mesh ArmMesh(float x0, float x1) {
    Mesh m;
    AddPlateBox(m, {(x0 + x1) * 0.5f, 0}, {1, 0}, (x1 - x0) * 0.5f, 0.055f, -0.19f, -0.15f, kWhite, 0.7f);
    return m;
}

// Bands of 0.07 alternate with gaps of 0.07, starting half a band in. From 0.05 to 0.37 they cover
// 0.085 to 0.155 and 0.225 to 0.295; the next would end at 0.435 and is left out. The 1e-4 keeps
// rounding from dropping a band that ends right at x1.
Mesh ArmStripeMesh(float x0, float x1) {
    Mesh m;
    const float band = 0.07f;
    for (float x = x0 + band * 0.5f; x + band <= x1 + 1e-4f; x += band * 2.0f)
        AddRect(m, {x + band * 0.5f, 0}, {1, 0}, band * 0.5f, 0.055f, -0.192f, kWhite);
    return m;
}

// ---- assembling ----------------------------------------------------------------------------------

struct TrackMeshes {
    MeshPtr bed, tie, frame;
    std::vector<MeshPtr> rails;  // one per route
    MeshPtr buttonBase, buttonPad, hill, portal, hole, posts, arm1, arm2, stripe1, stripe2;
    MarkSet junctionMarks, buttonMarks, tunnelMarks, railingMarks;
    glm::vec2 markSpot{0.0f};
    glm::vec3 railingPosition{0.0f};
    float railingAngle = 0.0f;
    float railingArmY = 0.0f;
    std::vector<Route> routes;
};

// Starts from a copy of shared, so the common meshes are reused and only those that depend on the
// shape are built. shared.rails must be empty, for the rails are appended in route order.
TrackMeshes MakeTrackMeshes(TrackType type, const TrackMeshes& shared) {
    TrackMeshes t = shared;
    // At least one route is needed for front() below, so the type must have two or three exits.
    t.routes = TrackRoutes(type);
    t.bed = Share(BedMesh(t.routes));
    t.tie = Share(TieMesh(t.routes));
    for (const Route& r : t.routes)
        t.rails.push_back(Share(RailMesh(r)));
    t.markSpot = MarkSpot(type);
    // The railing stands across the first route, half way along it.
    const Route& first = t.routes.front();
    const glm::vec2 tangent = first.TangentAt(0.5f);
    t.railingPosition = glm::vec3(first.PositionAt(0.5f), 0.0f);
    // Turning +y by this angle brings it onto the tangent: (0, 1) gives 0 degrees and (1, 0) gives
    // -90.
    t.railingAngle = glm::degrees(std::atan2(-tangent.x, tangent.y));
    // On a straight, or the through line of a junction, the arm stands 0.28 before the middle,
    // 0.22 from the entry side. On a curve it stands at the middle.
    t.railingArmY = first.IsStraight() ? -0.28f : 0.0f;
    t.posts = Share(RailingPostsMesh(t.railingArmY));
    return t;
}

// Both looks are built under the root and only the plain one starts active, so changing the look
// means toggling two objects.
void AddTrackLook(Scene& scene, SceneObject* root, const TrackMeshes& m, bool fixed) {
    SceneObject* look = scene.CreateObject(fixed ? "track_fixed" : "track", root);
    if (fixed) AddPart(scene, look, "frame", m.frame, material::kWhite);
    AddPart(scene, look, "bed", m.bed, fixed ? material::kBedFixed : material::kBed);
    AddPart(scene, look, "tie", m.tie, fixed ? material::kTieFixed : material::kTie);
    const std::string_view rail = fixed ? material::kRailFixed : material::kRail;
    if (m.rails.size() == 1) {
        AddPart(scene, look, "rail", m.rails[0], rail);
    } else {
        // This branch expects exactly two rails, in the order of TrackRoutes: rail_a is the
        // through line and rail_b the branch.
        AddPart(scene, look, "rail_a", m.rails[0], rail);
        AddPart(scene, look, "rail_b", m.rails[1], rail);
    }
    look->SetActive(!fixed);
}

void AddButton(Scene& scene, SceneObject* root, const TrackMeshes& m, const ModelBehaviours& behaviours) {
    SceneObject* button = scene.CreateObject("Button", root);
    button->AddComponent<platform::MeshRenderer>(
        m.buttonPad, FindMaterial(scene, ColorMaterialPath(material::kButtonPrefix, TrackColor::NotFixed)));
    AddPart(scene, button, "Base", m.buttonBase, material::kWhite);
    AddMarks(scene, button, m.buttonMarks, {0, 0, -0.064f});
    button->AddComponent<platform::BoxCollider>(std::string(model::kTagTrackButton),
                                                glm::vec3(0.36f, 0.36f, 0.1f), glm::vec3(0.0f), true);
    // The flash when a car rolls over the pad.
    scene.CreateObject("Flash", button)
        ->AddComponent<platform::ParticleEffect>(0.5f)
        ->SetLook(platform::ParticleLook::Sparkles({1.0f, 1.0f, 0.92f, 1.0f}));
    // The hook may be empty. It runs after the renderer, collider, marks and flash are added, so
    // it can rely on them.
    if (behaviours.button) behaviours.button(*button);
    button->SetActive(false);
}

void AddTunnel(Scene& scene, SceneObject* root, const TrackMeshes& m) {
    SceneObject* tunnel = scene.CreateObject("Tunnel", root);
    tunnel->AddComponent<platform::MeshRenderer>(
        m.portal, FindMaterial(scene, ColorMaterialPath(material::kTunnelPrefix, TrackColor::NotFixed)));
    AddPart(scene, tunnel, "Hill", m.hill, material::kWhite);
    AddPart(scene, tunnel, "Hole", m.hole, material::kWhite);
    // The mark lies on the plate on the hill top; marks are built facing -z, so turn them to face +y.
    SceneObject* marks = AddMarks(scene, tunnel, m.tunnelMarks, {0, kHillHeight + 0.008f, -0.33f});
    // The same turn takes a mark's +y to +z, so the top of the mark points toward the mouth.
    marks->SetLocalEulerAngles({90, 0, 0});
    tunnel->SetActive(false);
}

void AddRailing(Scene& scene, SceneObject* root, const TrackMeshes& m) {
    SceneObject* railing = scene.CreateObject("Railing", root);
    railing->SetLocalPosition(m.railingPosition);
    railing->SetLocalEulerAngles({0, 0, m.railingAngle});
    railing->AddComponent<platform::BoxCollider>(std::string(model::kTagRailing),
                                                 glm::vec3(0.72f, 0.12f, 0.2f),
                                                 glm::vec3(0.0f, m.railingArmY, -0.1f));
    railing->AddComponent<Railing>();
    AddPart(scene, railing, "Posts", m.posts, material::kWhite);
    SceneObject* barrier = scene.CreateObject(Railing::kBarrier, railing);
    // The barrier's origin is on the pivot post and the arm meshes are measured from there, so
    // turning the barrier swings the arm about the post and not about the middle of the cell.
    barrier->SetLocalPosition({kPostX, m.railingArmY, 0});
    const std::string railingMaterial = ColorMaterialPath(material::kRailingPrefix, TrackColor::NotFixed);
    SceneObject* part1 = AddPart(scene, barrier, "1", m.arm1, railingMaterial);
    SceneObject* part2 = AddPart(scene, barrier, "2", m.arm2, railingMaterial);
    AddPart(scene, part1, "Stripe", m.stripe1, material::kWhite);
    AddPart(scene, part2, "Stripe", m.stripe2, material::kWhite);
    // The mark lies 0.003 above the pivot post and hangs under the railing, not the barrier, so it
    // stays put when the arm moves.
    AddMarks(scene, railing, m.railingMarks, {kPostX, m.railingArmY, -0.203f});
    railing->SetActive(false);
}

// The exit of each side comes from the routing and not from the drawn routes, because a route has
// a single direction while a piece can be entered from more than one side. Points are added from
// entry to exit, which gives the spline its direction.
void AddCurves(Scene& scene, SceneObject* root, TrackType type) {
    for (Direction side : routing::kSides) {
        // Each curve is named after the side a car enters by, as the board view looks it up.
        SceneObject* curve = scene.CreateObject(DirectionName(side), root);
        auto* spline = curve->AddComponent<platform::Spline>();
        for (const glm::vec3& p : CurveControlPoints(side, routing::ExitFor(type, side)))
            spline->AddPoint(p);
    }
}

// A new piece shows only the plain track: the fixed look, each mark, the button, the tunnel and
// the railing start inactive.
SceneObject* BuildTrack(Scene& scene, SceneObject* parent, TrackType type, const TrackMeshes& m,
                        const ModelBehaviours& behaviours) {
    const std::string_view path = model::TrackModel(type);
    // The name is what follows the last slash; without one, npos + 1 wraps to 0 and the whole path
    // is used.
    SceneObject* root = scene.CreateObject(std::string(path.substr(path.find_last_of('/') + 1)), parent);
    AddTrackLook(scene, root, m, false);
    AddTrackLook(scene, root, m, true);
    AddMarks(scene, root, m.junctionMarks, glm::vec3(m.markSpot, kMarkZ));
    AddButton(scene, root, m, behaviours);
    AddTunnel(scene, root, m);
    AddRailing(scene, root, m);
    scene.CreateObject("Effect", root)->AddComponent<platform::ParticleEffect>(0.8f);
    scene.CreateObject("ChangeEffect", root)
        ->AddComponent<platform::ParticleEffect>(0.6f)
        ->SetLook(platform::ParticleLook::Sparkles({0.55f, 0.9f, 1.0f, 1.0f}));
    AddCurves(scene, root, type);
    return root;
}

}  // namespace

namespace {

using TrackMeshSet = std::array<std::shared_ptr<const TrackMeshes>, kTrackTypeCount>;

// The meshes of every shape. They are plain geometry that nothing changes once made, so they are made
// once for the whole process and shared by every runtime (a headless replay starts many).
const TrackMeshSet& AllTrackMeshes() {
    // The first call builds the set, and the language runs this initialiser once even if several
    // threads arrive together. The common meshes must come first, since every shape copies them.
    static const TrackMeshSet set = [] {
        TrackMeshes shared;
        shared.frame = Share(FramePlateMesh());
        shared.buttonBase = Share(ButtonBaseMesh());
        shared.buttonPad = Share(ButtonPadMesh());
        shared.hill = Share(HillMesh());
        shared.portal = Share(PortalMesh());
        shared.hole = Share(HoleMesh());
        // From the pivot at -0.36 to the rest at 0.38 is 0.74. The arm is split at 0.37, and its
        // second half runs 0.03 past the middle of the rest.
        const float pivotToRest = -kPostX * 2.0f + 0.02f;
        shared.arm1 = Share(ArmMesh(0.05f, pivotToRest * 0.5f));
        shared.arm2 = Share(ArmMesh(pivotToRest * 0.5f, pivotToRest + 0.03f));
        shared.stripe1 = Share(ArmStripeMesh(0.05f, pivotToRest * 0.5f));
        shared.stripe2 = Share(ArmStripeMesh(pivotToRest * 0.5f, pivotToRest + 0.03f));
        shared.junctionMarks = MakeMarks(0.095f);
        shared.buttonMarks = MakeMarks(0.1f);
        shared.tunnelMarks = MakeMarks(0.075f);
        shared.railingMarks = MakeMarks(0.088f);
        TrackMeshSet made;
        // The index is the numeric value of the type, so the enum must run from 0 to
        // kTrackTypeCount - 1 without gaps.
        for (int i = 0; i < kTrackTypeCount; ++i)
            made[static_cast<std::size_t>(i)] =
                std::make_shared<const TrackMeshes>(MakeTrackMeshes(static_cast<TrackType>(i), shared));
        return made;
    }();
    return set;
}

}  // namespace

void RegisterTrackModels(platform::Runtime& runtime, const ModelBehaviours& behaviours) {
    const TrackMeshSet& all = AllTrackMeshes();
    for (int i = 0; i < kTrackTypeCount; ++i) {
        const auto type = static_cast<TrackType>(i);
        std::shared_ptr<const TrackMeshes> meshes = all[static_cast<std::size_t>(i)];
        // The template can be used after this call returns, so it holds its own copy of the
        // behaviours and a shared pointer to the meshes. The pieces it makes all use those same
        // meshes.
        runtime.resources().RegisterTemplate(std::string(model::TrackModel(type)),
                                             [type, meshes, behaviours](Scene& scene, SceneObject* parent) {
                                                 return BuildTrack(scene, parent, type, *meshes, behaviours);
                                             });
    }
}

}  // namespace quillo::models
