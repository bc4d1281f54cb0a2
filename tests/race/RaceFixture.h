// A race scene booted through the game: the records are shaped first on the training screen, then the race
// scene loads and runs frame by frame. Watches record each raise of a bus notification with its game time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Object.h"
#include "platform/Time.h"
#include "race/RaceCharacterMovement.h"
#include "race/RaceManager.h"
#include "race/Race_UIManager.h"
#include "support/Harness.h"

namespace race_test {

// The joining panel closes after RaceRequirementData.joiningTime (2 s by default); the start follows 5 s later.
inline constexpr float kJoining = 2.0f;
inline constexpr float kCountdown = 5.0f;

template <class... A>
struct Recorder {
    struct Hit {
        float time;
        std::tuple<std::decay_t<A>...> args;
    };
    std::vector<Hit> hits;
    void On(A... a) { hits.push_back({platform::Time::time(), std::tuple<std::decay_t<A>...>(a...)}); }
    int count() const { return static_cast<int>(hits.size()); }
    // Times of the raises whose first argument equals `value`.
    template <class V>
    std::vector<float> TimesOf(const V& value) const {
        std::vector<float> out;
        for (const Hit& h : hits)
            if (std::get<0>(h.args) == value) out.push_back(h.time);
        return out;
    }
};

class RaceScene : public ::testing::Test {
protected:
    void SetUp() override {
        game.Boot();
        game.Frames(2);
    }

    // Loads the race scene; its start-up (race count, joining panel) runs in the first frame.
    void Open(const std::string& scene = "Race_HC") {
        game.LoadScene(scene);
        openedAt = platform::Time::time();
        game.Frames(1);
        auto* m = platform::FindObjectOfType<RaceManager>();
        auto* u = platform::FindObjectOfType<Race_UIManager>();
        ASSERT_NE(m, nullptr);
        ASSERT_NE(u, nullptr);
        manager = m->Handle<RaceManager>();
        ui = u->Handle<Race_UIManager>();
    }
    // Until the runners are set up (the joining panel has closed).
    void UntilSetup() { AdvanceTo(kJoining + 0.05f); }
    // Until the countdown has ended and every runner runs.
    void UntilStart() { AdvanceTo(kJoining + kCountdown + 0.05f); }
    // Runs frames until `seconds` after the scene opened.
    void AdvanceTo(float seconds) {
        const float left = openedAt + seconds - platform::Time::time();
        if (left > 0) game.Advance(left);
    }

    template <class... A>
    Recorder<A...>& Watch(platform::Event<A...>& slot) {
        auto r = std::make_shared<Recorder<A...>>();
        slot.Add(r.get(), &Recorder<A...>::On, std::weak_ptr<const void>(r), true);
        keep.push_back(r);
        return *r;
    }

    Data& data() { return game.data(); }
    CharacterData& selected() {
        return data().teamData.characters.at(static_cast<std::size_t>(data().teamData.selectedCharacterIndex));
    }
    RaceCharacterMovement* player() { return manager->myPlayer; }
    RaceCharacterMovement* slot(int i) {
        for (RaceCharacterMovement* r : manager->characters)
            if (r->indexChar == i) return r;
        return nullptr;
    }
    std::vector<RaceCharacterMovement*> opponents() {
        std::vector<RaceCharacterMovement*> out;
        for (int i = 0; i < 5; ++i)
            if (slot(i) != player()) out.push_back(slot(i));
        return out;
    }
    // A player past the first races, so the opponents follow the planned place.
    void Seasoned() { data().gameplayData.raceCounter = 10; }

    testing_support::GameHarness game;
    std::vector<std::shared_ptr<void>> keep;
    // Handles: they read as empty once the race scene has gone (a scene change frees its objects).
    platform::Ref<RaceManager> manager;
    platform::Ref<Race_UIManager> ui;
    float openedAt = 0;
};

}  // namespace race_test
