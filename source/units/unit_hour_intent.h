#pragma once
// A unit's hour worked out ahead: the read-only pass before the serial unit
// step finds the speed and length of the unit's next step from the state at
// the hour's start and keeps what they were read from. The step takes them
// only while all of it is as it was; where an earlier unit's step (or the
// unit's own order) changed any of it, the step works them out again,
// so the hour is the one the plain walk gives at every thread count. Neither
// saved nor hashed; a loaded game starts without intents.

#include <array>
#include <cstdint>

class CUnit;

struct SUnitHourIntent
{
    // The headquarters above the unit whose command bonus and radio reach
    // the speed reads; a unit under more is given no intent.
    static constexpr int CHAIN_DEPTH = 6;

    bool m_Made = false;
    // What the speed was read from.
    std::int32_t m_Hour = 0;
    const void* m_Location = nullptr;
    int m_Next = 0;
    std::uint32_t m_ValuesChanged = 0;
    int m_OrderType = 0;
    std::int32_t m_Fuel = 0;
    std::int32_t m_LocalSpeed = 0;
    std::int32_t m_Infrastructure = 0;
    std::int32_t m_MotorisedSpeed = 0;
    int m_Owner = 0;
    // Each headquarters above the unit and the count of its changes (place,
    // leader, parent, sub-units), the unit's own being m_ValuesChanged.
    std::array<const void*, CHAIN_DEPTH> m_Chain{};
    std::array<std::uint32_t, CHAIN_DEPTH> m_ChainChanges{};
    bool m_ChainTooDeep = false;
    bool m_Retreating = false;
    bool m_OutsideAccess = false;
    // The speed found, and the length of the step, which the place and the
    // next province fix.
    std::int32_t m_Speed = 0;
    std::int32_t m_StepLength = 0;
    // The map holds a crossing from the place to the next province that no
    // unit closes (no strait, or an air unit): the step needs no look at it.
    bool m_OpenCrossing = false;
};

// The switches and the counts of the intents. The counts are kept by the
// serial step only.
class CUnitHourIntents
{
public:
    struct SCounts
    {
        // Speeds the step took from an intent, and intents it set aside to
        // work the speed out again.
        std::uint64_t m_Taken = 0;
        std::uint64_t m_Redone = 0;
        // Units stepped, and those whose step moved a unit between
        // provinces, started a battle or changed a province's controller:
        // what another unit's hour may read.
        std::uint64_t m_Stepped = 0;
        std::uint64_t m_Writers = 0;
        // Units whose step would have changed nothing, passed by.
        std::uint64_t m_PassedBy = 0;
    };

    // Off: no intents are made, every speed is worked out in the step and no
    // unit is passed by as quiet.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // Test switch: the intent of the unit is made wrongly, its speed and one
    // of its readings off, as if read from another state.
    static void SetMispredictedUnit(const CUnit* unit);
    static bool IsMispredicted(const CUnit& unit);

    static const SCounts& GetCounts();
    static void ResetCounts();
    static void CountTaken();
    static void CountRedone();
    static void CountStep(bool wrote);
    static void CountPassedBy();
};
