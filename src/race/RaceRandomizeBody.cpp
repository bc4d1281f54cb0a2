/*
 * Sets up the results model once, at Start: it hides all three cups, reads the selected
 * character's last finish order, then shows the cup that belongs to it and tells the animator.
 */
#include "race/RaceRandomizeBody.h"

#include "core/Database.h"

void RaceRandomizeBody::Start() {
    if (!isWinSace) return;
    for (platform::GameObject* cup : {bronzeCup, silverCup, goldCup}) {
        if (cup) cup->SetActive(false);
    }
    const TeamData& team = Database::Instance().GetTeamData();
    const int selected = team.selectedCharacterIndex;
    // Stays 0 when the selected index lies outside the team, which shows no cup and sets "NonWin".
    int place = 0;
    if (selected >= 0 && static_cast<std::size_t>(selected) < team.characters.size())
        place = team.characters[static_cast<std::size_t>(selected)].lastRaceFinishOrder;
    platform::GameObject* cup = place == 1 ? goldCup : place == 2 ? silverCup : place == 3 ? bronzeCup : nullptr;
    if (cup) cup->SetActive(true);
    auto* animator = GetComponent<platform::Animator>();
    if (!animator) animator = gameObject().GetComponentInChildren<platform::Animator>(true);
    if (animator) animator->SetBool("NonWin", place < 1 || place > 3);
}

void RaceRandomizeBody::RandomBody(int) {}
