#include "Engine/utility/JsonConverter.h"

#include <gtest/gtest.h>

#include "Engine/RuntimeFixture.h"
#include "Main/Level/LevelsData.h"

using Engine::utility::JsonConverter;
using Record = Main::Level::LevelsData::Data;

using JsonConverterTest = gametest::RuntimeTest;

TEST_F(JsonConverterTest, RoundTripsARecordAsCompactText) {
    Record r{4, 9, true};
    const std::string text = JsonConverter::ObjectToJson(r);
    EXPECT_EQ(text, R"({"idLevel":4,"playerLevel":9,"randomLevels":true})");
    Record back;
    EXPECT_TRUE(JsonConverter::JsonToObject(back, text));
    EXPECT_EQ(back.idLevel, 4);
    EXPECT_EQ(back.playerLevel, 9);
    EXPECT_TRUE(back.randomLevels);
}

TEST_F(JsonConverterTest, BadTextIsAWarningAndLeavesTheObject) {
    for (const char* text : {"{not json", R"({"idLevel": "x"})", R"({"playerLevel": 3, "nope": 1})"}) {
        SCOPED_TRACE(text);
        warnings.clear();
        Record r{2, 3, false};
        EXPECT_FALSE(JsonConverter::JsonToObject(r, text));
        EXPECT_EQ(r.idLevel, 2);
        EXPECT_EQ(r.playerLevel, 3);
        ASSERT_EQ(warnings.size(), 1u);
        // Exactly "Error: " and the reader's own message.
        std::string message;
        try {
            Record probe;
            platform::RecordJson::Overwrite(text, probe);
        } catch (const std::exception& e) {
            message = e.what();
        }
        ASSERT_FALSE(message.empty());
        EXPECT_EQ(warnings[0], "Error: " + message);
    }
    struct Unregistered {
        int x = 1;
    };
    EXPECT_EQ(JsonConverter::ObjectToJson(Unregistered{}), "{ }");
}
