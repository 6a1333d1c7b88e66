/*
 * Registers the component by name; everything it does is inline in the header.
 */
#include "Codebase/Logic/AnimationFolder/AnimatorEventProvider.h"

#include "platform/core/TypeRegistry.h"

PLATFORM_REGISTER_COMPONENT(Codebase::Logic::AnimationFolder::AnimatorEventProvider,
                            "Codebase.Logic.AnimationFolder.AnimatorEventProvider")
