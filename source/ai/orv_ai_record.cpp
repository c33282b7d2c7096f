#include "ai/orv_ai_record.h"

#include "ai/ai_agent.h"
#include "ai/orv_ai.h"
#include "gamestate/current_game_state.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <string>

void CAIMinisterState::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_index, m_Slot);
    writer.WriteBool(TOKEN_active, m_Active);
    writer.WriteInt(TOKEN_countdown, m_Countdown);
    writer.WriteBool(TOKEN_skip_first_tick, m_SkipFirstTick);
    writer.WriteInt(TOKEN_desperation, m_Desperation);
    writer.WriteInt(TOKEN_last_day_of_month, m_LastDayOfMonth);
}

bool CAIMinisterState::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_index: reader.ReadInt(m_Slot); return true;
    case TOKEN_active: reader.ReadBool(m_Active); return true;
    case TOKEN_countdown: reader.ReadInt(m_Countdown); return true;
    case TOKEN_skip_first_tick: reader.ReadBool(m_SkipFirstTick); return true;
    case TOKEN_desperation: reader.ReadInt(m_Desperation); return true;
    case TOKEN_last_day_of_month: reader.ReadInt(m_LastDayOfMonth); return true;
    default: return false;
    }
}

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
}

bool COrvAIRecord::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_tag:
    {
        std::string letters;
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
    case TOKEN_minister_state:
    {
        CAIMinisterState minister;
        reader.ReadBlock(minister);
        if (minister.m_Slot >= 0 && minister.m_Slot < COrvAI::MINISTER_COUNT)
            m_Ministers.push_back(minister);
        return true;
    }
    default: return false;
    }
}

void COrvAI::WriteRecord(COrvAIRecord& record) const
{
    record.m_Tag = m_Tag;
    record.m_FirstFullTickDone = m_FirstFullTickDone;
    record.m_HeadquartersAttachmentPending = m_HeadquartersAttachmentPending;
    record.m_StancesSet = m_StancesSet;
    record.m_AgentCounter = m_AgentCounter;
    record.m_RejectedAreaProvinces.clear();
    for (const CList<COwnerArea*>::CNode* node = m_RejectedAreas.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() != nullptr)
            record.m_RejectedAreaProvinces.push_back(node->GetValue()->GetFirstProvinceId());
    record.m_AlliedObjectives.clear();
    for (const CList<int>::CNode* node = m_AlliedObjectives.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            record.m_AlliedObjectives.push_back(node->GetValue());
    record.m_Ministers.clear();
    for (int slot = 0; slot < MINISTER_COUNT; ++slot)
        if (const CAIAgent* minister = m_Ministers[slot])
        {
            CAIMinisterState state;
            state.m_Slot = slot;
            minister->SaveMinisterState(state);
            record.m_Ministers.push_back(state);
        }
}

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
        if (area != nullptr && area->IsValid() && !m_RejectedAreas.Contains(area))
            m_RejectedAreas.AddTail(area);
    }
    m_AlliedObjectives.RemoveAll();
    for (const int id : record.m_AlliedObjectives)
        m_AlliedObjectives.AddTail(id);
    // Only the ministers this machine makes take a state up: the local
    // player's automation decides which exist, as it did for the saving game.
    for (const CAIMinisterState& state : record.m_Ministers)
        if (CAIAgent* minister = m_Ministers[state.m_Slot])
            minister->RestoreMinisterState(state);
    m_Restored = true;
}
