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
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CModifier;
class CStaticModifier;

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

// True for counter-espionage, boosting the ruling party and any value outside
// the eight others; raising national unity only at home (the same country
// index), the six others only abroad.
bool MissionAllowed(int mission, const CCountryTag& spying, const CCountryTag& target);
// Military, technology, boosting our party, lowering national unity,
// increasing threat and covert operations.
bool IsHostileMission(int mission);

// Grows whenever some presence may have gained a whole spy: a level raised
// to 1.000 or more, or a presence with one copied or moved in. Lists of the
// countries with spies in a target are good while it stays the same.
std::uint64_t GetSpyArrivalCount();

class CSpyPresence
{
public:
    static constexpr int MAX_SPY_LEVEL = 10;
    static constexpr int MAX_SPY_PRIORITY = 3;

    CSpyPresence();
    CSpyPresence(const CCountryTag& target, const CCountryTag& owner);
    // The national-unity working copies are not copied: the target's next
    // modifier update makes them again.
    CSpyPresence(const CSpyPresence& other);
    CSpyPresence& operator=(const CSpyPresence& other);
    CSpyPresence(CSpyPresence&& other) noexcept;
    CSpyPresence& operator=(CSpyPresence&& other) noexcept;
    ~CSpyPresence();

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
    // Adds the gain and caps the sum at SPY_COVERT_OPS_MAX, so points above
    // the cap are cut back on the next gain.
    void AddCovertPoints(CFixedPoint gain);

    CFixedPoint GetLevel() const { return m_Level; }
    int GetPriority() const { return m_Priority; }
    // 0 for a mission outside the nine.
    int GetMissionPriority(int mission) const
    {
        return mission >= 0 && mission < SPYMISSION_MAX ? m_MissionPriorities[static_cast<std::size_t>(mission)] : 0;
    }
    // The mission's part of the work in thousandths; 0 outside the nine.
    CFixedPoint GetMissionShare(int mission) const;
    const COrvDate& GetLastMissionChangeDate() const { return m_LastMissionChange; }
    CFixedPoint GetCovertPoints() const { return m_CovertPoints; }
    const CCountryTag& GetTarget() const { return m_Target; }
    const CCountryTag& GetOwner() const { return m_Owner; }

    // The mission of the highest priority above 0, the lowest mission among
    // equals; SPYMISSION_MAX when no priority is above 0.
    SpyMission GetPrimaryMission() const;
    // True while a hostile mission has a priority above 0, or while
    // counter-espionage has one and the target is no friend of the owner
    // (military access not counted).
    bool HasHostileMission() const;
    // True when any mission has a priority above 0.
    bool HasAnyMission() const;
    // The level in thousandths of the highest level, less the target's
    // counter-intelligence.
    CFixedPoint GetEffectiveLevel() const;

    // The localised title and description of a mission; the "none" texts
    // outside the nine.
    static std::string GetMissionTitle(int mission);
    static std::string GetMissionDescription(int mission);
    static std::string GetMissionTitleKey(int mission);
    static std::string GetMissionDescriptionKey(int mission);

    // Adds the effects of the national-unity missions, scaled by the level
    // and the mission's share, to the target's cumulative modifier and lists
    // them among its sources.
    void ApplyNationalUnityMissions(CModifier& cumulative);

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
    std::unique_ptr<CStaticModifier> m_LowerUnityModifier;
    std::unique_ptr<CStaticModifier> m_RaiseUnityModifier;
};
