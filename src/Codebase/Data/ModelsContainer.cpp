/*
 * Reads a model set from JSON and reports through the load context a missing character template,
 * an empty model list or an entry without its model.
 */
#include "Codebase/Data/ModelsContainer.h"

#include <string>

#include "Codebase/CharacterFolder/Character.h"
#include "platform/core/LoadContext.h"
#include "platform/core/TypeRegistry.h"

namespace Codebase::Data {

void ModelsContainer::Describe(platform::TypeBuilder<ModelsContainer>& t) {
    // ReadJson repeats these two names in its error paths, so a rename has to touch both places.
    t.Field("_mainModels", &ModelsContainer::_mainModels).Field("_models", &ModelsContainer::_models);
}

void ModelsContainer::ReadJson(const nlohmann::json& j, platform::LoadContext& ctx) {
    // The members must be filled first, because the checks below look at them and not at the JSON.
    platform::Asset::ReadJson(j, ctx);
    if (!_mainModels) ctx.FailAt("/_mainModels", "a model set needs a character template");
    if (_models.empty()) ctx.FailAt("/_models", "a model set needs at least one model");
    // The index goes into the path: an empty third entry is reported at /_models/2/Model.
    for (size_t i = 0; i < _models.size(); ++i)
        if (!_models[i].Model) ctx.FailAt("/_models/" + std::to_string(i) + "/Model", "the model is missing");
}

}  // namespace Codebase::Data

PLATFORM_REGISTER_RECORD(Codebase::Data::Skin, "Codebase.Data.Skin")
PLATFORM_REGISTER_ASSET(Codebase::Data::ModelsContainer, "Codebase.Data.ModelsContainer")
