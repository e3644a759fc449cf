#pragma once
// A board view on a headless game context: the game models registered, the six roots of the game
// scene (the board roots under the map root), and small boards built from map records.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>

#include "gameplay/core/ILevelHost.h"
#include "gameplay/core/Level.h"
#include "gameplay/core/MapInfo.h"
#include "gameplay/core/NodeTrack.h"
#include "gameplay/core/ReadLevelData.h"
#include "gameplay/core/SceneInfo.h"
#include "gameplay/view/LevelView.h"
#include "gameplay/view/NodeTrackView.h"
#include "gameplay/view/models/GameModels.h"
#include "platform/Runtime.h"
#include "platform/render/MeshRenderer.h"
#include "util/GameContext.h"

namespace quillo::test {

struct ViewHost : ILevelHost {
    OperatingStatus mode = OperatingStatus::Laying;
    OperatingStatus CurrentOperatingStatus() const override { return mode; }
    void PlaySound(std::string_view) override {}
};

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// A piece record of a level map.
inline TracksInMap PieceAt(Vec2i cell, TrackType type, TrackFunctionType function = TrackFunctionType::Normal,
                           TrackColor color = TrackColor::NotFixed, Direction tunnel = Direction::None,
                           bool railingOpen = false) {
    TracksInMap t;
    t.Position = cell;
    t.TrackType = type;
    t.FunctionType = function;
    t.TrackColor = color;
    t.TunnelDirection = tunnel;
    t.IsRailingOpen = railingOpen;
    return t;
}

class ViewFixture : public testing::Test {
protected:
    ViewFixture() { RegisterGameModels(runtime(), behaviours); }

    // Registers the models again with behaviours for the button and the engine.
    void RegisterWith(ModelBehaviours b) { RegisterGameModels(runtime(), std::move(b)); }

    platform::Runtime& runtime() { return context.Runtime(); }
    platform::Scene& scene() { return runtime().scene(); }

    // An empty board of mapX x mapY with the exit at (exitX, exitY), on a scenery grid of sceneX x sceneY
    // whose cell mapIndex carries the board.
    MapInfo Board(int mapX, int mapY, Vec2i exit = {0, 0}) {
        MapInfo map;
        map.MapX = mapX;
        map.MapY = mapY;
        map.ExitX = exit.x;
        map.ExitY = exit.y;
        return map;
    }

    // Builds the level from the map (the reader's node builder) and loads its view.
    void Load(const MapInfo& map, SceneInfo sceneInfo = {}, LevelView::TrainViewMaker trains = {}) {
        cfgLevelData config;
        config.Id = 1;
        config.RailNum = 20;
        config.StarRating = {10, 6, 4};
        level.Init(config, map, sceneInfo, config.Id);
        level.SetHost(&host);
        std::vector<std::unique_ptr<NodeTrain>> cars;
        auto nodes = ReadLevelData::BuildNodes(map, cars);
        level.TrainBoxs() = std::move(cars);
        level.Setup(std::move(nodes));
        view = std::make_unique<LevelView>(level, std::move(trains));
        view->LoadView(controlArea, element, track, mapRoot, sceneElement, scenePrice);
    }

    // Runs one frame, so destroyed objects are gone.
    void Frame() { runtime().Step(); }

    NodeTrackView* TrackView(Vec2i cell) { return view->GetTrackView(level.GetTrackNodeByIndex(cell)); }
    platform::SceneObject* ModelAt(Vec2i cell) {
        NodeTrackView* v = TrackView(cell);
        return v ? v->Model() : nullptr;
    }
    // The shared material of the renderer on an object (null without one).
    static platform::MaterialPtr MaterialOf(const platform::SceneObject* object) {
        auto* renderer = object ? object->GetComponent<platform::MeshRenderer>() : nullptr;
        return renderer ? renderer->sharedMaterial() : nullptr;
    }
    platform::MaterialPtr Material(const std::string& path) { return runtime().materials().Find(path); }

    // Live (not retired) children of a root.
    std::vector<platform::SceneObject*> LiveChildren(platform::SceneObject* root) {
        std::vector<platform::SceneObject*> out;
        for (size_t i = 0; i < root->ChildCount(); ++i)
            if (root->Child(i)->activeSelf()) out.push_back(root->Child(i));
        return out;
    }

    GameContext context{platform::Runtime::CreateHeadless()};
    ModelBehaviours behaviours;
    ViewHost host;
    Level level;
    std::unique_ptr<LevelView> view;

    platform::SceneObject* mapRoot = scene().CreateObject("MapRoot");
    platform::SceneObject* controlArea = scene().CreateObject("ControlAreaRoot", mapRoot);
    platform::SceneObject* element = scene().CreateObject("ElementRoot", mapRoot);
    platform::SceneObject* track = scene().CreateObject("TrackRoot", mapRoot);
    platform::SceneObject* sceneElement = scene().CreateObject("SceneElementRoot");
    platform::SceneObject* scenePrice = scene().CreateObject("ScenePriceRoot");
};

}  // namespace quillo::test
