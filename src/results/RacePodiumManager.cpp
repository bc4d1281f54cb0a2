/*
 * Eases the camera's depth of field to its podium settings when EndRace is raised. Start copies
 * the current settings into focusV, apertureV and leghtV, ReadyPodium tweens those copies, and
 * UpdateFocus writes them back.
 */
#include "results/RacePodiumManager.h"

#include "core/EventManager.h"
#include "platform/Tween.h"
#include "results/ResultsProbes.h"

using namespace platform;

void RacePodiumManager::Awake() { results::RegisterResultsProbes(); }

void RacePodiumManager::OnEnable() { Subscribe(EventManager::EndRace, &RacePodiumManager::ReadyPodium); }

void RacePodiumManager::Start() {
    m_depthOfField = m_Volume ? m_Volume->GetComponent<DepthOfField>() : nullptr;
    if (!m_depthOfField) return;
    focusV = m_depthOfField->focusDistance;
    apertureV = m_depthOfField->aperture;
    leghtV = m_depthOfField->focalLength;
}

void RacePodiumManager::ReadyPodium() {
    // The lambdas refer to the member behind value, not to the parameter, so they stay valid after
    // pull returns.
    auto pull = [this](float& value, float end) {
        Tween::To(this, [&value] { return value; }, [&value](float v) { value = v; }, end, finishDuration)
            .OnUpdate([this] { UpdateFocus(); });
    };
    pull(focusV, focusFinish);
    pull(apertureV, apertureFinish);
    pull(leghtV, lenghtFinish);
}

void RacePodiumManager::UpdateFocus() {
    if (!m_depthOfField) return;
    m_depthOfField->focusDistance = focusV;
    m_depthOfField->aperture = apertureV;
    m_depthOfField->focalLength = leghtV;
}
