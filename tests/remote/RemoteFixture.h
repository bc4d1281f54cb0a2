// A launch reduced to the tuning pass: a fresh engine and data folder, the save store, the remote manager,
// and a remote-config service that holds the shipped documents unless a test changes them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/sdk/RemoteConfig.h"
#include "remote/RemoteManager.h"
#include "support/Harness.h"

namespace remote_test {

class FakeRemoteConfig : public platform::RemoteConfigService {
public:
    std::map<std::string, std::string> documents;
    mutable std::vector<std::string> requests;
    std::optional<std::string> GetString(const std::string& key) const override {
        requests.push_back(key);
        auto it = documents.find(key);
        if (it == documents.end()) return std::nullopt;
        return it->second;
    }
};

inline const char* const kKeys[] = {"IncrementalSettings", "TrainingSettings", "RaceSettings",
                                    "SkillSettings",       "GameplaySettings", "CharacterSettings",
                                    "RewardedSettings",    "TreadmillSetting", "InterstitialSettings"};

struct Counter {
    int count = 0;
    double at = -1;
    void On();
};

class RemotePass : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Boots the store and the manager and runs frames for `seconds` (the pass runs at 0.2 s).
    void Launch(float seconds = 1.0f);
    void Frames(float seconds);
    Data& data() { return Database::Instance().data; }
    // Warnings that contain every one of the given texts.
    int WarningsWith(const std::vector<std::string>& texts) const;
    std::string SavedText() const;

    testing_support::TempFolder folder_;
    std::shared_ptr<FakeRemoteConfig> remote_ = std::make_shared<FakeRemoteConfig>();
    Counter ready_;
    std::vector<std::string> warnings_;
    int sink_ = 0;
};

}  // namespace remote_test
