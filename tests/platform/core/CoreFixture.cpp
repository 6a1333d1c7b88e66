#include "CoreFixture.h"

#include <unistd.h>

namespace coretest {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Recorder::Note(const std::string& moment) {
    Journal().push_back(label + "." + moment);
    if (moment == throwIn) throw platform::ArgumentException("boom in " + moment);
}

void CoreTest::SetUp() {
    Journal().clear();
    dataDir = std::filesystem::temp_directory_path() /
              ("hubrush-core-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir);
    platform::RuntimeOptions o;
    o.assetRoot = std::string(HUBRUSH_TEST_ASSETS) + "/core";
    o.dataDir = dataDir.string();
    runtime_ = std::make_unique<platform::Runtime>(o);
    runtime_->GetLog().SetEcho(false);
    runtime_->GetLog().Subscribe([this](const platform::LogMessage& m) {
        if (m.level == platform::LogLevel::Exception) exceptions.push_back(m.text + " (" + m.context + ")");
        if (m.level == platform::LogLevel::Warning || m.level == platform::LogLevel::Error)
            warnings.push_back(m.text);
    });
}

void CoreTest::TearDown() {
    runtime_.reset();
    std::filesystem::remove_all(dataDir);
}

}  // namespace coretest

PLATFORM_REGISTER_COMPONENT(coretest::Recorder, "Test.Recorder")
