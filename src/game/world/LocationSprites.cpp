#include "game/world/LocationSprites.hpp"

// A plain record: everything lives in the header.
