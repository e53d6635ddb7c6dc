/*
 * Builds a changed copy of a vector, falling back to its own coordinate wherever none is given; an
 * explicit 0 still replaces.
 */
#include "engine/Vector3Extensions.hpp"

namespace pv {

Vector3 Vector3Extensions::With(Vector3 vector, std::optional<float> x, std::optional<float> y,
                                std::optional<float> z) {
    return {x.value_or(vector.x), y.value_or(vector.y), z.value_or(vector.z)};
}

}  // namespace pv
