// The skills screen's runner model: shows the runner in use next to the skill cards.
#pragma once

#include <vector>

#include "platform/Object.h"

class SkillPanelController : public platform::Component {
public:
    std::vector<platform::GameObject*> characters;  // the three runner models, in runner-index order (scene)

protected:
    void Start() override;
};
