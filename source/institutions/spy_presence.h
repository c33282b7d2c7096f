#pragma once
// What one country has in another (or in itself) in spies: how many, how
// high the target stands among its targets, the weight of each mission and
// each mission's share of the work, the last change of the missions by
// command, and the covert points gathered for covert operations. The country
// keeps one per country of the database and saves them as lists in its block.

#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "rules/date.h"

#include <array>

enum SpyMission : int
{
    SPYMISSION_COUNTER_ESPIONAGE = 0,
    SPYMISSION_MILITARY,
    SPYMISSION_TECH,
    SPYMISSION_BOOST_RULING_PARTY,
    SPYMISSION_BOOST_OUR_PARTY,
    SPYMISSION_LOWER_NATIONAL_UNITY,
    SPYMISSION_INCREASE_THREAT,
    SPYMISSION_RAISE_NATIONAL_UNITY,
    SPYMISSION_COVERT_OPS,
    // The number of missions, and no mission.
    SPYMISSION_MAX
};

class CSpyPresence
{
public:
    static constexpr int MAX_SPY_LEVEL = 10;
    static constexpr int MAX_SPY_PRIORITY = 3;

    CSpyPresence() = default;
    CSpyPresence(const CCountryTag& target, const CCountryTag& owner);

    // Every number 0 and the last mission change at "1.1.1"; the tags stay.
    void Reset();

    // Clamped to 0 .. 10.000.
    void SetLevel(CFixedPoint level);
    // Stored as given.
    void SetPriority(int priority) { m_Priority = priority; }
    // Stores the mission's priority and recomputes the nine shares; a mission
    // outside the nine changes nothing.
    void SetMissionPriority(int value, int mission);
    // Every mission's priority at once, in mission order, the shares
    // recomputed once.
    void SetMissionPriorities(const std::array<int, SPYMISSION_MAX>& values);
    void SetLastMissionChangeDate(const COrvDate& date) { m_LastMissionChange = date; }
    void SetCovertPoints(CFixedPoint points) { m_CovertPoints = points; }

    CFixedPoint GetLevel() const { return m_Level; }
    int GetPriority() const { return m_Priority; }
    // 0 for a mission outside the nine.
    int GetMissionPriority(int mission) const;
    // The mission's part of the work in thousandths; 0 outside the nine.
    CFixedPoint GetMissionShare(int mission) const;
    const COrvDate& GetLastMissionChangeDate() const { return m_LastMissionChange; }
    CFixedPoint GetCovertPoints() const { return m_CovertPoints; }
    const CCountryTag& GetTarget() const { return m_Target; }
    const CCountryTag& GetOwner() const { return m_Owner; }

private:
    void RecomputeShares();

    CFixedPoint m_Level;
    int m_Priority = 0;
    std::array<int, SPYMISSION_MAX> m_MissionPriorities{};
    std::array<CFixedPoint, SPYMISSION_MAX> m_MissionShares{};
    COrvDate m_LastMissionChange;
    CCountryTag m_Target;
    CCountryTag m_Owner;
    CFixedPoint m_CovertPoints;
};
