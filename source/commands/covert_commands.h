#pragma once
// The commands that spend what spies gathered abroad: a covert operation on
// a province, and a coup against a country's government. Each machine tests
// them again: the sender must act for the spying country and the spies must
// be able to pay, whatever the sender's screen claimed.

#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/keywords.h"

#include <cstdint>

class CCovertOpsMission;

class CSendCovertOpsMission : public TCommand<CSendCovertOpsMission, TOKEN_send_covert_ops_mission, false>
{
public:
    CSendCovertOpsMission() = default;
    CSendCovertOpsMission(const CCountryTag& actor, std::int32_t province, const CCovertOpsMission* mission);

    // The base members, then id = "operation", actor = "TAG" and
    // target = "province id".
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // A known operation the sender's country can send to the province.
    bool IsValid() const override;
    // The operation's cost paid and its effect run.
    void Execute() override;

    const CCountryTag& GetActor() const { return m_Actor; }
    std::int32_t GetProvince() const { return m_Province; }
    const CCovertOpsMission* GetMission() const { return m_Mission; }

private:
    void ReadProvince(CReader& reader);

    CCountryTag m_Actor;
    std::int32_t m_Province = 0;
    const CCovertOpsMission* m_Mission = nullptr;
};

class CPerformCoupCommand : public TCommand<CPerformCoupCommand, TOKEN_perform_coup, false>
{
public:
    CPerformCoupCommand() = default;
    CPerformCoupCommand(const CCountryTag& target, const CCountryTag& actor);

    // The base members, then from = "target" and to = "actor".
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Two countries, the sender acting for the actor, a coup possible and
    // its cost covered by the actor's covert points in the target.
    bool IsValid() const override;
    // The coup staged, then both countries' relations, lists and pacts
    // brought up to date, the target's first.
    void Execute() override;

    const CCountryTag& GetTarget() const { return m_Target; }
    const CCountryTag& GetActor() const { return m_Actor; }

private:
    CCountryTag m_Target;
    CCountryTag m_Actor;
};
