/*
 * Prepares and clears the process-wide engine state around a service test. SetUp resets the engine
 * and the bus before it installs the fake network, the fixed clock and a log sink; the sink fills
 * the records that Warnings later counts. The ad manager is created only when a test calls Ads, so
 * a test can still change settings before that.
 */
#include "ServiceFixture.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Time.h"

namespace services_test {

void ServiceTest::SetUp() {
    platform::Engine::Instance().Reset();
    EventManager::ClearAll();
    platform::Files::SetPersistentDataPath(folder_.path());
    DatabaseSettings::editorMode = true;  // no start-up pass: the tests set what they need
    platform::AdNetwork::SetManager(network_);
    platform::Application::SetInternetReachable(true);
    SetClock(clock_);
    ADManager::lastTime = ADManager::WallClock::time_point::min();
    // The sink captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    sink_ = platform::Debug::AddSink([this](const platform::LogRecord& r) { records_.push_back(r); });
}

void ServiceTest::TearDown() {
    platform::Debug::RemoveSink(sink_);
    platform::Engine::Instance().Reset();
    EventManager::ClearAll();
    platform::AdNetwork::SetManager(nullptr);
    platform::Clock::Release();
    DatabaseSettings::editorMode = false;
    platform::Time::SetTimeScale(1);
}

void ServiceTest::Step(float seconds, float dt) {
    // Adding a half rounds to the nearest frame count, so 0.1 s at 1/30 s gives 3 frames even if
    // the division lands just under 3.
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) platform::Engine::Instance().Step(dt);
}

void ServiceTest::SetClock(double seconds) {
    clock_ = seconds;
    platform::Clock::Fix(platform::Clock::WallTime(std::chrono::duration_cast<platform::Clock::WallTime::duration>(
        std::chrono::duration<double>(seconds))));
}

ADManager& ServiceTest::Ads() {
    Database::Instance();
    ADManager& ads = ADManager::Instance();
    return ads;
}

int ServiceTest::Warnings(const std::string& text) const {
    int n = 0;
    for (const auto& r : records_) n += r.kind == "warning" && r.message == text;
    return n;
}

}  // namespace services_test
