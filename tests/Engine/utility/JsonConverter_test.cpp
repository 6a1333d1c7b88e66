/*
 * Converts records to JSON text and back, and holds the converter to its rule that a failure is
 * reported and never thrown. JsonToObject answers false on bad input, leaves the target as it was
 * and warns with "Error: " and a message. While a runtime exists the warning reaches the fixture's
 * list through the log; without one it goes to standard error.
 */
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
    // Three ways to fail: malformed text, a string where idLevel needs a number, and a key the
    // record does not have.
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
        // The expected wording is taken from the reader itself by giving it the same text, so a
        // change in its messages does not break this test.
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
    // The field x does not appear in the output: a type the converter has no description of
    // becomes an empty object.
    EXPECT_EQ(JsonConverter::ObjectToJson(Unregistered{}), "{ }");
}

namespace {
// A record whose copy fails with something that is not a standard exception.
struct CopyThrows {
    CopyThrows() = default;
    // An int is thrown because a handler for std::exception would not catch it. Default
    // construction and assignment still work, so only making a copy fails.
    CopyThrows(const CopyThrows&) { throw 7; }
    CopyThrows& operator=(const CopyThrows&) = default;
};
}  // namespace

TEST_F(JsonConverterTest, AnyErrorIsCaughtAndWarnedAbout) {
    CopyThrows r;
    bool ok = true;
    EXPECT_NO_THROW(ok = JsonConverter::JsonToObject(r, "{}"));
    EXPECT_FALSE(ok);
    ASSERT_EQ(warnings.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test. An int
    // carries no message, so the rest is left open.
    EXPECT_EQ(warnings[0].rfind("Error: ", 0), 0u);

    // A log that fails while warning: still nothing escapes.
    runtime->GetLog().Subscribe([](const platform::LogMessage&) { throw 8; });
    testing::internal::CaptureStderr();
    Record plain;
    EXPECT_NO_THROW(ok = JsonConverter::JsonToObject(plain, "{not json"));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
}

TEST(JsonConverterWithoutRuntime, ErrorsGoToStandardErrorAndNothingEscapes) {
    // The case needs a process with no current runtime, which is why it is a plain TEST without
    // the fixture.
    ASSERT_EQ(platform::Runtime::CurrentOrNull(), nullptr);
    struct Unregistered {
        int x = 1;
    };
    testing::internal::CaptureStderr();
    Record r{2, 3, false};
    CopyThrows t;
    bool ok = true;
    EXPECT_NO_THROW(ok = JsonConverter::JsonToObject(r, "{not json"));
    EXPECT_FALSE(ok);
    EXPECT_NO_THROW(ok = JsonConverter::JsonToObject(t, "{}"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(JsonConverter::ObjectToJson(Unregistered{}), "{ }");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.idLevel, 2);
    size_t lines = 0;
    for (size_t at = err.find("Error: "); at != std::string::npos; at = err.find("Error: ", at + 1)) ++lines;
    // Two failed JsonToObject calls and one ObjectToJson call on an undescribed type make three
    // lines, so writing such a type warns as well.
    EXPECT_EQ(lines, 3u) << err;
}
