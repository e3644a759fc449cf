#pragma once
// How a car runs along the track. The car model hands itself to its level's motion when the run
// starts; the movement code implements it.

namespace quillo {

class NodeTrain;

class ITrainMotion {
public:
    virtual ~ITrainMotion() = default;
    // Starts or restarts the car (the run started, or a railing in front of it opened).
    virtual void Move(NodeTrain& car) = 0;
};

}  // namespace quillo
