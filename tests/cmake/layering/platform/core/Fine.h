#pragma once

#include <string>

#include "platform/core/Bad.h"
