/*
 * Checks how a list of level templates is bounded, registered and loaded. A group answers an index
 * inside its own size, and Inject hands the container's first group to DIContainer as the single
 * ILevelsGroup, where the test reads it back. That registration is not tied to one test, so the
 * fixture drops it before the runtime goes down.
 */
#include "Main/Level/LevelsContainer.h"

#include <gtest/gtest.h>

#include "Engine/DI/DIContainer.h"
#include "Engine/RuntimeFixture.h"
#include "Main/Level/LevelsData.h"

using Engine::DI::DIContainer;
using Main::Level::ILevelsGroup;
using Main::Level::LevelsContainer;

namespace {
class LevelsContainerTest : public gametest::RuntimeTest {
protected:
    void TearDown() override {
        DIContainer::ResetSingleton<ILevelsGroup>();
        RuntimeTest::TearDown();
    }
};
}  // namespace

TEST_F(LevelsContainerTest, TemplateIndexIsBoundsChecked) {
    LevelsContainer::LevelsGroup group;
    group._levels.resize(2);
    EXPECT_EQ(group.totalLevels(), 2);
    EXPECT_EQ(group.GetLevelTemplate(1), nullptr);  // an empty slot
    // With two slots the valid indexes are 0 and 1, so 2 is the first one past the end. An empty
    // slot inside the range gives null, and only an index outside it throws.
    for (int outside : {2, -1}) {
        SCOPED_TRACE(outside);
        try {
            group.GetLevelTemplate(outside);
            ADD_FAILURE() << "no error";
        } catch (const platform::ArgumentOutOfRangeException& e) {
            EXPECT_STREQ(e.what(), "");  // the error carries no message
        }
    }
}

TEST_F(LevelsContainerTest, InjectRegistersACopyOfTheFirstGroup) {
    auto& container = runtime->Assets().Load<LevelsContainer>("LevelsContainer");
    container.Inject();
    ILevelsGroup* group = DIContainer::GetAsSingle<ILevelsGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_NE(group, &container.LevelsGroups().front());
    EXPECT_EQ(group->totalLevels(), container.LevelsGroups().front().totalLevels());

    // No JSON is read into this container, so it has no groups and taking the first one throws.
    auto& none = static_cast<LevelsContainer&>(runtime->Assets().Adopt("Empty", std::make_unique<LevelsContainer>()));
    EXPECT_THROW(none.Inject(), platform::IndexOutOfRangeException);
}

TEST_F(LevelsContainerTest, GameAssetsLoad) {
    auto& data = runtime->Assets().Load<Main::Level::LevelsData>("LevelsData");
    EXPECT_EQ(data.GetKey(), "LevelsData.0");
    EXPECT_EQ(data.idLevel(), 0);
    EXPECT_EQ(data.playerLevel(), 1);
    EXPECT_FALSE(data.isTestingMode());
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();
}
