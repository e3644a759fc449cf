#pragma once
// The contact handler on every car body, bound to its car. Cars reach the engine in number order: car
// 0 arrives when it touches the engine; car n (n >= 1) arrives at its first contact with a car or the
// engine once cars 0 .. n-1 are in. Any other contact with a car or the engine is a crash for this car
// (the other car is judged by its own handler). Contacts with anything else are ignored, and so is
// every contact of a car that is already in.

#include "platform/Component.h"
#include "platform/physics/BoxCollider.h"

namespace quillo {

class NodeTrain;
class TrainMotion;

class TrailBox : public platform::Component, public platform::IContactListener {
public:
    static constexpr const char* kCarTag = "TrainBox";
    static constexpr const char* kEngineTag = "RailwayEngine";

    // The motion stops a car's sound and hands the victory to the game controller; it must outlive
    // the handler.
    explicit TrailBox(TrainMotion& motion) : _motion(&motion) {}

    // Binds the handler to its car.
    void CacheNodeTrainInfo(NodeTrain& car) { _car = &car; }
    // Lets go of the car: from now on every contact is ignored.
    void Unbind() { _car = nullptr; }
    NodeTrain* Car() const { return _car; }

    void OnContactEnter(platform::BoxCollider& own, platform::BoxCollider& other) override;

private:
    void Arrive();
    void Crash();

    TrainMotion* _motion;
    NodeTrain* _car = nullptr;
};

}  // namespace quillo
