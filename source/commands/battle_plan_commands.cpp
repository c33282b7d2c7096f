// The battle plan commands.

#include "commands/battle_plan_commands.h"

#include "commands/command_members.h"
#include "gamestate/battle_plan.h"
#include "gamestate/battle_plan_store.h"
#include "gamestate/current_game_state.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"

namespace
{
// A slot that cannot be read is none, never the first.
void ReadPlanSlot(CReader& reader, int& slot)
{
    // The value is read into a local first, so a failed read sets the slot to -1 and leaves
    // nothing of the earlier slot.
    int value = 0;
    slot = reader.ReadInt(value) ? value : -1;
}

bool IsPlanCountry(const CCountryTag& country) { return country.IsValid() && !country.IsRebel(); }
} // namespace

CBattlePlanSendCommand::CBattlePlanSendCommand() = default;

CBattlePlanSendCommand::CBattlePlanSendCommand(const CBattlePlan& plan, int slot)
    : m_Plan(CBattlePlan::CopyOf(plan)), m_Slot(slot)
{
}

// A unique_ptr cannot be copied, so the copy gets a plan of its own; a command without a plan
// copies to one without.
CBattlePlanSendCommand::CBattlePlanSendCommand(const CBattlePlanSendCommand& other)
    : TCommand(other), m_Plan(other.m_Plan ? CBattlePlan::CopyOf(*other.m_Plan) : nullptr), m_Slot(other.m_Slot)
{
}

// The header only declares CBattlePlan, and the unique_ptr needs the full type to delete it, so
// the destructor is defined here.
CBattlePlanSendCommand::~CBattlePlanSendCommand() = default;

void CBattlePlanSendCommand::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_index, m_Slot);
    // Without a plan the block is left out, and the command that reads this back has none either,
    // which IsValid refuses.
    if (m_Plan)
    {
        CBattlePlanBlock block(*m_Plan);
        writer.WriteObjectMember(TOKEN_battle_plan, block);
    }
    CCommand::WriteMembers(writer);
}

bool CBattlePlanSendCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_index: ReadPlanSlot(reader, m_Slot); return true;
    case TOKEN_battle_plan:
    {
        // The block fills a fresh plan, which replaces the member only after it was read whole; a
        // half-read plan never reaches m_Plan.
        auto plan = std::make_unique<CBattlePlan>();
        CBattlePlanBlock block(*plan);
        if (block.ReadFrom(reader))
            m_Plan = std::move(plan);
        else
        {
            // A plan from an earlier block goes too, so IsValid refuses the command. The key still
            // counts as handled, hence the true below.
            m_Plan.reset();
            reader.ReportMalformed();
        }
        return true;
    }
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CBattlePlanSendCommand::IsValid() const
{
    // The null test must stay first, since the later tests dereference the plan. The country comes
    // from the plan itself, as the command has no country key.
    return m_Plan != nullptr && CBattlePlanStore::IsSlot(m_Slot) && IsPlanCountry(m_Plan->GetCountry()) &&
           SenderControls(*this, m_Plan->GetCountry()) && m_Plan->HasWritableRecords();
}

void CBattlePlanSendCommand::Execute()
{
    if (!m_Plan)
        return;
    CCurrentGameState::Get().GetBattlePlans().Put(*m_Plan, m_Slot);
}

CBattlePlanDeleteCommand::CBattlePlanDeleteCommand(const CCountryTag& country, int slot)
    : m_Country(country), m_Slot(slot)
{
}

void CBattlePlanDeleteCommand::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_index, m_Slot);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    CCommand::WriteMembers(writer);
}

bool CBattlePlanDeleteCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_index: ReadPlanSlot(reader, m_Slot); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CBattlePlanDeleteCommand::IsValid() const
{
    // The slot must belong to the list, but whether it holds a plan is not asked here.
    return CBattlePlanStore::IsSlot(m_Slot) && IsPlanCountry(m_Country) && SenderControls(*this, m_Country);
}

void CBattlePlanDeleteCommand::Execute()
{
    CCurrentGameState::Get().GetBattlePlans().Remove(m_Country.GetIndex(), m_Slot);
}
