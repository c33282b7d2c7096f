// The command that carries a taken decision to every machine.

#include "commands/execute_decision_command.h"

#include "commands/command_members.h"
#include "commands/script_message_values.h"
#include "country/country.h"
#include "gamestate/country_history.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "script/decision.h"
#include "script/event_text.h"

namespace
{
// 32-bit FNV-1a of the name.
std::int32_t HashDecisionName(const std::string& name)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : name)
    {
        // The cast keeps bytes above 127 the same on every machine: where char is signed, 0xE9
        // would widen to 0xFFFFFFE9 and flip the upper 24 bits of the hash as well.
        hash ^= static_cast<unsigned char>(c);
        // Unsigned arithmetic wraps modulo 2^32, so a long name overflows in a defined way.
        hash *= 16777619u;
    }
    // The bits are kept, so a hash with its top bit set comes out negative: 0xFFFFFFFF becomes -1.
    return static_cast<std::int32_t>(hash);
}

CProvince* FindDecisionProvince(int id)
{
    const std::vector<CProvince*>& provinces = CCurrentGameState::Get().GetProvinces();
    // The sign is tested before the cast to size_t. With three entries in the list, ids 1 and 2
    // give a province, while 0, 3 and negative ids give null.
    return id > 0 && id < static_cast<int>(provinces.size()) ? provinces[static_cast<std::size_t>(id)] : nullptr;
}
} // namespace

CExecuteDecisionCommand::CExecuteDecisionCommand(std::string decision, const CEventScope& scope)
    : m_Decision(std::move(decision)), m_Scope(scope)
{
    m_Scope.MakeRoot();
}

int CExecuteDecisionCommand::GetControllingCountry() const
{
    return m_Scope.GetRootCountry().GetIndex();
}

CExecuteDecisionCommand::CExecuteDecisionCommand(const CExecuteDecisionCommand& other)
    : TCommand(other), m_Decision(other.m_Decision), m_Scope(other.m_Scope)
{
    // Written out because a memberwise copy would leave out this step: the copied scope is made a
    // root of its own, as in the constructor above.
    m_Scope.MakeRoot();
}

void CExecuteDecisionCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_decision, m_Decision);
    writer.WriteObjectMember(TOKEN_scope, m_Scope);
}

// Members are accepted in any order, and tokens not known here go to the base class. The scope is
// not made a root here: IsValid does that on its copy, Execute on the member.
bool CExecuteDecisionCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_scope: reader.ReadBlock(m_Scope); return true;
    case TOKEN_decision: reader.ReadString(m_Decision); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

// IsValid and Execute both seed through this function, so within one game hour the test and the
// effect start from the same random state. The name's hash keeps two decisions of one country in
// the same hour from sharing their inputs.
std::int32_t CExecuteDecisionCommand::GetSharedSeed(const std::string& decision, const CCountryTag& country)
{
    return CGameState::MixAISeed(GetRandomSeed(), country.GetIndex(), CCurrentGameState::Get().GetDate().GetHours(),
                                 HashDecisionName(decision));
}

bool CExecuteDecisionCommand::IsValid() const
{
    const CDecisionDataBase* database = &CDecisionDataBase::GetInstance();
    const CDecision* decision = database->FindDecision(m_Decision);
    if (decision == nullptr)
        return false;
    const CCountryTag country = m_Scope.GetRootCountry();
    if (country.GetIndex() <= 0 || !SenderControls(*this, country))
        return false;
    // The test draws from a copy: the command's own scope stays as read.
    CEventScope scope(m_Scope);
    scope.MakeRoot();
    *scope.GetRandomState() = static_cast<std::uint32_t>(GetSharedSeed(m_Decision, m_Scope.GetCountry()));
    // The allow conditions are evaluated only once the potential ones hold.
    return decision->IsPotential(scope) && decision->IsAllowed(scope);
}

// Only the decision's existence is tested again here; the sender's control and the decision's
// conditions are left to IsValid.
void CExecuteDecisionCommand::Execute()
{
    const CDecision* decision = CDecisionDataBase::GetInstance().FindDecision(m_Decision);
    if (decision == nullptr)
        return;
    m_Scope.MakeRoot();
    // The message comes first, so its texts describe the game before the effect. It also comes
    // before the seeding: whether texts are made depends on the local player, and the seed written
    // afterwards gives the effect the same start on each machine.
    ShowMessage(*decision);
    *m_Scope.GetRandomState() = static_cast<std::uint32_t>(GetSharedSeed(m_Decision, m_Scope.GetCountry()));
    decision->Execute(m_Scope);

    CGameState& state = CCurrentGameState::Get();
    // Looked up after the effect has run. Without a country the effect stands, but no refresh or
    // history entry follows.
    CCountry* country = state.GetCountry(m_Scope.GetCountry().GetIndex());
    if (country == nullptr)
        return;
    country->UpdateRelationsAndLists();
    country->DailyPactAndStrategyCheck();
    // A scope without a valid province skips this step. The province's static modifiers are
    // renewed before the country's modifiers are.
    if (CProvince* province = FindDecisionProvince(m_Scope.GetProvince()))
        province->UpdateStaticModifiers();
    country->UpdateModifiers();
    auto entry = std::make_unique<CCountryDecisionChange>(*country, m_Decision);
    // The date is set before the move below, which leaves this pointer empty.
    entry->SetDate(state.GetDate());
    country->GetHistory().AddEntry(std::move(entry));
}

// The local country is tested first, then the province, then the major flag. A major decision with
// a province therefore shows other countries the province message, and the flag counts only for
// foreign decisions without one.
const char* CExecuteDecisionCommand::GetMessageTypeName(const CDecision& decision, const CEventScope& scope,
                                                        int localCountry)
{
    const bool province = scope.GetProvince() != CEventScope::NO_PROVINCE;
    if (localCountry == scope.GetCountry().GetIndex())
        return province ? MESSAGE_PROVDECISIONUS : MESSAGE_DECISIONUS;
    if (province)
        return MESSAGE_PROVDECISIONOTHER;
    return decision.IsMajor() ? MESSAGE_MAJORDECISIONOTHER : MESSAGE_DECISIONOTHER;
}

CMessage::CTextValues CExecuteDecisionCommand::MakeTextValues(const CDecision& decision) const
{
    const CGameState& state = CCurrentGameState::Get();
    CMessage::CTextValues values;
    AddMinisterEntries(values, state);
    AddCountryEntry(values, m_Scope);
    const CCountryTag none;
    // The text keys are built from the decision's name: one named "trade_pact" uses
    // "trade_pact_title" and "trade_pact_desc".
    values.emplace_back("EVENT", FormatEventText(decision.GetName() + "_title", m_Scope, none));
    values.emplace_back("DESC", FormatEventText(decision.GetName() + "_desc", m_Scope, none));
    if (const CProvince* province = FindDecisionProvince(m_Scope.GetProvince()))
        values.emplace_back("PROVINCENAME", province->GetName());
    return values;
}

// This member hides the global template of the same name, so the call at the end needs its leading
// "::".
void CExecuteDecisionCommand::ShowMessage(const CDecision& decision)
{
    const CGameState& state = CCurrentGameState::Get();
    CMessageHandler& handler = CMessageHandler::GetInstance();
    // The type depends on the local player's country, so machines can show different messages for
    // one command. A null type does not end the function early: it is passed on with its texts
    // made.
    CMessageType* type =
        handler.GetMessageType(GetMessageTypeName(decision, m_Scope, state.GetLocalTag().GetIndex()));
    // The texts cost more than many decisions' effects: none is made for a
    // message no one would see.
    if (type != nullptr && !handler.WouldShow(*type))
        return;
    ::ShowMessage<CExecuteDecisionCommand>(handler, this, nullptr,
                                           CMessage(type, MakeTextValues(decision), nullptr, {}, {},
                                                    m_Scope.GetRootCountry(), CCountryTag()));
}
