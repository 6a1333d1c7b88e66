#pragma once

#include <string>

#include "platform/core/Asset.h"
#include "platform/core/TypeBuilder.h"

// The name of the main scene as a data asset.
class GameSettings : public platform::Asset {
public:
    static void Describe(platform::TypeBuilder<GameSettings>& t) { t.Field("_mainSceneName", &GameSettings::_mainSceneName); }

    const std::string& mainSceneName() const { return _mainSceneName; }

private:
    std::string _mainSceneName = "Main";
};
