/*
 * Plays the change of the player's place after a race and keeps the result. Start shows the stored
 * rows; the playLeaderBoard event later starts a coroutine that moves the score and rank, scrolls
 * random rows past, draws three new neighbours around the new rank and then saves. The neighbours
 * live in one process-wide asset that is filled from a text file on first use, while the player's
 * numbers live in the database's record. The two are written one after the other at the end of the
 * animation, so that the stored neighbours fit the stored rank.
 */
#include "results/LeaderboardManager.h"

#include <sstream>

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Tween.h"

using namespace platform;

namespace {

constexpr float kStartDelay = 0.5f;
constexpr float kPopSeconds = 0.2f;
constexpr float kRaisedScale = 1.1f;
constexpr float kRestingScale = 0.88586f;
constexpr float kRowStep = 0.01f;        // seconds between scrolling rows
// A row travels for 0.2 s and a new one starts about every 0.01 s, so around 20 are under way at
// once.
constexpr float kRowTravel = 0.2f;       // seconds a scrolling row takes from marker to marker
// Must stay longer than kRowTravel, or a row would be removed before it reaches the far marker.
constexpr float kRowLife = 0.5f;         // seconds before a scrolling row is removed
constexpr int kFirstNeighbourName = 5;   // neighbours never take the first five names

// The constructor copies kNameCount entries into strings. The compiler rejects a list that is too
// long but fills one that is too short with null pointers, which must not be assigned to a
// std::string. Change the list and kNameCount together.
const char* const kNames[LeaderboardManager::kNameCount] = {
    "Aaliyah", "Aaron", "Abigail", "Adam", "Adrian", "Aiden", "Aisha", "Alejandro", "Alex", "Alice", "Amara",
    "Amelia", "Amir", "Ana", "Andrea", "Andrei", "Angela", "Anna", "Anton", "Arjun", "Aria", "Ava", "Axel",
    "Beatriz", "Ben", "Bianca", "Boris", "Bruno", "Camila", "Carlos", "Carmen", "Caroline", "Chen", "Chiara",
    "Chloe", "Clara", "Daniel", "Dario", "David", "Diana", "Diego", "Dmitri", "Elena", "Eli", "Elif", "Elias",
    "Eliza", "Emil", "Emily", "Emma", "Enzo", "Erik", "Esther", "Ethan", "Eva", "Fatima", "Felix", "Finn", "Freya",
    "Gabriel", "Gianna", "Grace", "Hamza", "Hannah", "Harper", "Hassan", "Hector", "Helena", "Henry", "Hugo",
    "Ibrahim", "Ida", "Igor", "Ines", "Ingrid", "Isaac", "Isabel", "Ivan", "Jack", "Jade", "James", "Jana",
    "Javier", "Jonas", "Jose", "Julia", "Julian", "Kai", "Karim", "Karina", "Kenji", "Kofi", "Lara", "Laura",
    "Layla", "Leah", "Leila", "Leo", "Leon", "Liam", "Lina", "Linnea", "Lucas", "Lucia", "Luis", "Luka", "Maja",
    "Malik", "Marco", "Maria", "Mario", "Marta", "Maya", "Mei", "Mia", "Mila", "Miguel", "Mohammed", "Nadia",
    "Naomi", "Nina", "Noah", "Nora", "Oliver", "Omar", "Oscar", "Paula", "Pedro", "Petra", "Priya", "Rafael",
    "Rania", "Ravi", "Rebecca", "Rosa", "Ruby", "Ryan", "Sami", "Samuel", "Sara", "Sebastian", "Selin", "Sofia",
    "Sophie", "Stella", "Svetlana", "Tariq", "Tess", "Theo", "Thomas", "Tomas", "Uma", "Valentina", "Victor",
    "Vera", "Viktor", "Wei", "William", "Xavier", "Yara", "Yuki", "Yusuf", "Zara", "Zoe", "Ahmed", "Akira",
    "Anders", "Bea", "Cyrus", "Dalia", "Efe", "Farah", "Goran", "Hiro", "Ilya", "Jamal", "Kira", "Lars", "Mateus",
    "Nils", "Olga", "Pablo", "Quinn", "Rami", "Sven", "Tara", "Ulla", "Vivian", "Wanda", "Yasmin", "Zeynep",
    "Amaya", "Bodhi", "Cora", "Dante", "Esme", "Flynn", "Gemma", "Ronan", "Signe"
};

}  // namespace

void LeaderboardCell::Show(const Sprite& flagSprite, int rank, const std::string& playerName, int points) {
    if (flag) flag->sprite = flagSprite;
    SetText(order, std::to_string(rank));
    SetText(name, playerName);
    SetText(score, std::to_string(points));
}

namespace {
// `read` records that the file has been tried, not that it was good, so a failed read is not
// repeated on each use.
struct AssetState {
    LeaderboardData asset;
    bool read = false;
};
// The state is built on first use, so it does not depend on the order in which source files are
// initialised. The second static registers the reset hook once. The hook assigns a fresh state
// into the same object, so pointers that managers took from Asset() stay valid after a reset.
AssetState& State() {
    static AssetState state;
    static const bool hooked = [] {
        Engine::AddResetHook([] { State() = AssetState{}; });
        return true;
    }();
    (void)hooked;
    return state;
}
std::string NeighboursPath() { return Files::Join(Files::PersistentDataPath(), LeaderboardData::kFileName); }
}  // namespace

LeaderboardData& LeaderboardData::Asset() {
    AssetState& state = State();
    if (!state.read) {
        // Set before the file is read, so an unreadable file gives one warning rather than one per
        // call. When no text comes back, the shipped rows stand without a warning.
        state.read = true;
        if (auto text = Files::ReadAllText(NeighboursPath()); text && !state.asset.ReadNeighbours(*text))
            Debug::LogWarning("Leaderboard: the kept neighbours are unreadable; the shipped rows stand");
    }
    return state.asset;
}

// One row a line: rank, flag index, score, then the name (which may hold spaces).
bool LeaderboardData::SaveNeighbours() const {
    std::string text;
    const std::string* names[3] = {&cell1_name, &cell2_name, &cell3_name};
    const int orders[3] = {cell1_order, cell2_order, cell3_order};
    const int flagIndexes[3] = {cell1_flag, cell2_flag, cell3_flag};
    const int scores[3] = {cell1_score, cell2_score, cell3_score};
    // The shipped first row is written as "8009 3 1130 Olivia". ReadNeighbours expects this same
    // order of fields and exactly one name per line, at its end.
    for (int i = 0; i < 3; ++i)
        text += std::to_string(orders[i]) + " " + std::to_string(flagIndexes[i]) + " " + std::to_string(scores[i]) + " " +
                *names[i] + "\n";
    const FileStatus status = Files::WriteFileAtomically(NeighboursPath(), text);
    if (!status) Debug::LogWarning("Leaderboard: the neighbours could not be kept (" + status.Reason() + ")");
    return status.ok();
}

bool LeaderboardData::ReadNeighbours(const std::string& text) {
    std::istringstream in(text);
    // The rows are read into a copy that replaces this asset after the third one has passed, so a
    // fault in row three also discards rows one and two. Starting from a copy keeps player_name,
    // which the file does not hold.
    LeaderboardData read = *this;
    std::string* names[3] = {&read.cell1_name, &read.cell2_name, &read.cell3_name};
    int* orders[3] = {&read.cell1_order, &read.cell2_order, &read.cell3_order};
    int* flagIndexes[3] = {&read.cell1_flag, &read.cell2_flag, &read.cell3_flag};
    int* scores[3] = {&read.cell1_score, &read.cell2_score, &read.cell3_score};
    for (int i = 0; i < 3; ++i) {
        std::string line;
        if (!std::getline(in, line)) return false;
        std::istringstream row(line);
        // Text where a number belongs, or a number too large for an int, makes the extraction
        // fail: "8009 x 1130 Olivia" stops at the flag.
        if (!(row >> *orders[i] >> *flagIndexes[i] >> *scores[i])) return false;
        std::getline(row >> std::ws, *names[i]);
        // A negative flag index is refused. One beyond the end of the flag list passes, because
        // that list belongs to the scene; Flag answers it with an empty sprite.
        if (names[i]->empty() || *flagIndexes[i] < 0) return false;
    }
    *this = read;
    return true;
}

LeaderboardManager::LeaderboardManager() {
    for (int i = 0; i < kNameCount; ++i) names[static_cast<std::size_t>(i)] = kNames[i];
}

void LeaderboardManager::OnEnable() { Subscribe(EventManager::playLeaderBoard, &LeaderboardManager::PlayLeaderBoard); }

// Takes indexes that do not fit and answers with an empty sprite, so rows can still be shown when
// the scene has no flags or fewer than when the neighbours were kept. The empty sprite is static
// because a reference to it is returned.
const Sprite& LeaderboardManager::Flag(int index) const {
    static const Sprite none;
    if (index < 0 || index >= static_cast<int>(flags.size())) return none;
    return flags[static_cast<std::size_t>(index)];
}

void LeaderboardManager::ShowNeighbours() {
    // The member LeaderboardData hides the type of the same name inside this class, so the type
    // needs the leading "::".
    const ::LeaderboardData& d = *LeaderboardData;
    if (cell_1) cell_1->Show(Flag(d.cell1_flag), d.cell1_order, d.cell1_name, d.cell1_score);
    if (cell_2) cell_2->Show(Flag(d.cell2_flag), d.cell2_order, d.cell2_name, d.cell2_score);
    if (cell_3) cell_3->Show(Flag(d.cell3_flag), d.cell3_order, d.cell3_name, d.cell3_score);
}

void LeaderboardManager::Start() {
    // Keeps the address of the database's record rather than a copy, so what Animate changes is
    // changed there too.
    tempData = &Database::Instance().GetTempData();
    if (cell_Player)
        cell_Player->Show(Flag(0), tempData->leaderBoardOrder, LeaderboardData->player_name, tempData->leaderBoardScore);
    ShowNeighbours();
}

void LeaderboardManager::PlayLeaderBoard(bool isWin) { StartCoroutine(Animate(isWin)); }

int LeaderboardManager::ScoreAfterRace(int score, bool isWin) {
    if (isWin) return score + Random::Range(300, 1000);
    // Stops at zero: a score of 100 and a draw of 200 would give -100 and become 0.
    return std::max(0, score - Random::Range(50, 300));
}

// A smaller rank is better. The thresholds for a win are tested from the highest down and the
// first that fits decides, so steps shrink as the player climbs: up to 150 places from rank 6000,
// up to 10 from rank 20.
int LeaderboardManager::RankAfterRace(int rank, bool isWin) {
    if (!isWin) {
        // Losing players drift around 8000 rather than sinking without end.
        const int r = Random::Range(10, 50);
        // Rank 7999 with a draw of 20 becomes 8019, and the next loss with the same draw brings it
        // back to 7999.
        return rank <= 7999 ? rank + r : rank - r;
    }
    if (rank >= 6000) return rank - Random::Range(50, 150);
    if (rank >= 4000) return rank - Random::Range(50, 100);
    if (rank >= 3000) return rank - Random::Range(20, 50);
    if (rank >= 20) return rank - Random::Range(2, 10);
    // Ranks below 20 no longer move on a win. The largest step from 20 leads to 10, so a player
    // who climbs from there still has room for neighbours at rank - 3, which is 7.
    return rank;
}

// Returns null when there is no template or the template yields no object, so the caller must test
// the result. A row without a LeaderboardCell is still placed and returned, just not filled in.
GameObject* LeaderboardManager::CreateNewCell(Vector3 position) {
    GameObject* row = cellTemplate ? cellTemplate(scrollCellsParent) : nullptr;
    if (!row) return nullptr;
    if (auto* cell = row->GetComponent<LeaderboardCell>()) {
        const std::string& name = names[static_cast<std::size_t>(Random::Range(0, kNameCount))];
        const int rank = Random::Range(5, 1000);
        const int score = Random::Range(500, 5000);
        cell->Show(Flag(Random::Range(0, static_cast<int>(flags.size()))), rank, name, score);
    }
    row->transform.SetPosition(position);
    return row;
}

Routine LeaderboardManager::Animate(bool isWin) {
    // The event may arrive before Start has run, so the record is fetched here if it is still
    // missing.
    if (!tempData) tempData = &Database::Instance().GetTempData();
    co_await WaitForSeconds(kStartDelay);

    for (LeaderboardCell* cell : {cell_1, cell_2, cell_3})
        if (cell) cell->gameObject().SetActive(false);
    if (cell_Player) Tween::Scale(cell_Player->transform(), kRaisedScale, kPopSeconds);

    // The record changes before the scroll begins, but this coroutine hands it back and saves it
    // after the new rows are shown.
    tempData->leaderBoardScore = ScoreAfterRace(tempData->leaderBoardScore, isWin);
    tempData->leaderBoardOrder = RankAfterRace(tempData->leaderBoardOrder, isWin);

    co_await WaitForSeconds(kRowStep);
    isInVibration = true;
    if (blurredImage) blurredImage->SetActive(true);

    // After a win the rows run from the top marker to the lower one, so the player seems to climb
    // past them; after a loss they run the other way.
    Transform* from = isWin ? cellTop : cellDown;
    Transform* to = isWin ? cellDown : cellTop;
    for (int i = 0; i < kScrollRows; ++i) {
        // Without both markers no rows are made, yet the haptic pulses and waits go on, so the
        // sequence keeps its length: 40 steps of 0.01 s, at least about 0.4 s.
        if (from && to) {
            if (GameObject* row = CreateNewCell(from->position())) {
                Tween::MoveY(row->transform, to->position().y, kRowTravel);
                GameObject::Destroy(row, kRowLife);
            }
        }
        EventManager::invokeHaptic.Raise(vibrationTypes::SoftImpact);
        co_await WaitForSeconds(kRowStep);
    }

    ::LeaderboardData& d = *LeaderboardData;
    const int rank = tempData->leaderBoardOrder;
    const int score = tempData->leaderBoardScore;
    const int flagCount = static_cast<int>(flags.size());
    // The three score bands do not overlap, so scores fall as ranks grow. For rank 8000 and score
    // 2000, the rows are 7997 with about 3000 to 3200, 7998 with 2700 to 2900 and 7999 with 2300
    // to 2600. Names are drawn independently and may repeat.
    d.cell1_name = names[static_cast<std::size_t>(Random::Range(kFirstNeighbourName, kNameCount))];
    d.cell1_order = rank - 3;
    d.cell1_score = score + Random::Range(1000, 1200);
    d.cell1_flag = Random::Range(0, flagCount);
    d.cell2_name = names[static_cast<std::size_t>(Random::Range(kFirstNeighbourName, kNameCount))];
    d.cell2_order = rank - 2;
    d.cell2_score = score + Random::Range(700, 900);
    d.cell2_flag = Random::Range(0, flagCount);
    d.cell3_name = names[static_cast<std::size_t>(Random::Range(kFirstNeighbourName, kNameCount))];
    d.cell3_order = rank - 1;
    d.cell3_score = score + Random::Range(300, 600);
    d.cell3_flag = Random::Range(0, flagCount);

    // The cells are filled while still hidden, so the old neighbours do not flash up when they are
    // switched on again.
    ShowNeighbours();
    for (LeaderboardCell* cell : {cell_1, cell_2, cell_3})
        if (cell) cell->gameObject().SetActive(true);
    if (cell_Player) {
        Tween::Scale(cell_Player->transform(), kRestingScale, kPopSeconds);
        cell_Player->Show(Flag(0), rank, d.player_name, score);
    }

    if (blurredImage) blurredImage->SetActive(false);
    isInVibration = false;
    Database& db = Database::Instance();
    // The record has to be handed back before SaveData.
    db.SetTempData(*tempData);
    db.SaveData();
    // The result is ignored on purpose of flow: a failed write has already logged its warning, and
    // the rows on screen do not depend on it.
    d.SaveNeighbours();
}
