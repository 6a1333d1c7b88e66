#pragma once
// The designed list of level templates. Only the first group is used.

#include <vector>

#include "Engine/DI/IDependency.h"
#include "Main/Level/ILevelsGroup.h"
#include "platform/core/Asset.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace Main::Level {

class LevelsContainer : public platform::Asset, public Engine::DI::IDependency {
public:
    // A value record; a copy shares the templates it lists.
    class LevelsGroup : public ILevelsGroup {
    public:
        static void Describe(platform::TypeBuilder<LevelsGroup>& t) { t.Field("_levels", &LevelsGroup::_levels); }

        int totalLevels() const override { return static_cast<int>(_levels.size()); }
        platform::Ref<platform::SceneObject> GetLevelTemplate(int idLevel) const override;

        // Template roots ({"template": "levels/..."} in the asset file).
        std::vector<platform::Ref<platform::SceneObject>> _levels;
    };

    static void Describe(platform::TypeBuilder<LevelsContainer>& t) {
        t.Field("m_LevelsGroup", &LevelsContainer::m_LevelsGroup);
    }

    // Registers a copy of the first group as the single ILevelsGroup; no
    // group: index error.
    void Inject() override;

    const std::vector<LevelsGroup>& LevelsGroups() const { return m_LevelsGroup; }

private:
    std::vector<LevelsGroup> m_LevelsGroup;
};

}  // namespace Main::Level
