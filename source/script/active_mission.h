#pragma once
// A country's active mission: the mission's definition, the scope holding its
// target (rooted in the holding country's parent scope, so that "this" in the
// mission's scripts is the holder), the day it started and, for a province
// target, that province's owner at the start.
//
// The scopes' random states always equal their seeds: conditions are tested
// on copies, so the saved seeds restore them exactly.

#include "persistence/country_tag.h"
#include "persistence/persistent.h"
#include "rules/date.h"
#include "script/event_scope.h"

#include <cstdint>
#include <string>
#include <string_view>

class CMission;
class CStateHash;

class CActiveMission : public CPersistent
{
public:
    // The null mission, two scopes of seed 0, the date 1.1.1, no owner.
    CActiveMission();
    // A copy roots its scope in its own parent scope.
    CActiveMission(const CActiveMission& other);
    CActiveMission& operator=(const CActiveMission& other);

    // Chooses and starts a new mission for the country, the excluded name
    // left out: two seeds drawn from the game's generator, today's date, the
    // weighted choice and, for a province target, its owner.
    void Start(std::string_view excluded, const CCountryTag& country);
    // The scope's country owns no province, or the abort block holds.
    bool IsAborted() const;
    // A mission of the data is held (not the null mission).
    bool IsOrdinary() const;

    const CMission& GetMission() const { return Mission(); }
    const CEventScope& GetScope() const { return m_Scope; }
    const CEventScope& GetParentScope() const { return m_ParentScope; }
    const COrvDate& GetStartDate() const { return m_StartDate; }
    const CCountryTag& GetOwner() const { return m_Owner; }

    // "<name>_title", "<name>_desc" and "<name>_header" (without a text of
    // its own, "default_mission_header_" and the holder's tag), formatted
    // for a copy of the scope with the owner, trimmed.
    std::string GetTitleText() const;
    std::string GetDescText() const;
    std::string GetHeaderText() const;
    // What the mission's effect does in its scope, trimmed.
    std::string GetEffectText() const;

    // type = "name", scope, parent_scope, start_date and owner (only a real
    // one).
    void WriteMembers(CWriter& writer) const override;
    // The scope is rooted in the parent scope after the whole block, in any
    // key order. An unknown mission name gives the null mission, logged.
    void Read(CReader& reader) override;
    bool ReadMember(CReader& reader, int token) override;

    void Hash(CStateHash& hash) const;

private:
    std::string FormatText(const std::string& key) const;
    void Reroot();
    void SetMission(const CMission& mission);
    // The mission held; found again by its name (the null mission when the
    // missions now held have none of it) once the database it came from
    // dropped its missions.
    const CMission& Mission() const;

    mutable const CMission* m_Mission;
    std::string m_MissionName;
    mutable std::uint64_t m_Generation;
    CEventScope m_Scope{0, nullptr};
    CEventScope m_ParentScope{0, nullptr};
    COrvDate m_StartDate = DEFAULT_DATE;
    CCountryTag m_Owner;
};
