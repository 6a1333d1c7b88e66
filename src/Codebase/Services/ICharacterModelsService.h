#pragma once

#include "platform/core/Ref.h"

namespace Codebase::Data {
class ModelsContainer;
}

namespace Codebase::Services {

// The model sets of the two sides; each side's set is chosen once per run.
class ICharacterModelsService {
public:
    virtual ~ICharacterModelsService() = default;
    virtual platform::Ref<Data::ModelsContainer> GetPlayerModel() = 0;
    virtual platform::Ref<Data::ModelsContainer> GetEnemyModel() = 0;
};

}  // namespace Codebase::Services
