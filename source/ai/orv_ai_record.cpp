/*
 * Moves one country's computer opponent between its running form and a plain record, and that
 * record to and from saved text. On saving, WriteRecord fills the record and WriteMembers puts it
 * out as token and value pairs. On loading, ReadMember takes up one token at a time, then Restore
 * pushes the finished record into an AI whose ministers already exist. The record holds no
 * pointers: owner areas become province numbers, sub-unit types become indices and scores become
 * raw bits. Restore therefore looks each of these up again and drops what this game doesn't know.
 */
#include "ai/orv_ai_record.h"

#include "ai/ai_agent.h"
#include "ai/orv_ai.h"
#include "ai/subunit_construction_entry.h"
#include "gamestate/current_game_state.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"

#include <bit>
#include <string>

namespace
{
// The enemy bases, scored areas and production requests are written as one
// flat list of numbers each, a fixed count of numbers per entry.
void WriteEnemyBases(CWriter& writer, const std::vector<SAIEnemyBaseRecord>& bases)
{
    std::vector<int> values;
    // The bits pass through int because the list holds ints, and the cast back in ReadEnemyBases
    // restores them exactly. A score of -1.0f has the bits 0xBF800000, is written as -1082130432
    // and comes back as the same bits.
    for (const SAIEnemyBaseRecord& base : bases)
        values.insert(values.end(), {base.m_Province, static_cast<int>(base.m_ScoreBits)});
    WriteIntVector(writer, TOKEN_enemy_bases, values);
}

// Entries are appended and the list isn't cleared first, so the record must start out empty, and a
// second member with the same token would add to the first.
void ReadEnemyBases(CReader& reader, std::vector<SAIEnemyBaseRecord>& bases)
{
    std::vector<int> values;
    ReadIntVector(reader, values);
    // Testing i + 1 against the size drops an incomplete last entry. With five values, pairs are
    // taken at 0 and 2 and the lone value at 4 is ignored. It also holds for an empty list, where
    // size() - 1 would wrap round to a huge number.
    for (std::size_t i = 0; i + 1 < values.size(); i += 2)
        bases.push_back({values[i], static_cast<std::uint32_t>(values[i + 1])});
}

void WriteScoredAreas(CWriter& writer, const std::vector<SAIScoredAreaRecord>& areas)
{
    std::vector<int> values;
    // The order province, score, distance is the file format: ReadScoredAreas tells the numbers
    // apart by position alone, so both must change together.
    for (const SAIScoredAreaRecord& area : areas)
        values.insert(values.end(), {area.m_Province, area.m_Score, area.m_Distance});
    WriteIntVector(writer, TOKEN_scored_areas, values);
}

void ReadScoredAreas(CReader& reader, std::vector<SAIScoredAreaRecord>& areas)
{
    std::vector<int> values;
    ReadIntVector(reader, values);
    // Seven values give entries at 0 and 3, and the seventh is dropped as the start of an
    // incomplete entry.
    for (std::size_t i = 0; i + 2 < values.size(); i += 3)
        areas.push_back({values[i], values[i + 1], values[i + 2]});
}

void WriteSubUnitRequests(CWriter& writer, const std::vector<SAISubUnitRequestRecord>& requests)
{
    std::vector<int> values;
    // ReadSubUnitRequests takes these three numbers back by position, so their order here must
    // match the order of the members in SAISubUnitRequestRecord.
    for (const SAISubUnitRequestRecord& request : requests)
        values.insert(values.end(), {request.m_Type, request.m_Priority, request.m_Sequence});
    WriteIntVector(writer, TOKEN_requested_subunits, values);
}

void ReadSubUnitRequests(CReader& reader, std::vector<SAISubUnitRequestRecord>& requests)
{
    std::vector<int> values;
    ReadIntVector(reader, values);
    for (std::size_t i = 0; i + 2 < values.size(); i += 3)
        requests.push_back({values[i], values[i + 1], values[i + 2]});
}

// A count's position is its only key: no type is stored beside it, and TakeCounts puts each number
// back at the same position.
std::vector<int> CopyCounts(const CArray<int>& counts)
{
    return std::vector<int>(counts.begin(), counts.end());
}

// Counts of another set of sub-unit types than this game's are left alone.
void TakeCounts(const std::vector<int>& saved, CArray<int>& counts)
{
    // Length is the whole test, and it also keeps the loop within both arrays. Three saved counts
    // against four live ones change nothing, and neither does the empty list left by a save
    // without this member.
    if (saved.size() != counts.size())
        return;
    for (std::size_t i = 0; i < saved.size(); ++i)
        counts[i] = saved[i];
}
} // namespace

// The plain values are written every time, the three lists only when they hold something. A list
// left out stays at its empty default on loading, so a minister of another kind adds no empty
// members to the save.
void CAIMinisterState::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_index, m_Slot);
    writer.WriteBool(TOKEN_active, m_Active);
    writer.WriteInt(TOKEN_countdown, m_Countdown);
    writer.WriteBool(TOKEN_skip_first_tick, m_SkipFirstTick);
    writer.WriteInt(TOKEN_desperation, m_Desperation);
    writer.WriteInt(TOKEN_last_day_of_month, m_LastDayOfMonth);
    if (!m_TechnologyWeightBits.empty())
        WriteIntVector(writer, TOKEN_technology_weights, m_TechnologyWeightBits);
    if (!m_FolderWeightBits.empty())
        WriteIntVector(writer, TOKEN_folder_weights, m_FolderWeightBits);
    if (!m_PendingStops.empty())
        WriteIntVector(writer, TOKEN_pending_stops, m_PendingStops);
}

// Returns true once the token has been handled and false for a token this type doesn't know, which
// leaves the caller to deal with its value.
bool CAIMinisterState::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    // The slot is taken as it stands; COrvAIRecord::ReadMember checks its range once the whole
    // block has been read.
    case TOKEN_index: reader.ReadInt(m_Slot); return true;
    case TOKEN_active: reader.ReadBool(m_Active); return true;
    case TOKEN_countdown: reader.ReadInt(m_Countdown); return true;
    case TOKEN_skip_first_tick: reader.ReadBool(m_SkipFirstTick); return true;
    case TOKEN_desperation: reader.ReadInt(m_Desperation); return true;
    case TOKEN_last_day_of_month: reader.ReadInt(m_LastDayOfMonth); return true;
    case TOKEN_technology_weights: ReadIntVector(reader, m_TechnologyWeightBits); return true;
    case TOKEN_folder_weights: ReadIntVector(reader, m_FolderWeightBits); return true;
    case TOKEN_pending_stops: ReadIntVector(reader, m_PendingStops); return true;
    default: return false;
    }
}

// Number lists go out even when empty, unlike those of a minister. Ministers and agents are
// written as one object member for each element under a repeated token, and ReadMember appends
// them as they come, so their order survives.
void COrvAIRecord::WriteMembers(CWriter& writer) const
{
    writer.WriteStringMember(TOKEN_tag, m_Tag.GetLetters());
    writer.WriteBool(TOKEN_first_full_tick, m_FirstFullTickDone);
    writer.WriteBool(TOKEN_headquarters_pending, m_HeadquartersAttachmentPending);
    writer.WriteBool(TOKEN_stances_set, m_StancesSet);
    writer.WriteUnsigned(TOKEN_counter, m_AgentCounter);
    WriteIntVector(writer, TOKEN_rejected_areas, m_RejectedAreaProvinces);
    WriteIntVector(writer, TOKEN_allied_objectives, m_AlliedObjectives);
    for (const CAIMinisterState& minister : m_Ministers)
        writer.WriteObjectMember(TOKEN_minister_state, minister);
    WriteEnemyBases(writer, m_EnemyBases);
    WriteScoredAreas(writer, m_ScoredAreas);
    WriteIntVector(writer, TOKEN_deployed_counts, m_DeployedCounts);
    WriteIntVector(writer, TOKEN_production_counts, m_ProductionCounts);
    WriteIntVector(writer, TOKEN_theatre_need_counts, m_TheatreNeedCounts);
    writer.WriteBool(TOKEN_prod_queue_filled, m_ProdQueueFilled);
    WriteSubUnitRequests(writer, m_RequestedSubUnits);
    writer.WriteBool(TOKEN_ai, m_InControl);
    for (const CAIAgentState& agent : m_MilitaryAgents)
        writer.WriteObjectMember(TOKEN_military_agent, agent);
    for (const CAIAgentState& agent : m_InvasionAgents)
        writer.WriteObjectMember(TOKEN_invasion_agent, agent);
    WriteIntVector(writer, TOKEN_unit_marks, m_UnitMarks);
    WriteIntVector(writer, TOKEN_subscriptions, m_Subscriptions);
}

bool COrvAIRecord::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_tag:
    {
        std::string letters;
        // If no text can be read, the tag keeps its default value, yet the token still counts as
        // handled.
        if (reader.ReadString(letters))
            m_Tag = CCountryTag::FromText(letters);
        return true;
    }
    case TOKEN_first_full_tick: reader.ReadBool(m_FirstFullTickDone); return true;
    case TOKEN_headquarters_pending: reader.ReadBool(m_HeadquartersAttachmentPending); return true;
    case TOKEN_stances_set: reader.ReadBool(m_StancesSet); return true;
    case TOKEN_counter: reader.ReadUnsigned(m_AgentCounter); return true;
    case TOKEN_rejected_areas: ReadIntVector(reader, m_RejectedAreaProvinces); return true;
    case TOKEN_allied_objectives: ReadIntVector(reader, m_AlliedObjectives); return true;
    case TOKEN_enemy_bases: ReadEnemyBases(reader, m_EnemyBases); return true;
    case TOKEN_scored_areas: ReadScoredAreas(reader, m_ScoredAreas); return true;
    case TOKEN_deployed_counts: ReadIntVector(reader, m_DeployedCounts); return true;
    case TOKEN_production_counts: ReadIntVector(reader, m_ProductionCounts); return true;
    case TOKEN_theatre_need_counts: ReadIntVector(reader, m_TheatreNeedCounts); return true;
    case TOKEN_prod_queue_filled: reader.ReadBool(m_ProdQueueFilled); return true;
    case TOKEN_requested_subunits: ReadSubUnitRequests(reader, m_RequestedSubUnits); return true;
    // Both kinds of agent are read alike, and the token only decides which list takes the result.
    case TOKEN_military_agent:
    case TOKEN_invasion_agent:
    {
        // Refusing a value that is no block keeps an agent with nothing but default values out of
        // the lists.
        if (!reader.IsValueBlock())
            return false;
        CAIAgentState agent;
        reader.ReadBlock(agent);
        (token == TOKEN_military_agent ? m_MilitaryAgents : m_InvasionAgents).push_back(std::move(agent));
        return true;
    }
    case TOKEN_ai: reader.ReadBool(m_InControl); return true;
    case TOKEN_unit_marks: ReadIntVector(reader, m_UnitMarks); return true;
    case TOKEN_subscriptions: ReadIntVector(reader, m_Subscriptions); return true;
    case TOKEN_minister_state:
    {
        CAIMinisterState minister;
        reader.ReadBlock(minister);
        // Restore indexes the minister array with this slot unchecked, so a state outside 0 to
        // MINISTER_COUNT - 1 must not get past this point. A block without an index keeps the
        // default of -1 and is dropped too.
        if (minister.m_Slot >= 0 && minister.m_Slot < COrvAI::MINISTER_COUNT)
            m_Ministers.push_back(minister);
        return true;
    }
    default: return false;
    }
}

// Copies the live state into the record without changing the AI. Each list filled here is cleared
// first, so a record used before doesn't keep its old entries.
void COrvAI::WriteRecord(COrvAIRecord& record) const
{
    record.m_Tag = m_Tag;
    record.m_FirstFullTickDone = m_FirstFullTickDone;
    record.m_HeadquartersAttachmentPending = m_HeadquartersAttachmentPending;
    record.m_StancesSet = m_StancesSet;
    record.m_AgentCounter = m_AgentCounter;
    record.m_RejectedAreaProvinces.clear();
    // Nodes marked as removed can still be met on the walk, so every walk over such a list has to
    // test for them. An area is saved as its first province number, since its address means
    // nothing in a later run.
    for (const CList<COwnerArea*>::CNode* node = m_RejectedAreas.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() != nullptr)
            record.m_RejectedAreaProvinces.push_back(node->GetValue()->GetFirstProvinceId());
    record.m_AlliedObjectives.clear();
    for (const CList<int>::CNode* node = m_AlliedObjectives.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            record.m_AlliedObjectives.push_back(node->GetValue());
    record.m_Ministers.clear();
    // Empty slots are skipped, so a state's place in the list says nothing about its minister and
    // the slot number has to go with it. With only slots 0 and 2 filled, two states are saved,
    // with m_Slot 0 and 2.
    for (int slot = 0; slot < MINISTER_COUNT; ++slot)
        if (const CAIAgent* minister = m_Ministers[slot])
        {
            CAIMinisterState state;
            state.m_Slot = slot;
            minister->SaveMinisterState(state);
            record.m_Ministers.push_back(state);
        }
    WriteDailyRecord(record);
    WriteAgents(record);
}

void COrvAI::WriteDailyRecord(COrvAIRecord& record) const
{
    record.m_EnemyBases.clear();
    // Copying the bits keeps the score exact, whereas converting the value to an integer would
    // turn 0.75 into 0.
    for (const SEnemyBase& base : m_EnemyBases)
        record.m_EnemyBases.push_back({base.m_Province, std::bit_cast<std::uint32_t>(base.m_Score)});
    record.m_ScoredAreas.clear();
    for (const CList<SScoredArea>::CNode* node = m_ScoredAreas.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue().m_Area != nullptr)
        {
            const SScoredArea& entry = node->GetValue();
            record.m_ScoredAreas.push_back({entry.m_Area->GetFirstProvinceId(), entry.m_Score, entry.m_Distance});
        }
    record.m_DeployedCounts = CopyCounts(m_DeployedCounts);
    record.m_ProductionCounts = CopyCounts(m_ProductionCounts);
    record.m_TheatreNeedCounts = CopyCounts(m_TheatreNeedCounts);
    record.m_ProdQueueFilled = m_ProdQueueFilled;
    record.m_RequestedSubUnits.clear();
    // A request is saved by the index of its sub-unit type, so an entry without a unit has nothing
    // to be saved by and is left out.
    for (const CList<CSubUnitConstructionEntry>::CNode* node = m_RequestedSubUnits.GetHead(); node != nullptr;
         node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue().GetUnit() != nullptr)
        {
            const CSubUnitConstructionEntry& entry = node->GetValue();
            record.m_RequestedSubUnits.push_back(
                {entry.GetUnit()->GetIndex(), entry.GetPriority(), entry.GetSequence()});
        }
}

void COrvAI::RestoreDailyRecord(const COrvAIRecord& record)
{
    m_EnemyBases.clear();
    // A base whose province this game doesn't have is dropped, while the others keep their saved
    // order.
    for (const SAIEnemyBaseRecord& base : record.m_EnemyBases)
        if (CCurrentGameState::Get().GetProvince(base.m_Province) != nullptr)
            m_EnemyBases.push_back({base.m_Province, std::bit_cast<float>(base.m_ScoreBits)});
    m_ScoredAreas.RemoveAll();
    for (const SAIScoredAreaRecord& entry : record.m_ScoredAreas)
    {
        CProvince* province = CCurrentGameState::Get().GetProvince(entry.m_Province);
        COwnerArea* area = province != nullptr ? &province->GetOwnerArea() : nullptr;
        // The saved province number leads back to whichever area holds that province now. The
        // entry is lost if the province is gone or its area is no longer valid.
        if (area != nullptr && area->IsValid())
        {
            // The area is told of its holder before its pointer goes into the list, just as
            // Restore does for the rejected areas.
            area->NoteHeldBy(m_Index);
            m_ScoredAreas.AddTail({area, entry.m_Score, entry.m_Distance});
        }
    }
    TakeCounts(record.m_DeployedCounts, m_DeployedCounts);
    TakeCounts(record.m_ProductionCounts, m_ProductionCounts);
    TakeCounts(record.m_TheatreNeedCounts, m_TheatreNeedCounts);
    m_ProdQueueFilled = record.m_ProdQueueFilled;
    m_RequestedSubUnits.RemoveAll();
    const CSubUnitDataBase* types = CSubUnitDataBase::Peek();
    // The index is checked before GetByIndex is called: with 40 types, 39 is the last one
    // accepted. Without a type database no request is taken up at all.
    for (const SAISubUnitRequestRecord& request : record.m_RequestedSubUnits)
        if (types != nullptr && request.m_Type >= 0 && request.m_Type < types->GetTypeCount())
            m_RequestedSubUnits.AddTail(
                CSubUnitConstructionEntry(types->GetByIndex(request.m_Type), request.m_Priority, request.m_Sequence));
}

// The record's tag isn't compared with this country's, so the caller must pass the matching
// record. The ministers must have been made beforehand, as their states go only to slots already
// filled.
void COrvAI::Restore(const COrvAIRecord& record)
{
    m_FirstFullTickDone = record.m_FirstFullTickDone;
    m_HeadquartersAttachmentPending = record.m_HeadquartersAttachmentPending;
    m_StancesSet = record.m_StancesSet;
    m_AgentCounter = record.m_AgentCounter;
    m_RejectedAreas.RemoveAll();
    for (const int id : record.m_RejectedAreaProvinces)
    {
        CProvince* province = CCurrentGameState::Get().GetProvince(id);
        COwnerArea* area = province != nullptr ? &province->GetOwnerArea() : nullptr;
        // Two saved provinces may by now belong to one area, and the Contains test then lists that
        // area once.
        if (area != nullptr && area->IsValid() && !m_RejectedAreas.Contains(area))
        {
            area->NoteHeldBy(m_Index);
            m_RejectedAreas.AddTail(area);
        }
    }
    m_AlliedObjectives.RemoveAll();
    for (const int id : record.m_AlliedObjectives)
        m_AlliedObjectives.AddTail(id);
    // Only the ministers this machine makes take a state up: the local
    // player's automation decides which exist, as it did for the saving game.
    for (const CAIMinisterState& state : record.m_Ministers)
        if (CAIAgent* minister = m_Ministers[state.m_Slot])
            minister->RestoreMinisterState(state);
    RestoreDailyRecord(record);
    RestoreAgents(record);
    // Set last, when every part of the record has been taken up.
    m_Restored = true;
}
