#include "content/SceneRegistry.h"

namespace content {

// Filled by its feature; empty until then.
void BuildTrainingTreadmill(platform::SceneContext&, const SceneFlags&) {}

}  // namespace content
