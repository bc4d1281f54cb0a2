// The race driver of a race scene: books the race, updates the selected runner's race group and decides the
// player's planned place, picks which of the five runners the player controls and hands every runner its
// role, body, slider and name, counts down, publishes the standings every 0.05 s, starts the final stretch
// and settles the race group when the player's runner finishes.
#pragma once

#include <vector>

#include "core/Enums.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class RaceCharacterMovement;

class RaceManager : public platform::Component {
public:
    RaceTypes raceTypes = RaceTypes::normal;          // reported to analytics only
    platform::GameObject* championshipEnv = nullptr;  // shown in the championship final; may be absent
    bool isStartRace = false;                         // the countdown has ended
    bool isSetupLastPos = false;                      // the final stretch has fired
    bool endRace = false;
    RaceCharacterMovement* myPlayer = nullptr;
    std::vector<RaceCharacterMovement*> characters;  // the five runners in slot order, later sorted by z
    const float setupDis = 280;                      // z where the final stretch begins
    std::vector<int> bodyList;                       // free opponent bodies during setup
    int playerEndPos = 0;                            // planned place, 1 to 5
    float intervalTime = 0.05f;                      // seconds between standings updates
    RaceCharacterMovement* playerRaceCharacterMovement = nullptr;
    bool isPlayerr = false;
    int tempRaceGruup = 0;  // the selected runner's race group before this race changed it

    static constexpr int kChampionshipFinal = 5;

    // Bus handlers.
    void StartEvent();
    void WinGame(bool win);
    void EndRace();

    void CheckTraining();
    void DecidePlannedPlace();
    void UpdateInvoke();
    void SetupLastPos();
    static const char* AnalyticsRaceType(RaceTypes type);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    platform::Routine StartDelay();
};
