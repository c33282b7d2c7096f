#pragma once
// The commands that record choices the game reads later: a country flag set
// or cleared (through the country's history), a country variable, a saved
// division template, a faction's victory conditions and an objective one
// country asks an ally to take.

#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/keywords.h"
#include "maths/fixed_point.h"
#include "units/division_template.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CFaction;

// The names of flags and variables: 1 to this many bytes.
constexpr std::size_t MAX_RECORD_NAME_LENGTH = 255;

class CSetFlagCommand : public TCommand<CSetFlagCommand, TOKEN_set_country_flag, false>
{
public:
    CSetFlagCommand() = default;
    CSetFlagCommand(const CCountryTag& country, std::string name, bool set);

    // The base keys, then country, flagType = name and value = yes/no.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    int GetControllingCountry() const override { return m_Country.GetIndex(); }
    // A dated set or clear entry joins the country's history; the flag
    // itself changes when that entry is applied.
    void Execute() override;

private:
    CCountryTag m_Country;
    std::string m_Name;
    bool m_Set = false;
};

class CSetVariableCommand : public TCommand<CSetVariableCommand, TOKEN_set_variable, false>
{
public:
    CSetVariableCommand() = default;
    CSetVariableCommand(const CCountryTag& country, std::string name, CFixedPoint value);

    // The base keys, then country, flagType = name and value.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    int GetControllingCountry() const override { return m_Country.GetIndex(); }
    void Execute() override;

private:
    CCountryTag m_Country;
    std::string m_Name;
    CFixedPoint m_Value;
};

class CChangeTemplateCommand : public TCommand<CChangeTemplateCommand, TOKEN_change_template, false>
{
public:
    CChangeTemplateCommand() = default;
    CChangeTemplateCommand(const CCountryTag& country, std::int32_t index, const CDivisionTemplate& divisionTemplate);

    // The base keys, then country, index and which = { brigade types }; the
    // name does not travel.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // One of the country's saved templates.
    bool IsValid() const override;
    // The types replaced; the name too when the carried one is longer than
    // one character.
    void Execute() override;

private:
    CCountryTag m_Country;
    std::int32_t m_Index = 0;
    CDivisionTemplate m_Template;
};

class CChooseVictoryConditionsCommand
    : public TCommand<CChooseVictoryConditionsCommand, TOKEN_choose_victory_conditions, false>
{
public:
    CChooseVictoryConditionsCommand() = default;
    // Conditions: a name, then its date text, pair after pair.
    CChooseVictoryConditionsCommand(const CFaction* faction, std::vector<std::string> conditions);
    // The same from (name, date text) pairs.
    static std::unique_ptr<CChooseVictoryConditionsCommand>
    FromChoices(const CFaction* faction, const std::vector<std::pair<std::string, std::string>>& choices);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // For a real faction, from the host or from a player whose country
    // leads it (any member when the scenario names its own conditions).
    bool IsValid() const override;
    void Execute() override;

private:
    const CFaction* m_Faction = nullptr;
    std::vector<std::string> m_Conditions;
};

class CSetAlliedObjectiveCommand : public TCommand<CSetAlliedObjectiveCommand, TOKEN_set_allied_objective, false>
{
public:
    CSetAlliedObjectiveCommand() = default;
    CSetAlliedObjectiveCommand(const CCountryTag& country, const CCountryTag& requester, std::int32_t province,
                               bool active);

    // The base keys, then country and requester as indices, province and active.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Sent for the requester; two different countries and a province in play.
    bool IsValid() const override;
    void Execute() override;

    const CCountryTag& GetCountry() const { return m_Country; }
    const CCountryTag& GetRequester() const { return m_Requester; }
    std::int32_t GetProvince() const { return m_Province; }
    bool IsActive() const { return m_Active; }

private:
    CCountryTag m_Country;
    CCountryTag m_Requester;
    std::int32_t m_Province = -1;
    bool m_Active = false;
};
