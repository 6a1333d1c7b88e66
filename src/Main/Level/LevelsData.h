#pragma once
// The player's level progress: which template comes next and the level
// number shown. Saved in its own file under the key "LevelsData.<id>".
// After the last designed level, levels are chosen at random from
// startRandomLevel on, never the one just played.

#include <string>

#include "Engine/Attribute/TemplateSettingsAttribute.h"
#include "Engine/DI/IDependency.h"
#include "Engine/IAsset.h"
#include "Engine/IAwake.h"
#include "Engine/IData.h"
#include "Engine/IResetData.h"
#include "Main/Level/ILevelsData.h"
#include "platform/core/Asset.h"
#include "platform/core/TypeRegistry.h"

namespace Main::Level {

class LevelsData : public platform::Asset,
                   public Engine::IData,
                   public Engine::IResetData,
                   public Engine::IAsset,
                   public Engine::IAwake,
                   public ILevelsData,
                   public Engine::DI::IDependency {
public:
    // The saved record.
    struct Data {
        int idLevel = 0;
        int playerLevel = 1;
        bool randomLevels = false;

        void Reset() { *this = Data{}; }
        static void Describe(platform::TypeBuilder<Data>& t) {
            t.Field("idLevel", &Data::idLevel);
            t.Field("playerLevel", &Data::playerLevel);
            t.Field("randomLevels", &Data::randomLevels);
        }
    };

    static void Describe(platform::TypeBuilder<LevelsData>& t) {
        t.Field("_idData", &LevelsData::_idData);
        t.Field("_data", &LevelsData::_data);
        t.Field("m_IsTestingMode", &LevelsData::m_IsTestingMode);
        t.Field("m_IndexTestLevel", &LevelsData::m_IndexTestLevel);
        t.Field("startRandomLevel", &LevelsData::startRandomLevel);
    }
    static const Engine::Attribute::TemplateSettingsAttribute& TemplateSettings();

    // ILevelsData
    int playerLevel() const override { return _data.playerLevel; }
    int idLevel() const override { return m_IsTestingMode ? m_IndexTestLevel : _data.idLevel; }
    bool isTestingMode() const override { return m_IsTestingMode; }
    int indexTestLevel() const override { return m_IndexTestLevel; }
    // A lost level is replayed: nothing changes.
    void LevelFailed() override {}
    // Advances from the saved index (also in testing mode) and saves.
    void LevelCompleted() override;

    // The next template after lastIdLevel in random mode. Ranges that would
    // run backwards are avoided by never starting the random tail above the
    // second-to-last template, so the result is always in the list and,
    // with two or more templates, never lastIdLevel.
    int GetRandomLevelID(int lastIdLevel, int totalLevels) const;

    // A tester's start at playerLevel (1 = the first level) for this run
    // only: the saved file is left as it is until the next level is won.
    // Beyond the designed levels the template is the random choice's.
    // playerLevel below 1 or no templates: argument-out-of-range error.
    void StartAtLevel(int playerLevel, int totalLevels);

    // IData
    std::string GetKey() const override { return "LevelsData." + std::to_string(_idData); }
    void SaveData() override;
    // IResetData
    void ResetData(int idData) override;
    // IAwake: loads the saved record over the designer's default.
    void Awake() override { Initialize(); }
    void OnLoad() override { Awake(); }
    // IDependency: the single ILevelsData.
    void Inject() override;

    const Data& data() const { return _data; }
    int idData() const { return _idData; }

private:
    void Initialize();

    int _idData = 0;
    Data _data;
    bool m_IsTestingMode = false;
    int m_IndexTestLevel = 0;
    // Lowest template index that random choice may pick.
    int startRandomLevel = 0;
};

}  // namespace Main::Level
