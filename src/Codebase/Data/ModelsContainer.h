#pragma once
// One model set: the character template and its visible models, index 0 for
// the lowest power step.

#include <vector>

#include "Codebase/Data/Skin.h"
#include "platform/core/Asset.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::CharacterFolder {
class Character;
}

namespace Codebase::Data {

class ModelsContainer : public platform::Asset {
public:
    static void Describe(platform::TypeBuilder<ModelsContainer>& t);

    const platform::Ref<CharacterFolder::Character>& MainModel() const { return _mainModels; }
    const std::vector<Skin>& Models() const { return _models; }

    // Tests and tools that build a set in code.
    void Set(platform::Ref<CharacterFolder::Character> mainModel, std::vector<Skin> models) {
        _mainModels = std::move(mainModel);
        _models = std::move(models);
    }

    // Reads the fields, then checks them (file and field named on failure).
    void ReadJson(const nlohmann::json& j, platform::LoadContext& ctx) override;

private:
    platform::Ref<CharacterFolder::Character> _mainModels;
    std::vector<Skin> _models;
};

}  // namespace Codebase::Data
