#pragma once
// The shared pieces a designer adds to a level: panels of each kind,
// obstacles standing, sliding, spinning and with health, enemy hubs and
// ground, each joined to the level's lists that paint and count it.

#include <string>
#include <vector>

#include "platform/editor/PaletteItem.h"

namespace Main::Editor {

class PiecePalette {
public:
    // Only pieces whose template exists under assetRoot.
    static std::vector<platform::editor::PaletteItem> Items(const std::string& assetRoot);
};

}  // namespace Main::Editor
