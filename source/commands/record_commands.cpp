// The flag, variable, template, victory condition and allied objective
// commands.

#include "commands/record_commands.h"

#include "commands/command_members.h"
#include "commands/rebel_commands.h"
#include "country/country.h"
#include "country/value_lists.h"
#include "gamestate/country_history.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "institutions/victory_conditions.h"
#include "map/map_point.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/scenario.h"

namespace
{
// Shared by the flag and variable commands. The length is counted in bytes, so a name of 255 bytes
// passes, while one of 256 or an empty one fails.
bool IsRecordName(const std::string& name)
{
    return !name.empty() && name.size() <= MAX_RECORD_NAME_LENGTH;
}

// The country of the tag while the sender acts for it.
CCountry* RecordCommandCountry(const CCommand& command, const CCountryTag& tag)
{
    // Evaluated left to right: an invalid tag gives null before SenderControls or GetCountry sees
    // it.
    return tag.IsValid() && SenderControls(command, tag) ? tag.GetCountry() : nullptr;
}

// Valid indices run from 0 to size - 1: with three saved templates, 2 is found, while 3 and -1
// give null. The size is cast to int so that a negative index is compared as a signed number. The
// country keeps ownership of the result, which is writable although the country is passed as
// const.
CDivisionTemplate* RecordCommandSavedTemplate(const CCountry& country, int index)
{
    const auto& templates = country.GetSavedTemplates();
    return index >= 0 && index < static_cast<int>(templates.size()) ? templates[static_cast<std::size_t>(index)].get()
                                                                      : nullptr;
}

// The tag of the country index; the null tag for an index that names none.
// The command names countries by index alone, so a look-up without the
// game's countries still gives the index its tag.
CCountryTag RecordCommandTagOf(int index)
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    if (const CCountry* country = state != nullptr && index > 0 ? state->GetCountry(index) : nullptr)
        return country->GetTag();
    const CCountryLookup* lookup = CCountryTag::GetCountryLookup();
    // This path gives the tag the letters of the null tag and the asked index, so only the index
    // identifies the country. An index of 0 or below is refused here as well as above.
    if (lookup != nullptr && index > 0 && lookup->GetCountryByIndex(index) != nullptr)
        return CCountryTag(CCountryTag().GetLetters(), index);
    return CCountryTag();
}
} // namespace

CSetFlagCommand::CSetFlagCommand(const CCountryTag& country, std::string name, bool set)
    : m_Country(country), m_Name(std::move(name)), m_Set(set)
{
}

void CSetFlagCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    writer.WriteStringMember(TOKEN_flagType, m_Name);
    writer.WriteBool(TOKEN_value, m_Set);
}

bool CSetFlagCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_flagType: reader.ReadString(m_Name); return true;
    case TOKEN_value: reader.ReadBool(m_Set); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CSetFlagCommand::IsValid() const
{
    return IsRecordName(m_Name) && RecordCommandCountry(*this, m_Country) != nullptr;
}

// The flag is not touched directly: the change becomes a history entry, of the adding or the
// removing kind according to m_Set. A tag without a country leaves the history as it was.
void CSetFlagCommand::Execute()
{
    CCountry* country = m_Country.GetCountry();
    if (country == nullptr)
        return;
    std::unique_ptr<CHistoryEntry> entry;
    if (m_Set)
        entry = std::make_unique<CAddCountryFlagChange>(*country, m_Name);
    else
        entry = std::make_unique<CRemoveCountryFlagChange>(*country, m_Name);
    // The date must be set before the next line, because std::move hands the entry to the history
    // and leaves this pointer empty.
    entry->SetDate(CCurrentGameState::Get().GetDate());
    country->GetHistory().AddEntry(std::move(entry));
}

CSetVariableCommand::CSetVariableCommand(const CCountryTag& country, std::string name, CFixedPoint value)
    : m_Country(country), m_Name(std::move(name)), m_Value(value)
{
}

void CSetVariableCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    writer.WriteStringMember(TOKEN_flagType, m_Name);
    writer.WriteFixedPoint(m_Value, TOKEN_value);
}

bool CSetVariableCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_flagType: reader.ReadString(m_Name); return true;
    case TOKEN_value: reader.ReadFixedPoint(m_Value); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CSetVariableCommand::IsValid() const
{
    return IsRecordName(m_Name) && RecordCommandCountry(*this, m_Country) != nullptr;
}

void CSetVariableCommand::Execute()
{
    // Unlike a flag, a variable is written straight to the country, with no dated history entry.
    if (CCountry* country = m_Country.GetCountry())
        country->GetVariables().SetVariable(m_Name, m_Value);
}

CChangeTemplateCommand::CChangeTemplateCommand(const CCountryTag& country, std::int32_t index,
                                               const CDivisionTemplate& divisionTemplate)
    : m_Country(country), m_Index(index), m_Template(divisionTemplate)
{
}

void CChangeTemplateCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    writer.WriteInt(TOKEN_index, m_Index);
    // The template writes its own value, so its key has to be written just before it. ReadMember
    // takes the value back as a block under the same key.
    writer.WriteMemberName(TOKEN_which);
    m_Template.Write(writer);
}

bool CChangeTemplateCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_index: m_Index = ReadDecimalMember(reader); return true;
    case TOKEN_which: reader.ReadBlock(m_Template); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CChangeTemplateCommand::IsValid() const
{
    const CCountry* country = RecordCommandCountry(*this, m_Country);
    return country != nullptr && RecordCommandSavedTemplate(*country, m_Index) != nullptr;
}

// The command carries a position in the saved list, not a pointer, so the template is looked up
// again here. If the country is gone or the index no longer fits, nothing is changed.
void CChangeTemplateCommand::Execute()
{
    const CCountry* country = m_Country.GetCountry();
    if (CDivisionTemplate* target = country != nullptr ? RecordCommandSavedTemplate(*country, m_Index) : nullptr)
        *target = m_Template;
}

CChooseVictoryConditionsCommand::CChooseVictoryConditionsCommand(const CFaction* faction,
                                                                 std::vector<std::string> conditions)
    : m_Faction(faction), m_Conditions(std::move(conditions))
{
}

// Flattens the pairs into the single list that the command stores and writes. The choices (a, d1)
// and (b, d2) become a, d1, b, d2, and Execute pairs them up again by position, so the name must
// come before its date.
std::unique_ptr<CChooseVictoryConditionsCommand> CChooseVictoryConditionsCommand::FromChoices(
    const CFaction* faction, const std::vector<std::pair<std::string, std::string>>& choices)
{
    std::vector<std::string> texts;
    for (const auto& [name, date] : choices)
    {
        texts.push_back(name);
        texts.push_back(date);
    }
    return std::make_unique<CChooseVictoryConditionsCommand>(faction, std::move(texts));
}

void CChooseVictoryConditionsCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteStringList(TOKEN_victory_conditions, m_Conditions, writer);
    // The faction key is left out when there is no valid faction. A command read into a fresh
    // object without that key keeps the null default, which IsValid refuses.
    if (m_Faction != nullptr && m_Faction->IsValid())
        writer.WriteStringMember(TOKEN_faction, m_Faction->GetTag());
}

bool CChooseVictoryConditionsCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_victory_conditions:
        // Cleared first so that the list read replaces the earlier one; appending to old texts
        // could also shift the pairing of names and dates.
        m_Conditions.clear();
        ReadTokenList(reader, [this](int, std::string_view text) { m_Conditions.emplace_back(text); });
        return true;
    // Only the address of the database's faction is kept; the command does not own it. The look-up
    // returns a reference, so whether the name stood for a real faction is left to
    // m_Faction->IsValid().
    case TOKEN_faction: m_Faction = &CIdeologyDataBase::GetInstance().GetFaction(reader.ReadString()); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

// The host chooses for any faction; a player for the faction of its country
// when the country leads it, or as any member when the scenario names its
// own conditions.
bool CChooseVictoryConditionsCommand::IsValid() const
{
    if (m_Faction == nullptr || !m_Faction->IsValid())
        return false;
    if (IsSentByHost())
        return true;
    const CCurrentGameState& state = CCurrentGameState::Get();
    for (const CHumanPlayer& player : state.GetHumanPlayers())
    {
        // Null players and other senders are passed over. The first player with the sender's id
        // settles the answer inside the loop, and a sender who matches no player ends at the final
        // false.
        if (player.IsNull() || player.GetId() != GetSender())
            continue;
        const CCountryTag& tag = player.GetCountry();
        // Index 0 is tested first because the country is dereferenced right after it. The factions
        // are compared by address, so m_Faction has to point to the same object that the country
        // refers to.
        if (tag.GetIndex() == 0 || &tag.GetCountry()->GetFaction() != m_Faction)
            return false;
        const CScenario* scenario = state.GetScenario();
        return m_Faction->GetFactionLeader() == tag ||
               (scenario != nullptr && !scenario->GetVictoryConditions().empty());
    }
    return false;
}

void CChooseVictoryConditionsCommand::Execute()
{
    if (m_Faction == nullptr)
        return;
    CVictoryConditionManager::CChoices choices;
    // Steps through the list two texts at a time. Five texts give the pairs (0, 1) and (2, 3), and
    // the fifth is dropped. Writing i + 1 < size rather than i < size - 1 keeps an empty list from
    // wrapping the unsigned size; it gives no choices, and SetChosen is still called with them.
    for (std::size_t i = 0; i + 1 < m_Conditions.size(); i += 2)
        choices.emplace_back(m_Conditions[i], m_Conditions[i + 1]);
    CCurrentGameState::Get().GetVictoryConditions().SetChosen(*m_Faction, choices);
}

CSetAlliedObjectiveCommand::CSetAlliedObjectiveCommand(const CCountryTag& country, const CCountryTag& requester,
                                                       std::int32_t province, bool active)
    : m_Country(country), m_Requester(requester), m_Province(province), m_Active(active)
{
}

void CSetAlliedObjectiveCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteInt(TOKEN_country, m_Country.GetIndex());
    writer.WriteInt(TOKEN_requester, m_Requester.GetIndex());
    writer.WriteInt(TOKEN_province, m_Province);
    writer.WriteBool(TOKEN_active, m_Active);
}

bool CSetAlliedObjectiveCommand::ReadMember(CReader& reader, int token)
{
    // Both countries travel as plain indices, so each number is read here first and then turned
    // into a tag. An index that names no country becomes the null tag.
    int value = 0;
    switch (token)
    {
    case TOKEN_country:
        reader.ReadInt(value);
        m_Country = RecordCommandTagOf(value);
        return true;
    case TOKEN_requester:
        reader.ReadInt(value);
        m_Requester = RecordCommandTagOf(value);
        return true;
    case TOKEN_province: reader.ReadInt(m_Province); return true;
    case TOKEN_active: reader.ReadBool(m_Active); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CSetAlliedObjectiveCommand::IsValid() const
{
    // Control is checked for the requester, while the other country need only exist. A command
    // whose province was never set still holds -1, which FindCommandProvince turns into null.
    return m_Country.IsValid() && m_Country.GetCountry() != nullptr && m_Country != m_Requester &&
           RecordCommandCountry(*this, m_Requester) != nullptr && FindCommandProvince(m_Province) != nullptr;
}

void CSetAlliedObjectiveCommand::Execute()
{
    // Adding and removing pass the same three numbers in the same order: province, requester,
    // country. Keep both calls alike, as swapped integers would still compile.
    CGameState& state = CCurrentGameState::Get();
    if (m_Active)
        state.AddAlliedObjective(m_Province, m_Requester.GetIndex(), m_Country.GetIndex());
    else
        state.RemoveAlliedObjective(m_Province, m_Requester.GetIndex(), m_Country.GetIndex());
}
