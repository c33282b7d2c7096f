#pragma once
// The commands that change how a country is governed or armed: mobilising
// or demobilising, the occupation policy towards another country's
// provinces, and a new form of government.

#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/keywords.h"

class CCountry;
class CGovernment;
class COccupationPolicy;

// Every sub-unit of the country above its maximum strength now is cut to it,
// and the country gets back the manpower of the cut: excess × 1000 /
// max_strength × build_cost_manpower / 1000 × factor / 1000 (thousandths,
// 64-bit, truncated). A type with max_strength 0 gives nothing back.
void ReturnExcessStrength(CCountry& country, std::int64_t factorRaw);

class CToggleMobilizationCommand : public TCommand<CToggleMobilizationCommand, TOKEN_mobilize, false>
{
public:
    CToggleMobilizationCommand() = default;
    CToggleMobilizationCommand(const CCountryTag& country, bool mobilize);

    // The base keys, then country and which = yes/no.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Sent for a country at peace whose state would change.
    bool IsValid() const override;
    int GetControllingCountry() const override { return m_Country.GetIndex(); }
    void Execute() override;

private:
    void ShowMobilizationMessage(const CCountry& country) const;

    CCountryTag m_Country;
    bool m_Mobilize = false;
};

class CChangeOccupationPolicyCommand
    : public TCommand<CChangeOccupationPolicyCommand, TOKEN_change_occupation_policy, false>
{
public:
    CChangeOccupationPolicyCommand();
    CChangeOccupationPolicyCommand(const CCountryTag& actor, const CCountryTag& target, const COccupationPolicy* policy);

    // The base keys, then which = actor, target and occupation_policy = name.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Sent for the actor, a target with a relation record, a real policy
    // whose allow holds with the actor as country and the target as from.
    bool IsValid() const override;
    void Execute() override;

private:
    CCountryTag m_Actor;
    CCountryTag m_Target;
    const COccupationPolicy* m_Policy;
};

class CChangeFoG : public TCommand<CChangeFoG, TOKEN_changefog, false>
{
public:
    CChangeFoG() = default;
    CChangeFoG(const CCountryTag& country, const CGovernment* government);

    // The base keys, then country and government = name.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // From the host only, for a country and a real government type.
    bool IsValid() const override;
    void Execute() override;

private:
    CCountryTag m_Country;
    const CGovernment* m_Government = nullptr;
};
