#pragma once
// The effects on the state that scripts read rather than the visible world:
// "set_variable" and "change_variable" write the scope country's named
// variables, and "threat" raises or lowers the threat other countries feel
// from the scope's country. All act on the scope's country.

#include "persistence/country_tag.h"
#include "script/effect_values.h"

#include <cstdint>

class CSetVariableEffect final : public CVariableEffect
{
public:
    // The variable takes the value; a missing one is made with it.
    void Execute(CEventScope& scope, int option) const override;
};

class CChangeVariableEffect final : public CVariableEffect
{
public:
    // The variable (0 when missing, and made) plus the change, saturated.
    void Execute(CEventScope& scope, int option) const override;
};

class CThreatEffect final : public CEffect
{
public:
    // "value": the whole number (atoi's reading) times 1000, saturated;
    // "who" and "which": "all" or a tag. Other keys are ignored.
    bool ReadMember(CReader& reader, int token) override;
    // "ADD_THREAT_EFFECT" for a positive amount, else
    // "REMOVE_THREAT_EFFECT", with COUNTRY, TARGET_COUNTRY ("ALL" for all)
    // and VALUE.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // With "all" every other country's threat from the scope's country
    // rises or falls through the country's threat spread; else the named
    // country's threat from it changes by the amount, never below 0.
    void Execute(CEventScope& scope, int option) const override;

    std::int32_t GetAmount() const { return m_Amount; }
    const CCountryTag& GetCountry() const { return m_Country; }
    bool IsAll() const { return m_All; }

    // atoi's reading of the text times 1000, held to 32 bits.
    static std::int32_t ParseAmount(std::string_view text);

private:
    std::int32_t m_Amount = 0;
    CCountryTag m_Country;
    bool m_All = false;
};
