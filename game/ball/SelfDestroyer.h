#pragma once
// Removes an effect object after a while.
#include "engine/core/Component.h"

class SelfDestroyer : public Component {};
