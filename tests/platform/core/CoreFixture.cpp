/*
 * Builds a runtime over the core test assets for each test, sorts its log lines into exceptions
 * and warnings, and keeps the journal that recorders write to.
 */
#include "CoreFixture.h"

namespace coretest {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Recorder::Note(const std::string& moment) {
    Journal().push_back(label + "." + moment);
    // Thrown after the entry is written, so a failing moment still shows in the journal.
    if (moment == throwIn) throw platform::ArgumentException("boom in " + moment);
}

void CoreTest::SetUp() {
    Journal().clear();
    env_ = std::make_unique<testsupport::TestRuntime>(std::string(HUBRUSH_TEST_ASSETS) + "/core");
    env_->Get().GetLog().Subscribe([this](const platform::LogMessage& m) {
        if (m.level == platform::LogLevel::Exception) exceptions.push_back(m.text + " (" + m.context + ")");
        if (m.level == platform::LogLevel::Warning || m.level == platform::LogLevel::Error)
            warnings.push_back(m.text);
    });
}

// Ends the runtime while the vectors its log callback writes to still exist.
void CoreTest::TearDown() { env_.reset(); }

}  // namespace coretest

PLATFORM_REGISTER_COMPONENT(coretest::Recorder, "Test.Recorder")
