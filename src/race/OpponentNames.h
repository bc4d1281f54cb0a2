// The opponents' names and flags: the table the joining panel draws four names from (200 given names in a
// fixed order; 22 of them are listed twice, so they come up twice as often) and the flags it draws from.
#pragma once

#include <span>
#include <string_view>

namespace race {

std::span<const std::string_view> OpponentNames();
// Flag pictures by name ("flag_" + country code); every name is drawn in code by the renderers.
std::span<const std::string_view> OpponentFlags();
// The flag shown while an opponent is still joining.
inline constexpr std::string_view kWaitingFlag = "flag_checkered";

}  // namespace race
