// Data files are outside input: each hostile file below must end in a clear
// error naming the file (and the field where there is one), through the
// public load path of its kind, never in a crash, a hang or a huge message.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "CoreFixture.h"
#include "platform/core/Application.h"
#include "platform/core/JsonFile.h"
#include "platform/core/RecordJson.h"
#include "platform/core/ScriptedPointer.h"

using namespace coretest;
namespace fs = std::filesystem;

namespace {

// Smallest possible record: one float field for the range and nesting cases.
struct Plain {
    static void Describe(platform::TypeBuilder<Plain>& t) { t.Field("speed", &Plain::speed); }
    float speed = 0;
};

// One value per public way of loading; the two pointer kinds read the same format, from disk and
// from memory.
enum class Kind { Scene, Template, Asset, Settings, PointerFile, PointerText, Record };

struct Hostile {
    const char* name;
    Kind kind;
    // A function rather than a string, so the very large texts are built only while their own case
    // runs.
    std::function<std::string()> text;
    // Empty when the file is refused as a whole, before a single field is looked at.
    const char* path;     // JSON path of the error
    const char* problem;  // part of its text
};

// Repeats open and close around inner: Nested(2, "[", "1", "]") gives "[[1]]". It uses loops, so
// the depth of the text costs no stack here.
std::string Nested(int levels, const std::string& open, const std::string& inner, const std::string& close) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += open;
    s += inner;
    for (int i = 0; i < levels; ++i) s += close;
    return s;
}

// An object hierarchy of the given depth ("children" in "children").
std::string DeepChildren(int levels) {
    // Each level opens an object and an array, so 4000 levels nest more than 8000 deep in JSON.
    return R"({"objects": [)" + Nested(levels, R"({"children": [)", "{}", "]}") + "]}";
}

std::string DeepArrays(int levels) { return Nested(levels, "[", "1", "]"); }

// Where each kind is read from, relative to the asset folder.
const char* FileOf(Kind k) {
    // PointerText is parsed from memory, so its file name serves only as the label that errors
    // report.
    switch (k) {
        case Kind::Scene: return "scenes/Case.json";
        case Kind::Template: return "templates/Case.json";
        case Kind::Asset: return "data/Case.json";
        case Kind::Settings: return "settings/Project.json";
        case Kind::PointerFile:
        case Kind::PointerText: return "pointer.json";
        case Kind::Record: return "record.json";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

class HostileFiles : public ::testing::TestWithParam<Hostile> {
protected:
    void SetUp() override {
        // Each case has a folder named after itself, so cases running side by side do not touch
        // each other's files.
        root_ = fs::temp_directory_path() / ("hubrush-hostile-" + std::string(GetParam().name));
        // Clears what an earlier run may have left behind if it ended before TearDown.
        fs::remove_all(root_);
        // The folders must exist first, because opening an output file does not create them.
        for (const char* d : {"scenes", "templates", "data", "settings"}) fs::create_directories(root_ / d);
        // Built while the folders are still empty, so the case's file can only be met later,
        // inside Load.
        env_ = std::make_unique<testsupport::TestRuntime>(root_.string());
    }
    void TearDown() override {
        // The runtime ends before the folder it reads from is removed.
        env_.reset();
        fs::remove_all(root_);
    }
    // Loads the case's file as its kind would be.
    void Load(Kind kind, const std::string& text) {
        const std::string rel = FileOf(kind);
        // The stream is a temporary that ends with this statement, which flushes and closes the
        // file before the load below reads it. Binary mode keeps the bytes as given.
        std::ofstream(root_ / rel, std::ios::binary) << text;
        platform::Runtime& rt = env_->Get();
        switch (kind) {
            case Kind::Scene: rt.LoadSceneNow("Case"); break;
            case Kind::Template: rt.Templates().Get(rel); break;
            case Kind::Asset: rt.Assets().Load("Case"); break;
            case Kind::Settings: platform::ProjectSettings::Load(root_.string()); break;
            case Kind::PointerFile: platform::ScriptedPointer::FromFile((root_ / rel).string()); break;
            case Kind::PointerText: platform::ScriptedPointer::FromJsonText(text, rel); break;
            // The braces give the local record its own scope; without them a later case label
            // could not jump past its initialisation.
            case Kind::Record: {
                Plain p;
                platform::RecordJson::Overwrite(text, p, rel);
                break;
            }
        }
    }
    fs::path root_;
    std::unique_ptr<testsupport::TestRuntime> env_;
};

TEST_P(HostileFiles, EndInAClearErrorNamingTheFileAndField) {
    const Hostile& c = GetParam();
    // Built outside the try block, which is meant for errors of the load alone.
    const std::string text = c.text();
    try {
        Load(c.kind, text);
        FAIL() << "loaded without an error";
    } catch (const platform::DataFileError& e) {
        // The pointer file is named by the path it was given.
        const std::string file = e.File();
        // Compares only the end of the name, as a pointer file is reported with its full path: the
        // last 12 characters must be "pointer.json". A name shorter than expected makes substr
        // throw, which fails the test too.
        EXPECT_EQ(file.substr(file.size() - std::string(FileOf(c.kind)).size()), FileOf(c.kind));
        EXPECT_EQ(e.JsonPath(), c.path);
        EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.Problem();
        // Some cases hold values of 100000 characters, so a message quoting one in full would
        // break this limit.
        EXPECT_LT(e.Problem().size(), 300u) << "a message never quotes an unbounded value";
    }
}

const std::string kLongString(100000, 'x');

// The numbers are picked to slip through careless conversions. 4294967936 is 2^32 + 640, so cut to
// 32 bits it would become a valid width of 640; 18446744073709551615 is 2^64 - 1, which turns into
// -1 when read as signed. 1e39 is past the largest float, about 3.4e38, but fits a double, while
// 1e400 fits neither and already fails in parsing. An empty path marks cases refused before fields
// are read.
INSTANTIATE_TEST_SUITE_P(
    Core, HostileFiles,
    ::testing::Values(
        // Numbers beyond any integer: compared before any conversion.
        Hostile{"PointerFrameBeyondIntegers", Kind::PointerText, [] { return R"({"events":[{"frame":3e38}]})"; },
                "/events/0/frame", "whole number >= 1"},
        Hostile{"PointerFrameBeyondItsRange", Kind::PointerFile,
                [] { return R"({"events":[{"frame":10000001,"action":"press"}]})"; }, "/events/0/frame",
                "at most 10000000"},
        Hostile{"PointerFrameNotWhole", Kind::PointerText,
                [] { return R"({"events":[{"frame":2.5,"action":"press"}]})"; }, "/events/0/frame", "whole number"},
        Hostile{"PointerPositionBeyondFloats", Kind::PointerText,
                [] { return R"({"events":[{"frame":1,"action":"press","x":1e39,"y":0}]})"; }, "/events/0/x",
                "-100000..100000 pixels"},
        // One nesting limit for every kind of file, checked before any reader recurses.
        Hostile{"SceneOfDeepChildren", Kind::Scene, [] { return DeepChildren(4000); }, "", "nest deeper than 128"},
        Hostile{"SceneWithADeepFieldValue", Kind::Scene,
                [] {
                    // The nested value stands where a string belongs, yet the expected error is
                    // the nesting limit with no path: depth is checked before field types.
                    return R"({"objects":[{"components":[{"type":"Test.Recorder","label":)" + DeepArrays(20000) +
                           "}]}]}";
                },
                "", "nest deeper than 128"},
        Hostile{"SceneWithADeepReference", Kind::Scene,
                [] {
                    // Hides the depth in an extra member of a reference, next to a valid-looking
                    // "ref".
                    return R"({"objects":[{"components":[{"type":"Test.Recorder","partner":{"ref":"a","x":)" +
                           DeepArrays(20000) + "}}]}]}";
                },
                "", "nest deeper than 128"},
        Hostile{"TemplateOfDeepChildren", Kind::Template, [] { return Nested(4000, R"({"children": [)", "{}", "]}"); }, "",
                "nest deeper than 128"},
        Hostile{"DeepDataAsset", Kind::Asset, [] { return R"({"type":"Test.Counter","x":)" + DeepArrays(20000) + "}"; },
                "", "nest deeper than 128"},
        Hostile{"DeepSettings", Kind::Settings, [] { return R"({"layers":)" + DeepArrays(20000) + "}"; }, "",
                "nest deeper than 128"},
        Hostile{"DeepPointerFile", Kind::PointerFile, [] { return R"({"events":)" + DeepArrays(100000) + "}"; }, "",
                "nest deeper than 128"},
        Hostile{"DeepPointerText", Kind::PointerText, [] { return R"({"events":)" + DeepArrays(100000) + "}"; }, "",
                "nest deeper than 128"},
        Hostile{"DeepRecord", Kind::Record, [] { return R"({"speed":)" + DeepArrays(20000) + "}"; }, "",
                "nest deeper than 128"},
        // Every error of the JSON library is a data-file error.
        Hostile{"NumberBeyondDoubles", Kind::Scene, [] { return R"({"objects":[],"x":1e400})"; }, "",
                "invalid JSON"},
        Hostile{"HugeInvalidToken", Kind::Scene, [] { return R"({"objects":[")" + kLongString + R"(\q"]})"; }, "",
                "invalid JSON"},
        // Float fields hold only what a float can.
        Hostile{"PositionBeyondFloats", Kind::Scene, [] { return R"({"objects":[{"position":[1e39,0,0]}]})"; },
                "/objects/0/position", "out of range"},
        Hostile{"RotationBeyondFloats", Kind::Scene, [] { return R"({"objects":[{"rotation":[0,1e300,0]}]})"; },
                "/objects/0/rotation", "out of range"},
        Hostile{"RecordFloatBeyondFloats", Kind::Record, [] { return R"({"speed":-1e300})"; }, "/speed",
                "out of range"},
        // Messages quote a value only in part.
        Hostile{"LongValueInAMessage", Kind::Scene,
                [] { return R"({"objects":[{"scale":[1,2,")" + kLongString + R"("]}]})"; }, "/objects/0/scale",
                "expected an array of numbers, got [1, 2, \"xxx"},
        Hostile{"LongArrayInAMessage", Kind::Scene,
                [] {
                    // A flat array of 100001 numbers: it passes the nesting check and fails as a
                    // rotation, so the message has to shorten a long list.
                    std::string a = "[1";
                    for (int i = 0; i < 100000; ++i) a += ",1";
                    return R"({"objects":[{"rotation":)" + a + "]}]}";
                },
                "/objects/0/rotation", "got [1, 1, 1"},
        // Project settings: the physics step and the window size have ranges.
        Hostile{"FixedStepTooSmall", Kind::Settings, [] { return R"({"fixedDeltaTime":1e-30})"; }, "/fixedDeltaTime",
                "seconds in 0.001..0.25"},
        Hostile{"FixedStepTooLarge", Kind::Settings, [] { return R"({"fixedDeltaTime":1e300})"; }, "/fixedDeltaTime",
                "seconds in 0.001..0.25"},
        Hostile{"WindowWidthThatWrapsIntoRange", Kind::Settings, [] { return R"({"windowWidth":4294967936})"; },
                "/windowWidth", "pixels in 64..8192"},
        Hostile{"WindowHeightBeyondSignedIntegers", Kind::Settings,
                [] { return R"({"windowHeight":18446744073709551615})"; }, "/windowHeight", "pixels in 64..8192"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonPreview, CutsLongAndDeepValuesAndKeepsShortOnesWhole) {
    EXPECT_EQ(platform::JsonPreview(nlohmann::json::parse(R"([1, "a", {"k": null}])")), R"([1, "a", {"k": null}])");
    const std::string cut = platform::JsonPreview(nlohmann::json(std::string(1000, 'y')), 20);
    // The limit covers the whole result: 17 characters of the value plus the three dots.
    EXPECT_EQ(cut.size(), 20u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    // Built in code, so never checked for nesting: the preview still stops.
    nlohmann::json deep = 1;
    // Wraps the value in one more array per round; moving it avoids copying the growing nest each
    // time.
    for (int i = 0; i < 10000; ++i) deep = nlohmann::json::array({std::move(deep)});
    // Five levels are written out, and everything deeper is replaced by dots.
    EXPECT_EQ(platform::JsonPreview(deep), "[[[[[...]]]]]");
}

TEST(JsonNesting, AFileAtTheLimitLoadsAndOneLevelMoreDoesNot) {
    // The inner number adds no level, so DeepArrays(n) nests exactly n deep. The limit itself must
    // therefore pass and one more must throw.
    EXPECT_NO_THROW(platform::ParseJsonText(DeepArrays(platform::kMaxJsonNesting), "at.json"));
    EXPECT_THROW(platform::ParseJsonText(DeepArrays(platform::kMaxJsonNesting + 1), "over.json"),
                 platform::DataFileError);
}

}  // namespace

PLATFORM_REGISTER_RECORD(Plain, "Test.HostilePlain")
