// Process-wide switches the apps set from their command line before the first scene loads.
#pragma once

struct LaunchOptions {
    // The developer keys A S Q W Z X of the menu screens (boost display on and off). Off in a player's
    // build: a stray keyboard must not change what the upgrade buttons show.
    static inline bool developerKeys = false;
};
