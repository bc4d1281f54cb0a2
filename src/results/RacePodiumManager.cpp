#include "results/RacePodiumManager.h"

#include "core/EventManager.h"
#include "platform/Tween.h"

using namespace platform;

void RacePodiumManager::OnEnable() { Subscribe(EventManager::EndRace, &RacePodiumManager::ReadyPodium); }

void RacePodiumManager::Start() {
    m_depthOfField = m_Volume ? m_Volume->GetComponent<DepthOfField>() : nullptr;
    if (!m_depthOfField) return;
    focusV = m_depthOfField->focusDistance;
    apertureV = m_depthOfField->aperture;
    leghtV = m_depthOfField->focalLength;
}

void RacePodiumManager::ReadyPodium() {
    // The tweens end with this component: a scene change mid-pull leaves nothing to write to.
    Ref<RacePodiumManager> self = Handle<RacePodiumManager>();
    auto pull = [self](float RacePodiumManager::*value, float end, float duration) {
        Tween::To([self, value] { return self ? (*self).*value : 0.0f; },
                  [self, value](float v) {
                      if (self) (*self).*value = v;
                  },
                  end, duration)
            .OnUpdate([self] {
                if (self) self->UpdateFocus();
            });
    };
    pull(&RacePodiumManager::focusV, focusFinish, finishDuration);
    pull(&RacePodiumManager::apertureV, apertureFinish, finishDuration);
    pull(&RacePodiumManager::leghtV, lenghtFinish, finishDuration);
}

void RacePodiumManager::UpdateFocus() {
    if (!m_depthOfField) return;
    m_depthOfField->focusDistance = focusV;
    m_depthOfField->aperture = apertureV;
    m_depthOfField->focalLength = leghtV;
}
