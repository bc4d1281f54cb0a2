// Colours a code-drawn button by the picture the game gives it: the upgrade buttons switch between their
// normal, advertisement-offer and boost-running pictures, and each picture has its own face and lip colour.
#pragma once

#include <map>
#include <string>

#include "platform/UI.h"

namespace content {

class SpriteLook : public platform::Component {
public:
    struct Look {
        platform::Color face;
        platform::Color lip;
        bool greyWhenDisabled = true;  // false: the picture stays lit while the button is out of reach
    };
    std::map<std::string, Look> looks;  // by sprite name

protected:
    void LateUpdate() override;

private:
    // Finds the image and its look again; kept out of the frame's path, which only compares.
    [[gnu::noinline]] platform::Image* LookUp();
    // Every frame for every coloured button: the image and its look are found again only when they change.
    platform::Ref<platform::Image> image_;
    std::string lookedUp_;           // the picture name the look below was found for
    std::size_t lookCount_ = 0;      // looks.size() then; pictures are only ever added
    const Look* look_ = nullptr;     // null: no look for that picture
    bool lookedUpOnce_ = false;
};

}  // namespace content
