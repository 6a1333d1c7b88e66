/*
 * Passes scene loads to the current runtime, waiting or asynchronous as asked; a reload loads the
 * active scene again by its name.
 */
#include "Main/GameScenes.h"

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

void GameScenes::ReloadScene(bool async) {
    auto& runtime = platform::Runtime::Current();
    LoadScene(runtime.ActiveScene()->Name(), async);
}

void GameScenes::LoadScene(const std::string& sceneName, bool async) {
    auto& runtime = platform::Runtime::Current();
    if (async)
        runtime.LoadSceneAsync(sceneName);
    else
        runtime.LoadScene(sceneName);
}
