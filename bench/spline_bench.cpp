// Cost of moving cars: 16 spline controllers running round a ring of board pieces (straight pieces
// and quarter turns, joined by follow-ups), with a box collider on every car, a few button triggers and
// the engine, and the contact pass after them.
//
// BM_FrameWith16Cars is one whole frame of the runtime (component updates, controllers, contacts);
// the other two time the controller step and the contact pass alone.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ContactWorld.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineController.h"
#include "platform/spline/SplineSystem.h"

namespace {

using namespace quillo::platform;

class ContactCounter : public Component, public IContactListener {
public:
    void OnContactEnter(BoxCollider&, BoxCollider&) override { ++contacts; }
    long contacts = 0;
};

// A 6 x 6 ring of pieces: 20 cells, the four corners quarter turns. Each piece carries four curves, as
// board pieces do; the cars use the one that runs clockwise round the ring.
struct Ring {
    std::unique_ptr<Runtime> runtime = Runtime::CreateHeadless();
    std::vector<Spline*> path;
    std::vector<SplineController*> cars;

    Ring() {
        Scene& scene = runtime->scene();
        SceneObject* root = scene.CreateObject("TrackRoot");
        // Cells clockwise from the bottom-left corner, with the side the car enters by and leaves by.
        struct Cell {
            int x, y;
            glm::vec3 in, out;  // edge midpoints, local to the cell
        };
        const glm::vec3 left(-0.5f, 0, 0), right(0.5f, 0, 0), up(0, 0.5f, 0), down(0, -0.5f, 0);
        std::vector<Cell> cells;
        cells.push_back({0, 0, right, up});
        for (int y = 1; y < 5; ++y)
            cells.push_back({0, y, down, up});
        cells.push_back({0, 5, down, right});
        for (int x = 1; x < 5; ++x)
            cells.push_back({x, 5, left, right});
        cells.push_back({5, 5, left, down});
        for (int y = 4; y > 0; --y)
            cells.push_back({5, y, up, down});
        cells.push_back({5, 0, up, left});
        for (int x = 4; x > 0; --x)
            cells.push_back({x, 0, right, left});

        for (const Cell& c : cells) {
            SceneObject* piece = scene.CreateObject(std::to_string(c.x) + "," + std::to_string(c.y), root);
            piece->SetLocalPosition({static_cast<float>(c.x), static_cast<float>(c.y), 0});
            const char* names[] = {"Left", "Right", "Up", "Down"};
            for (int i = 0; i < 4; ++i) {
                SceneObject* curve = scene.CreateObject(names[i], piece);
                auto* s = curve->AddComponent<Spline>();
                const bool straight = c.in == -c.out;
                s->AddPoint(c.in);
                if (!straight) {
                    const glm::vec3 corner = c.in + c.out;  // the corner the turn goes round
                    s->AddPoint(corner + glm::normalize(-corner) * 0.5f);
                }
                s->AddPoint(c.out);
                if (i == 0) path.push_back(s);
            }
        }
        for (size_t i = 0; i < path.size(); ++i) {
            Spline* a = path[i];
            Spline* b = path[(i + 1) % path.size()];
            SplinePoint* end = a->point(a->pointCount() - 1);
            SplineConnection::Create({end, b->point(0)});
            end->SetFollowUp(b->point(0));
        }

        SceneObject* elements = scene.CreateObject("ElementRoot");
        for (int i = 0; i < 16; ++i) {
            SceneObject* body = scene.CreateObject("car" + std::to_string(i), elements);
            body->AddComponent<ContactCounter>();
            body->AddComponent<BoxCollider>("TrainBox", glm::vec3(0.5f, 0.3f, 0.7f));
            auto* c = body->AddComponent<SplineController>();
            c->SetSpeed(3.6f);
            c->SetSpline(path[static_cast<size_t>(i) * path.size() / 16], 0.5f);
            cars.push_back(c);
        }
        for (int i = 0; i < 4; ++i) {
            Spline* s = path[static_cast<size_t>(i) * 5 + 2];
            SceneObject* button = scene.CreateObject("Button", &s->sceneObject());
            button->SetPosition(s->PositionAt(0.5f));
            button->AddComponent<ContactCounter>();
            button->AddComponent<BoxCollider>("Button", glm::vec3(0.4f, 0.4f, 0.1f), glm::vec3(0.0f), true);
        }
        SceneObject* engine = scene.CreateObject("RailwayEngine", elements);
        engine->SetLocalPosition({2.5f, -1.1f, 0});
        engine->AddComponent<BoxCollider>("RailwayEngine", glm::vec3(1.2f, 0.6f, 0.6f));
        runtime->RunFrames(2);  // past every Start
    }
};

// Shown with the timings: every car should still be running round the ring.
void CountStuckCars(benchmark::State& state, const Ring& ring) {
    int stuck = 0;
    for (const SplineController* c : ring.cars)
        stuck += c->atEnd() ? 1 : 0;
    state.counters["stuck_cars"] = stuck;
}

void BM_FrameWith16Cars(benchmark::State& state) {
    Ring ring;
    for (auto _ : state)
        ring.runtime->Step();
    CountStuckCars(state, ring);
}
BENCHMARK(BM_FrameWith16Cars);

void BM_SplineStep16Cars(benchmark::State& state) {
    Ring ring;
    SplineSystem& system = SplineSystem::Of(*ring.runtime);
    for (auto _ : state)
        system.StepAll(static_cast<float>(Runtime::kFixedStep));
    CountStuckCars(state, ring);
}
BENCHMARK(BM_SplineStep16Cars);

void BM_ContactPass(benchmark::State& state) {
    Ring ring;
    ContactWorld& world = ContactWorld::Of(*ring.runtime);
    // The bodies stand still here; the pass does the same work wherever they are.
    for (auto _ : state)
        world.RunPass();
}
BENCHMARK(BM_ContactPass);

}  // namespace
