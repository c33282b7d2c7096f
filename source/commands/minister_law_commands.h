#pragma once
// The commands that appoint a minister to a government position and set the
// law a country follows in one law group.

#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/keywords.h"

#include <cstdint>

class CCountry;
class CGovernmentPosition;
class CLaw;
class CLawGroup;
class CMinister;

class CChangeMinisterCommand : public TCommand<CChangeMinisterCommand, TOKEN_change_minister, false>
{
public:
    CChangeMinisterCommand() = default;
    CChangeMinisterCommand(const CCountryTag& country, CMinister* minister, CGovernmentPosition* position);

    // The base keys, then id = the minister's identity, position = index
    // and country.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Sent for the country; a minister of its pool who may hold the real
    // position, and that position changeable unless nobody holds it.
    bool IsValid() const override;
    int GetControllingCountry() const override { return m_Country.GetIndex(); }
    void Execute() override;

private:
    CCountryTag m_Country;
    CMinister* m_Minister = nullptr;
    CGovernmentPosition* m_Position = nullptr;
};

class CChangeLawCommand : public TCommand<CChangeLawCommand, TOKEN_change_law, false>
{
public:
    CChangeLawCommand() = default;
    // Both flags hold only once the game runs in the in-game shell; before
    // that the change costs nothing and tells nobody.
    CChangeLawCommand(CLaw* law, CLawGroup* group, bool costs, bool postMessage, const CCountryTag& country);

    // The base keys, then law and position as indices, country and the two
    // flags.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Sent for the country; a real law of that real group whose allow the
    // country meets and, where changes cost, whose cost it can pay.
    bool IsValid() const override;
    int GetControllingCountry() const override { return m_Country.GetIndex(); }
    void Execute() override;

    // The money a human-run country pays to take the law: the law's cost ×
    // the consumer-goods need (at most 30.000) / 1000; 0 for a computer-run one.
    static std::int64_t GetLawChangeCostRaw(const CCountry& country, const CLaw& law);

    bool IsLawChangeCosting() const { return m_Costs; }
    bool IsMessagePosted() const { return m_PostMessage; }
    void SetEnablePostMessage(bool postMessage) { m_PostMessage = postMessage; }

private:
    static bool CostsHere();
    void ShowLawMessage(const CCountry& country) const;

    CCountryTag m_Country;
    CLaw* m_Law = nullptr;
    CLawGroup* m_Group = nullptr;
    bool m_Costs = true;
    bool m_PostMessage = true;
};

// The country's laws its allow no longer permits are replaced: the machine
// that controls the country posts one law change for each.
void PostLawReplacements(const CCountry& country);
