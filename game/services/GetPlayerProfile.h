#pragma once
// A profile widget that shows the signed-in user's picture.
#include "engine/core/Component.h"

class GetPlayerProfile : public Component {};
