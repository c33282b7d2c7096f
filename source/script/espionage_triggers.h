#pragma once
// Leaf conditions on espionage and missions: the scope country's spies in
// the country the whole condition is about (the root's country, else the
// scope's own), their work on one spy mission and its hostility; the
// scripted mission the country runs or ran last; and whether the scope's
// country or province is the target of the root country's mission.

#include "institutions/spy_presence.h"
#include "script/trigger.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CMission;

// The spy mission of the script name, matched exactly; counter-espionage for
// a name that is none of them.
SpyMission SpyMissionFromName(std::string_view name);

// "spies": the presence's level.
class CSpyCountTrigger final : public CValueTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "spy_mission_count = { type = <mission> value = <spies> }": the spies
// the presence allots to the mission, level x share.
class CSpyMissionCountTrigger final : public CTrigger
{
public:
    // "type" and "value"; another key is reported by the reader and its
    // value skipped whole. A key given twice keeps the last.
    bool ReadMember(CReader& reader, int keyToken) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

    SpyMission GetMission() const { return m_Mission; }
    CFixedPoint GetThreshold() const { return m_Threshold; }

private:
    SpyMission m_Mission = SPYMISSION_COUNTER_ESPIONAGE;
    CFixedPoint m_Threshold;
};

// "has_hostile_spy_mission"
class CHasHostileSpyMissionTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "last_mission": the name of the country's last mission, with case.
class CLastMissionTrigger final : public CTrigger
{
public:
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
    const std::string& GetName() const { return m_Name; }

private:
    std::string m_Name;
};

// "active_mission": the country runs the named mission ("no_mission": none).
// The name resolves when read, among the missions loaded so far; a name no
// mission bears holds for no country.
class CActiveMissionTrigger final : public CTrigger
{
public:
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
    // Null for a name no mission bore when read.
    const CMission* GetMission() const { return m_Mission; }

private:
    const CMission* m_Mission = nullptr;
    std::string m_Name;
    // The mission database's generation at reading: once its missions were
    // dropped, the running mission is matched by name instead.
    std::uint64_t m_Generation = 0;
};

// "is_mission_country": the scope's country is the target country of the
// root country's running mission.
class CIsMissionCountryTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "is_mission_province": the scope's province is the target province of
// the root country's running mission.
class CIsMissionProvinceTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// The leaf of an espionage or mission keyword; null for another token.
std::unique_ptr<CTrigger> MakeEspionageTrigger(int token);
