// Milestone events to the attribution SDK at race counts 10, 20, 30, 40 and 50. Stateless; one per scene.
#pragma once

#include <array>
#include <string>

#include "platform/Object.h"
#include "services/ServiceInstance.h"

// The milestone tokens identify the events in the attribution service; settings of the build, set by the
// boot code before the first scene.
struct AdjustSettings {
    static constexpr std::array<const char*, 5> kDefaultTokens{"w9plc4", "r6dqo8", "m5bxe2", "k2yfn7", "q3vzr1"};
    static inline std::array<std::string, 5> tokens{kDefaultTokens[0], kDefaultTokens[1], kDefaultTokens[2],
                                                    kDefaultTokens[3], kDefaultTokens[4]};  // races 10..50
};

class AdjustManager : public platform::Component {
public:
    static inline ServiceInstance<AdjustManager> instance;
    static AdjustManager& Instance();

    void SendAdjustLevelEvent(int level);

protected:
    void Awake() override;
};
