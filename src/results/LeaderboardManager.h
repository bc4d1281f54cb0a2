// The results scene's leaderboard: the player's row, the three rows just above it, and a fast scroll of
// anonymous rows while the player's rank and score move after the race. There is no server: the player's
// rank and score live in TempData; every other row is drawn from a list of 200 given names.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/Records.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "platform/WidgetOps.h"

// One row.
class LeaderboardCell : public platform::Component {
public:
    platform::Image* flag = nullptr;
    platform::Text* order = nullptr;  // rank
    platform::Text* name = nullptr;
    platform::Text* score = nullptr;

    void Show(const platform::Sprite& flagSprite, int rank, const std::string& playerName, int points);
};

// The data asset shipped with the game: the player's name and the three neighbour rows. One per process.
// The neighbours drawn after a race are kept in "Leaderboard.txt" beside the save (not in the save file),
// so that after a restart the rows above the player still sit just above the saved rank.
struct LeaderboardData {
    std::string cell1_name = "Olivia", cell2_name = "Mateo", cell3_name = "Hana";
    int cell1_order = 8009, cell2_order = 8010, cell3_order = 8011;
    int cell1_flag = 3, cell2_flag = 7, cell3_flag = 12;
    int cell1_score = 1130, cell2_score = 820, cell3_score = 410;
    std::string player_name = "You";
    int player_order = 8012, player_score = 0;  // not used: the player's rank and score live in TempData

    static constexpr const char* kFileName = "Leaderboard.txt";

    // The process-wide asset: on first use, the neighbours kept in the data folder, else the shipped rows
    // (the engine's reset puts the shipped rows back and reads the folder again on the next use).
    static LeaderboardData& Asset();
    // Keeps the neighbours in the data folder; false (with a warning) when the file cannot be written.
    bool SaveNeighbours() const;
    // The neighbours of `text` (as SaveNeighbours writes them) over this asset; false leaves it unchanged.
    bool ReadNeighbours(const std::string& text);
};

class LeaderboardManager : public platform::Component {
public:
    static constexpr int kNameCount = 200;
    static constexpr int kScrollRows = 40;

    LeaderboardManager();

    std::array<std::string, kNameCount> names;   // given names; the first five appear only in the scroll
    std::vector<platform::Sprite> flags;         // scene: country flags; index 0 is the player's
    platform::Transform* cellTop = nullptr;      // scene: scroll start after a win, end after a loss
    platform::Transform* cellDown = nullptr;     // scene: scroll end after a win, start after a loss
    LeaderboardCell* cell_1 = nullptr;           // scene: rank -3
    LeaderboardCell* cell_2 = nullptr;           // scene: rank -2
    LeaderboardCell* cell_3 = nullptr;           // scene: rank -1
    LeaderboardCell* cell_Player = nullptr;      // scene
    platform::GameObject* blurredImage = nullptr;     // scene: motion blur over the scroll
    platform::ObjectTemplate cellTemplate;            // scene: one row (its object carries a LeaderboardCell)
    platform::Transform* scrollCellsParent = nullptr;  // scene
    ::LeaderboardData* LeaderboardData = &::LeaderboardData::Asset();
    TempData* tempData = nullptr;
    bool isInVibration = false;

    void PlayLeaderBoard(bool isWin);
    // One random scrolling row under scrollCellsParent, at the world position `position`.
    platform::GameObject* CreateNewCell(platform::Vector3 position);

    // How the player's score and rank move after a race (random draws from the shared source).
    static int ScoreAfterRace(int score, bool isWin);
    static int RankAfterRace(int rank, bool isWin);

protected:
    void OnEnable() override;
    void Start() override;

private:
    platform::Routine Animate(bool isWin);
    const platform::Sprite& Flag(int index) const;
    void ShowNeighbours();
};
