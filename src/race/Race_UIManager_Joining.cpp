// The joining panel: four opponents join one after another with a name and a flag drawn at random.
#include <algorithm>

#include "core/Database.h"
#include "core/EventManager.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "race/Race_UIManager.h"

using namespace platform;

namespace {
constexpr int kOpponents = 4;

// Draws `count` different candidates uniformly among those not chosen yet; a candidate listed twice is
// twice as likely.
template <class T>
std::vector<T> DrawDifferent(const std::vector<T>& candidates, int count) {
    // The pool is rebuilt for each draw without the values already chosen, so equal copies drop
    // out together. From {A, A, B} the first draw gives A two times in three, and after that only
    // B is open.
    std::vector<T> chosen;
    for (int n = 0; n < count; ++n) {
        std::vector<T> open;
        for (const T& c : candidates)
            if (std::find(chosen.begin(), chosen.end(), c) == chosen.end()) open.push_back(c);
        // With fewer different candidates than `count` the result is shorter, so callers must
        // check its size before indexing.
        if (open.empty()) break;
        chosen.push_back(open[static_cast<std::size_t>(Random::Range(0, static_cast<int>(open.size())))]);
    }
    return chosen;
}
}  // namespace

void Race_UIManager::JoiningPanel() {
    const float J = Database::Instance().GetRaceRequirementData().joiningTime;

    // Names are drawn as the index of their first occurrence: {A, B, A} gives 0, 1, 0, so A is
    // twice as likely but can be picked once at most.
    std::vector<int> nameCandidates;
    for (const std::string& n : aiNames)
        nameCandidates.push_back(static_cast<int>(std::find(aiNames.begin(), aiNames.end(), n) - aiNames.begin()));
    std::vector<std::string> chosenNames;
    for (int i : DrawDifferent(nameCandidates, kOpponents)) chosenNames.push_back(aiNames[static_cast<std::size_t>(i)]);
    const std::vector<Sprite> chosenFlags = DrawDifferent(flags, kOpponents);
    std::vector<float> waits;
    // With a joining time of 5 the waits lie between 0.2 and 4.75 seconds, which leaves the 0.1
    // and 0.12 second pop-ins time to finish before CloseJoining starts. The joining time has to
    // be above 0.45 for the bounds to be in order.
    for (int k = 0; k < kOpponents; ++k) waits.push_back(Random::Range(0.2f, J - 0.25f));

    for (int k = 0; k < kOpponents && k < static_cast<int>(flagImages.size()); ++k) {
        if (flagImages[static_cast<std::size_t>(k)]) flagImages[static_cast<std::size_t>(k)]->sprite = defaultImage;
        // A short draw falls back to the default picture and an empty name, so the row is still
        // revealed.
        const Sprite flag = k < static_cast<int>(chosenFlags.size()) ? chosenFlags[static_cast<std::size_t>(k)] : defaultImage;
        const std::string name = k < static_cast<int>(chosenNames.size()) ? chosenNames[static_cast<std::size_t>(k)] : "";
        StartCoroutine(RevealOpponent(k, waits[static_cast<std::size_t>(k)], flag, name));
    }
    for (Text* label : names)
        if (label) label->text = "Waiting...";
    nameList.insert(nameList.end(), chosenNames.begin(), chosenNames.end());
    flagList.insert(flagList.end(), chosenFlags.begin(), chosenFlags.end());
    StartCoroutine(CloseJoining(J));
}

// The flag and name are taken by value because the coroutine resumes after JoiningPanel's locals
// are gone. The caller guarantees that k is inside flagImages; the other two lists are checked
// here.
Routine Race_UIManager::RevealOpponent(int k, float wait, Sprite flag, std::string name) {
    co_await WaitForSeconds(wait);
    const auto i = static_cast<std::size_t>(k);
    if (Image* image = flagImages[i]) {
        image->sprite = flag;
        image->transform().localScale = {0, 0, 0};
        Tween::Scale(image->transform(), 1.0f, 0.1f).SetLink(this);
    }
    if (i < names.size() && names[i]) {
        names[i]->transform().localScale = {0, 0, 0};
        Tween::Scale(names[i]->transform(), 1.0f, 0.12f).SetLink(this);
        names[i]->text = name;
    }
    EventManager::playSound.Raise("UI_ThickPositive");
    if (i < loadingImages.size() && loadingImages[i]) loadingImages[i]->SetActive(false);
}

Routine Race_UIManager::CloseJoining(float joiningTime) {
    co_await WaitForSeconds(joiningTime);
    if (joiningPanel) {
        // The local copy lets the callback capture the panel itself instead of this component.
        GameObject* panel = joiningPanel;
        Tween::Scale(panel->transform, 0.0f, 0.25f).SetLink(this).OnComplete([panel] { panel->SetActive(false); });
    }
    if (waitPanel) waitPanel->SetActive(true);
    EventManager::playSound.Raise("Track_Crowd_Loop");
    EventManager::joiningPanelClose.Raise();
    co_await WaitForSeconds(1);
    EventManager::playSound.Raise("Race_Start_Countdown");
}
