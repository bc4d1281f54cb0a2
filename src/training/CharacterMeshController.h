// Hooks of a runner model for two bus events that nothing raises: forwards them to the model's
// TrainingCharacter when it is the runner in use (or always, for the bodies check).
#pragma once

#include "platform/Object.h"

class CharacterMeshController : public platform::Component {
public:
    int characterIndex = 0;

    void CheckTrained();
    void CheckAllBodies();

protected:
    void OnEnable() override;
};
