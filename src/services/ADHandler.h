// Times the training screen's three rewarded offers and its interstitial requests: four countdowns in
// TempData, ticked once a second while the training scene shows and no pop-up is open. Created once and
// kept for the whole run.
#pragma once

#include "core/Records.h"
#include "platform/Object.h"

class ADHandler : public platform::Component {
public:
    static ADHandler& Instance();

    TempData* tempData = nullptr;
    OfferData* offerData = nullptr;
    InterstitialData* interstitialData = nullptr;
    bool isTrainingScene = false;
    bool popUpOpen = false;
    int interDelay = 1;
    bool isStaminaPopUpActive = false;

    void Saver();
    void Tick();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnApplicationQuit() override;

private:
    void FreezeStaminaController();
    void AutoRunController();
    void DoubleIncomeController();
    void InterController();
    void FreezeStaminaClicked();
    void AutoRunClicked();
    void DoubleIncomeClicked();
    void AdWatched();
    void SetPopUpOpen(bool active);
    void SetIsTraining(bool active);
    void StaminaPopUpActivity(bool active);

    static inline platform::Ref<ADHandler> instance;
    bool registered_ = false;
};
