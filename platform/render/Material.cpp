/*
 * Registers the material type so it is known by name.
 */
#include "platform/render/Material.h"

PLATFORM_REGISTER_ASSET(platform::Material, "Platform.Material")
