#pragma once

#include "platform/core/Fine.h"
#include "Engine/Thing.h"
