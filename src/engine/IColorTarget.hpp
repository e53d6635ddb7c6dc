#pragma once

#include "engine/Lifetime.hpp"

namespace pv {

// Anything whose colour alpha a fade can drive (sprites, texts, a backdrop). The life tells a running fade
// when the target is gone, so it stops instead of writing into freed memory.
class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual LifetimeRef ColorLife() const = 0;
};

}  // namespace pv
