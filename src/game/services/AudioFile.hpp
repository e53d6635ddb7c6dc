#pragma once

#include <string>

namespace pv {

// One configured sound: the sound's name ("sounds/button") and how loud it plays relative to the rest.
struct AudioFile {
    std::string clip;
    float volumeMultiplier = 0.5f;
};

}  // namespace pv
