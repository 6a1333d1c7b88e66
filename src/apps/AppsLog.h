#pragma once

#include <string>

namespace apps {

// Writes an information line to the running engine's log (nowhere when no
// runtime runs).
void WriteLog(const std::string& text);

}  // namespace apps
