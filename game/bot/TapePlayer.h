#pragma once
// The bot's actions under their old header name, for the bot's own source until it
// includes BotActions.h; the tape player is in game/run/TapePlayer.h.
#include "game/bot/BotActions.h"
