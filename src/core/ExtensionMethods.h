// The progression formulas several screens must agree on: effective stat levels and race prizes, so the
// prize shown before a race is the prize paid after it.
//
// Arithmetic is in 32-bit float and results are cut toward zero, as the economy was tuned that way.
// The one-argument versions read the live records; the overloads taking records are the same formulas
// for tests and benchmarks.
#pragma once

#include "core/Records.h"

struct ExtensionMethods {
    ExtensionMethods() = delete;

    // baseSpeedLevel + speedLevel of runner `characterIndex`; 0 (with a warning) if there is no such runner.
    static int CalculateSpeedLevel(int characterIndex);
    static int CalculateStaminaLevel(int characterIndex);
    static int CalculateSpeedLevel(const TeamData& team, int characterIndex);
    static int CalculateStaminaLevel(const TeamData& team, int characterIndex);

    // Prize of a free race for finishing `place` (1 = first); places 4 and below win nothing.
    static int GetRacePrize(int place);
    static int GetRacePrize(const TeamData& team, const ValuesData& values, const RaceData& race,
                            const OfferData& offer, int place);

    // Paid and rewarded races: the free first prize times the race's multiplier, decremented per place;
    // every place wins something.
    static int GetPaidRacePrize(int place);
    static int GetPaidRacePrize(const TeamData& team, const ValuesData& values, const RaceData& race,
                                const OfferData& offer, int place);
    static int GetRwRacePrize(int place);
    static int GetRwRacePrize(const TeamData& team, const ValuesData& values, const RaceData& race,
                              const OfferData& offer, int place);

    // The same over a whole record tree.
    static int GetRacePrize(const Data& data, int place) {
        return GetRacePrize(data.teamData, data.valuesData, data.raceData, data.offerData, place);
    }
    static int GetPaidRacePrize(const Data& data, int place) {
        return GetPaidRacePrize(data.teamData, data.valuesData, data.raceData, data.offerData, place);
    }
    static int GetRwRacePrize(const Data& data, int place) {
        return GetRwRacePrize(data.teamData, data.valuesData, data.raceData, data.offerData, place);
    }
};
