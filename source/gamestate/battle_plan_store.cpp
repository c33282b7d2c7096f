// Every country's battle plans.

#include "gamestate/battle_plan_store.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "persistence/persistent.h"
#include "platform/log.h"

namespace
{
// GetPlans returns a reference, so a country index outside the lists needs an object that outlives
// the call.
const CBattlePlanStore::TSlots NO_BATTLE_PLANS;
} // namespace

CBattlePlanBlock::CBattlePlanBlock(CBattlePlan& plan) : m_Plan(plan) {}

void CBattlePlanBlock::Read(CReader& reader)
{
    m_Read = m_Plan.Read(reader);
    reader.Take();
}

// The plan's errors are its own: a plan that has any is dropped with them,
// and the input it stands in reads on as if it held none.
bool CBattlePlanBlock::ReadFrom(CReader& reader)
{
    // Stays false when the value is no block, because Read is then never called.
    m_Read = false;
    const CReader::SErrorMark mark = reader.MarkErrors();
    if (!reader.ReadBlock(*this))
        reader.SkipValue();
    // Errors decide, not m_Read alone: a plan that read to its end but left errors since the mark
    // is dropped too.
    if (!reader.HasErrorsSince(mark))
        return m_Read;
    std::string errors = reader.GetErrorTextSince(mark);
    while (!errors.empty() && errors.back() == '\n')
        errors.pop_back();
    LOG(LOG_CATEGORY_ERROR) << "Battle plan in " << reader.GetPath() << " near line " << reader.GetLine()
                            << " is dropped: " << errors << std::endl;
    // Comes after the log line, since the error text is fetched from the mark onwards and must be
    // copied out before those errors are taken back.
    reader.RewindErrors(mark);
    m_Read = false;
    return false;
}

void CBattlePlanBlock::WriteMembers(CWriter& writer) const { m_Plan.Write(writer, false); }

const CBattlePlanStore::TSlots& CBattlePlanStore::GetPlans(int countryIndex) const
{
    if (countryIndex < 0 || countryIndex >= static_cast<int>(m_Lists.size()))
        return NO_BATTLE_PLANS;
    return m_Lists[static_cast<std::size_t>(countryIndex)];
}

CBattlePlan* CBattlePlanStore::GetPlan(int countryIndex, int slot) const
{
    const TSlots& slots = GetPlans(countryIndex);
    return slot >= 0 && slot < static_cast<int>(slots.size()) ? slots[static_cast<std::size_t>(slot)].get()
                                                               : nullptr;
}

CBattlePlanStore::TSlots& CBattlePlanStore::SlotsOf(int countryIndex)
{
    // Growing may move the lists, so a TSlots reference obtained earlier must not be used
    // afterwards; the plans themselves stay where they are. The index must not be negative, which
    // Put ensures.
    if (countryIndex >= static_cast<int>(m_Lists.size()))
        m_Lists.resize(static_cast<std::size_t>(countryIndex) + 1);
    return m_Lists[static_cast<std::size_t>(countryIndex)];
}

void CBattlePlanStore::Put(const CBattlePlan& source, int slot)
{
    const int country = source.GetCountry().GetIndex();
    if (!IsSlot(slot) || country <= 0)
        return;
    TSlots& slots = SlotsOf(country);
    // Slot 5 in an empty list makes six entries, 0 to 4 holding null.
    if (slot >= static_cast<int>(slots.size()))
        slots.resize(static_cast<std::size_t>(slot) + 1);
    std::unique_ptr<CBattlePlan>& held = slots[static_cast<std::size_t>(slot)];
    if (!held)
    {
        held = std::make_unique<CBattlePlan>();
        // ReplaceWith takes shapes, title and shared flag but not the country, so a new plan gets
        // it here.
        held->SetCountry(source.GetCountry());
    }
    held->ReplaceWith(source);
    ++m_Revision;
}

void CBattlePlanStore::Remove(int countryIndex, int slot)
{
    // This also checks both indices, so the direct indexing below stays in range, and an empty
    // slot leaves the revision alone.
    if (GetPlan(countryIndex, slot) == nullptr)
        return;
    m_Lists[static_cast<std::size_t>(countryIndex)][static_cast<std::size_t>(slot)].reset();
    ++m_Revision;
}

void CBattlePlanStore::Clear()
{
    m_Lists.clear();
    ++m_Revision;
}

void CBattlePlanStore::Write(CWriter& writer) const
{
    for (const TSlots& slots : m_Lists)
        for (std::size_t slot = 0; slot < slots.size(); ++slot)
        {
            if (!slots[slot])
                continue;
            writer.WriteMemberName(TOKEN_battle_plan);
            writer.BeginBlock();
            slots[slot]->Write(writer, true);
            // Keeps gaps across a save: plans in slots 0 and 2 come back as 0 and 2, not 0 and 1.
            writer.WriteInt(TOKEN_index, static_cast<int>(slot));
            writer.EndBlock();
        }
}

void CBattlePlanStore::ReadBlock(CReader& reader)
{
    CBattlePlan plan;
    CBattlePlanBlock block(plan);
    const bool read = block.ReadFrom(reader);
    int slot = plan.GetReadSlot();
    const int country = plan.GetCountry().GetIndex();
    // Without an index, a country with three slots gets slot 3, empty slots counted. BAD_SLOT is
    // positive, so it passes by here and fails IsSlot below, as does 64 for a full list.
    if (slot < 0)
        slot = static_cast<int>(GetPlans(country).size());
    if (!read)
        return;
    if (country <= 0 || !IsSlot(slot))
    {
        LOG(LOG_CATEGORY_ERROR) << "A battle plan in " << reader.GetPath() << " near line " << reader.GetLine()
                                << " is dropped: " << (country <= 0 ? "no country of the game" : "no slot from 0 to 63")
                                << std::endl;
        return;
    }
    // A later block with the same country and slot replaces the earlier plan.
    Put(plan, slot);
}
