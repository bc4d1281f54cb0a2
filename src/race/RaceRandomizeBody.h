// On the results scene's runner model: the cup of the last race's place (gold, silver, bronze for 1 to 3,
// none below) and the animation bool "NonWin" for a place outside the three.
#pragma once

#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/SceneData.h"

class RaceRandomizeBody : public platform::Component {
public:
    struct BodyType {
        std::string title;
        std::vector<platform::GameObject*> objects;
    };
    std::vector<BodyType> bodys;        // not read
    std::vector<BodyType> playerBodys;  // not read
    bool isWinSace = false;             // the results scene
    platform::GameObject* bronzeCup = nullptr;
    platform::GameObject* silverCup = nullptr;
    platform::GameObject* goldCup = nullptr;
    bool winScene = false;  // not read

    void RandomBody(int index);

protected:
    void Start() override;
};
