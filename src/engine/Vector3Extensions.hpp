#pragma once

#include <optional>

#include "engine/Vector3.hpp"

namespace pv {

// Small conveniences on vectors.
class Vector3Extensions {
public:
    // A copy of `vector` with the given coordinates replaced and the others kept.
    static Vector3 With(Vector3 vector, std::optional<float> x = std::nullopt,
                        std::optional<float> y = std::nullopt, std::optional<float> z = std::nullopt);
};

}  // namespace pv
