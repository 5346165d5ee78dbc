#pragma once
// Keeps a decoration object next to the ball.
#include "engine/core/Component.h"

class FollowFootball : public Component {};
