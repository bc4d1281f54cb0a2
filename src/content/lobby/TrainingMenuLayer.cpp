#include "content/SceneRegistry.h"

namespace content {

// Filled by its feature; empty until then.
void BuildTrainingMenu(platform::SceneContext&, const SceneFlags&) {}

}  // namespace content
