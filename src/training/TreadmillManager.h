// The treadmill's four levels and their wear: running wears the current treadmill down through two worn
// looks to the new-treadmill offer, which renews it whether or not the player takes the next level. The top
// level never wears. The tap mechanic drives the wear once per frame.
//
// Scene references are set by the scene's builder; missing ones are skipped. The level read from the save
// is kept within 0..3 for indexing, with a warning, so a hand-edited file cannot index past the models.
#pragma once

#include <vector>

#include "core/Records.h"
#include "platform/Object.h"
#include "platform/SceneData.h"
#include "platform/UI.h"

class TreadmillManager : public platform::Component {
public:
    static constexpr int kLevels = 4;
    static constexpr int kTopLevel = 3;

    // --- scene values ---------------------------------------------------------------------------------
    std::vector<platform::GameObject*> treadmills;             // the models, index = level
    std::vector<platform::GameObject*> firstTreadmillParts;    // wear looks of level 0: new, worn, badly worn
    std::vector<platform::GameObject*> secondTreadmillParts;   // level 1
    std::vector<platform::GameObject*> thirdTreadmillParts;    // level 2
    std::vector<platform::GameObject*> fourthTreadmillParts;   // level 3
    std::vector<platform::MeshRenderer*> treadmillPlaneList;   // the belt of each level
    platform::Text* treadmillPopUpText = nullptr;              // the next level's income bonus on the offer

    // --- runtime state ----------------------------------------------------------------------------------
    std::vector<float> baseStaminaList;     // full durability per level
    platform::MeshRenderer* treadmillPlane = nullptr;  // belt of the current level
    float treadmillDownMultiplier = 0;      // wear per second
    float treadmillStamina = 0;             // durability left
    float treadmillAbrasionValue1 = 0;      // worn below this
    float treadmillAbrasionValue2 = 0;      // badly worn below this
    float treadmillAbrasionValue3 = 0;      // offer below this
    bool downFirst = false;
    bool downSecond = false;
    bool downThird = false;
    OfferData* offerData = nullptr;

    // One frame of wear, `value` times the normal rate.
    void TreadmillStaminaDecrease(float value);
    void StartTreadmillSet();
    void TreadmillStartActivator();
    void TreadmillPopUpActivator(int level);

    // Index of the wear look on show for the current level (-1: none).
    int ShownLook() const;
    // "15%" for a bonus of 0.15.
    static std::string PercentText(float bonus);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    int Level() const;  // the current level, within 0..3
    float FullDurability() const;
    std::vector<platform::GameObject*>* PartsOf(int level);
    const std::vector<platform::GameObject*>* PartsOf(int level) const;
    void SetThresholds(float full);
    void HideAllModels();
    void HideLooks(int level);
    void ShowLook(int level, int look);
    void ShowModel(int level);
    void SelectBelt(int level);
};
