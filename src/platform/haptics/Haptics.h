#pragma once
// What the game asks of haptics: whether any is there, and a short impact of three strengths.

namespace quillo::platform {

enum class ImpactStrength { Light, Medium, Heavy };

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual bool Supported() = 0;
    virtual void Impact(ImpactStrength strength) = 0;
};

}  // namespace quillo::platform
