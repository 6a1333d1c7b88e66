#include "Main/Level/LevelsData.h"

#include <algorithm>
#include <vector>

#include "Data/ObjectSaver.h"
#include "Engine/DI/DIContainer.h"
#include "Engine/Random/IntelligentRandom.h"
#include "Main/Level/ILevelsGroup.h"
#include "platform/core/Exceptions.h"

namespace Main::Level {

using Engine::Random::RandomFieldInfo;

const Engine::Attribute::TemplateSettingsAttribute& LevelsData::TemplateSettings() {
    static const Engine::Attribute::TemplateSettingsAttribute settings("data", "LevelsData");
    return settings;
}

void LevelsData::Initialize() {
    const std::string key = GetKey();
    _data = ::Data::ObjectSaver::Load(key, _data);
}

void LevelsData::SaveData() {
    const std::string key = GetKey();
    ::Data::ObjectSaver::Save(key, _data);
}

void LevelsData::ResetData(int idData) {
    _idData = idData;
    _data.Reset();
}

void LevelsData::Inject() { Engine::DI::DIContainer::RegisterAsSingle<ILevelsData>(this); }

void LevelsData::LevelCompleted() {
    ILevelsGroup* group = Engine::DI::DIContainer::GetAsSingle<ILevelsGroup>();
    if (!group) throw platform::NullReferenceException("Object reference not set to an instance of an object.");
    const int total = group->totalLevels();
    const int last = _data.idLevel;
    if (!_data.randomLevels) {
        if (last < total - 1) {
            _data.idLevel = last + 1;
            _data.playerLevel += 1;
            SaveData();
            return;
        }
        _data.randomLevels = true;
    }
    _data.idLevel = GetRandomLevelID(last, total);
    _data.playerLevel += 1;
    SaveData();
}

void LevelsData::StartAtLevel(int playerLevel, int totalLevels) {
    if (playerLevel < 1 || totalLevels < 1)
        throw platform::ArgumentOutOfRangeException("Specified argument was out of the range of valid values.");
    _data.playerLevel = playerLevel;
    if (playerLevel <= totalLevels) {
        _data.idLevel = playerLevel - 1;
        _data.randomLevels = false;
        return;
    }
    // As if the last designed level had just been won.
    _data.randomLevels = true;
    _data.idLevel = GetRandomLevelID(totalLevels - 1, totalLevels);
}

int LevelsData::GetRandomLevelID(int lastIdLevel, int totalLevels) const {
    if (totalLevels < 2) return 0;
    // A start at or beyond the last template (or below 0) would make the
    // ranges run backwards or leave the list; keep at least two candidates.
    const int start = std::clamp(startRandomLevel, 0, totalLevels - 2);
    std::vector<RandomFieldInfo> ranges;
    if (start >= lastIdLevel) {
        ranges.emplace_back(start + 1, totalLevels);
    } else if (lastIdLevel < totalLevels - 1) {
        // The lower range also leaves out the template just below the last
        // one; when it is empty it yields its lower bound (lastIdLevel - 1).
        ranges.emplace_back(start, lastIdLevel - 1);
        ranges.emplace_back(lastIdLevel + 1, totalLevels);
    } else {
        ranges.emplace_back(start, totalLevels - 1);
    }
    return Engine::Random::IntelligentRandom::GetRandomWithField(ranges);
}

}  // namespace Main::Level

PLATFORM_REGISTER_ASSET(Main::Level::LevelsData, "Main.Level.LevelsData")
PLATFORM_REGISTER_RECORD(Main::Level::LevelsData::Data, "Main.Level.LevelsData+Data")
