/*
 * Registers the ground marker, which has no fields or behaviour of its own.
 */
#include "Codebase/LevelFolder/Ground.h"

#include "platform/core/TypeRegistry.h"

PLATFORM_REGISTER_COMPONENT(Codebase::LevelFolder::Ground, "Codebase.LevelFolder.Ground")
