#pragma once
// Writes a whole text file so that a crash leaves the old file or the new
// one, never half of either: a temporary file beside it, flushed and synced,
// then renamed over it.

#include <string>

namespace platform::editor {

// Empty on success, else what failed ("cannot write levels/L.json: No space left on device").
std::string WriteTextFileAtomically(const std::string& path, const std::string& text, const std::string& displayName);

}  // namespace platform::editor
