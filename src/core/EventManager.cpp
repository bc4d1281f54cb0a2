/*
 * Expands the slot list into one table of names and addresses that lookup and clearing both walk.
 */
#include "core/EventManager.h"

std::span<const EventManager::NamedSlot> EventManager::AllSlots() {
#define STRIDE_NAME_SLOT(name, ...) NamedSlot{#name, &EventManager::name},
    // Static because the returned span only views this array.
    static const NamedSlot kSlots[] = {STRIDE_EVENT_SLOTS(STRIDE_NAME_SLOT)};
#undef STRIDE_NAME_SLOT
    return kSlots;
}

platform::SlotBase* EventManager::FindSlot(std::string_view name) {
    for (const NamedSlot& named : AllSlots()) {
        if (name == named.name) return named.slot;
    }
    return nullptr;
}

void EventManager::ClearAll() {
    for (const NamedSlot& named : AllSlots()) named.slot->Clear();
}
