#pragma once
// The shipped levels, in the order the game plays them (the level groups of
// data/LevelsContainer.json), and the level an --edit argument names.

#include <string>
#include <vector>

namespace Main::Editor {

class LevelList {
public:
    // Template paths ("levels/Level1.json"); throws DataFileError naming the
    // file and field when the container cannot be read.
    static std::vector<std::string> Shipped(const std::string& assetRoot);
    // "2" is the second shipped level (counting from 1), anything else a
    // template path under the asset root ("levels/Level2.json"); empty: the
    // first. Throws ArgumentException saying what is wrong.
    static std::string Resolve(const std::string& argument, const std::string& assetRoot);
};

}  // namespace Main::Editor
