/*
 * Static entry points for scene changes; the main scene is loaded synchronously, while a reload
 * lets the caller choose.
 */
#pragma once
// Loads and reloads scenes by name.

#include <string>

class GameScenes {
public:
    static inline const std::string s_MainScene = "Main";

    static void LoadMainScene() { LoadScene(s_MainScene, false); }
    static void ReloadScene(bool async);

private:
    static void LoadScene(const std::string& sceneName, bool async);
};
