/*
 * Switches the `tapTut` object on and off from two bus events; without an assigned object both
 * handlers do nothing.
 */
#include "training/TapManager.h"

#include "core/EventManager.h"

void TapManager::OnEnable() {
    Subscribe(EventManager::showTapTut, &TapManager::EnableTapTut);
    Subscribe(EventManager::disableTapTut, &TapManager::DisableTapTut);
}

void TapManager::EnableTapTut() {
    if (tapTut) tapTut->SetActive(true);
}

void TapManager::DisableTapTut() {
    if (tapTut) tapTut->SetActive(false);
}
