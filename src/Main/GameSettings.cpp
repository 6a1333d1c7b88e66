/*
 * Registers the settings asset type under the name "GameSettings".
 */
#include "Main/GameSettings.h"

PLATFORM_REGISTER_ASSET(GameSettings, "GameSettings")
