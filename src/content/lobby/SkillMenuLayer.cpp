#include "content/SceneRegistry.h"

namespace content {

// Filled by its feature; empty until then.
void BuildSkillMenu(platform::SceneContext&, const SceneFlags&) {}

}  // namespace content
