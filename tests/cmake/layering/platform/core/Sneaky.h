#pragma once

#include <vector>

#include "../../src/Engine/Thing.h"
