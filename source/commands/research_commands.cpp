// The research queue commands.

#include "commands/research_commands.h"

#include "commands/command_members.h"
#include "country/country.h"
#include "country/distribute_research.h"
#include "country/distribution_setting.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "institutions/technology.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <algorithm>

// Changes a country's research queue on a player's order and then shares out the research points
// again. The start, stop and priority commands take their country and technology from
// TResearchCommand, whose FindCountry and IsQueued provide the checks for their IsValid methods.
// Start requires that the technology is not yet queued; the other two require that it is. Each
// Execute changes the queue first and calls ResearchCommandReallocate afterwards, so that the
// points follow the new queue.
void ResearchCommandReallocate(CCountry& country)
{
    const std::vector<SResearchEntry>& queue = country.GetResearchQueue();
    // Entries marked as removed do not count, so a queue that is empty or holds only such entries
    // returns here and no points are allocated.
    if (std::none_of(queue.begin(), queue.end(), [](const SResearchEntry& entry) { return !entry.m_Removed; }))
        return;
    if (auto* research = dynamic_cast<CDistributeResearch*>(&country.GetLeadershipSlider(LEADERSHIP_SLIDER_RESEARCH)))
        research->AllocatePoints();
}

namespace
{
// The live entries in their new order: below -1 to the front, -1 one place
// forward, 1 one place back, above 1 to the end.
std::vector<const CTechnology*> ResearchCommandMovedQueue(const CCountry& country, const CTechnology& technology,
                                                          int direction)
{
    std::vector<const CTechnology*> order;
    for (const SResearchEntry& entry : country.GetResearchQueue())
        if (!entry.m_Removed && entry.m_Technology != nullptr)
            order.push_back(entry.m_Technology);
    // The search compares addresses, so the technology must be the same object that the queue
    // entry points to. If it is not found, the order comes back unchanged.
    const auto at = std::find(order.begin(), order.end(), &technology);
    if (at == order.end())
        return order;
    // With the order A, B, C, D, moving C by -2 rotates it to the front and gives C, A, B, D;
    // moving B by 2 gives A, C, D, B. The others keep their relative order. A step of one swaps
    // neighbours, and the bounds tests leave the first entry in place on -1 and the last on 1.
    if (direction < -1)
        std::rotate(order.begin(), at, at + 1);
    else if (direction > 1)
        std::rotate(at, at + 1, order.end());
    else if (direction == -1 && at != order.begin())
        std::iter_swap(at, at - 1);
    else if (direction == 1 && at + 1 != order.end())
        std::iter_swap(at, at + 1);
    return order;
}

// The queue emptied and filled again in the order.
void ResearchCommandRequeue(CCountry& country, const std::vector<const CTechnology*>& order)
{
    // All removals come before the first addition, so that the additions alone set the new order.
    // The list holds technology pointers of its own and does not refer to the queue while it
    // changes.
    for (const CTechnology* technology : order)
        country.RemoveFromResearchQueue(*technology);
    for (const CTechnology* technology : order)
        country.AddToResearchQueue(*technology);
}
} // namespace

template <class TDerived, int TOKEN>
void TResearchCommand<TDerived, TOKEN>::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    if (m_Technology == nullptr)
        return;
    // A technology with a positive token is written as that token, otherwise as its key text.
    // Without a technology the key is left out altogether.
    if (m_Technology->GetToken() > 0)
        writer.WriteTokenMember(TOKEN_technology, m_Technology->GetToken());
    else
        writer.WriteStringMember(TOKEN_technology, m_Technology->GetKey());
}

template <class TDerived, int TOKEN>
bool TResearchCommand<TDerived, TOKEN>::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_technology:
        // An unknown name leaves m_Technology as it was. The value is skipped in both cases, so
        // that reading goes on at the next member.
        if (const CTechnology* technology = GetTechnologies().GetTechnology(reader.GetValueText()))
            m_Technology = technology;
        reader.SkipValue();
        return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

template <class TDerived, int TOKEN>
CCountry* TResearchCommand<TDerived, TOKEN>::FindCountry() const
{
    if (m_Technology == nullptr || !m_Country.IsValid() || !SenderControls(*this, m_Country))
        return nullptr;
    return m_Country.GetCountry();
}

template <class TDerived, int TOKEN>
bool TResearchCommand<TDerived, TOKEN>::IsQueued() const
{
    const CCountry* country = m_Country.GetCountry();
    if (country == nullptr)
        return false;
    const std::vector<SResearchEntry>& queue = country->GetResearchQueue();
    // An entry marked as removed does not count as queued, so a technology that was stopped can be
    // started again.
    return std::any_of(queue.begin(), queue.end(), [this](const SResearchEntry& entry) {
        return !entry.m_Removed && entry.m_Technology == m_Technology;
    });
}

template class TResearchCommand<CStartResearchCommand, TOKEN_start_research>;
template class TResearchCommand<CStopResearchCommand, TOKEN_stop_research>;
template class TResearchCommand<CChangeTechPriorityCommand, TOKEN_change_tech_priority>;

bool CStartResearchCommand::IsValid() const
{
    return FindCountry() != nullptr && !IsQueued();
}

void CStartResearchCommand::Execute()
{
    CCountry* country = GetCountry().GetCountry();
    if (country == nullptr || GetTechnology() == nullptr)
        return;
    country->AddToResearchQueue(*GetTechnology());
    ResearchCommandReallocate(*country);
}

bool CStopResearchCommand::IsValid() const
{
    return FindCountry() != nullptr && IsQueued();
}

void CStopResearchCommand::Execute()
{
    CCountry* country = GetCountry().GetCountry();
    if (country == nullptr || GetTechnology() == nullptr)
        return;
    country->RemoveFromResearchQueue(*GetTechnology());
    ResearchCommandReallocate(*country);
}

void CChangeTechPriorityCommand::WriteMembers(CWriter& writer) const
{
    TResearchCommand::WriteMembers(writer);
    writer.WriteInt(TOKEN_direction, m_Direction);
}

bool CChangeTechPriorityCommand::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_direction)
        return TResearchCommand::ReadMember(reader, token);
    m_Direction = ReadDecimalMember(reader);
    return true;
}

bool CChangeTechPriorityCommand::IsValid() const
{
    return FindCountry() != nullptr && IsQueued();
}

void CChangeTechPriorityCommand::Execute()
{
    CCountry* country = GetCountry().GetCountry();
    if (country == nullptr || GetTechnology() == nullptr)
        return;
    // Direction 0 leaves the order alone but still shares out the points below. The moved order is
    // built in full before ResearchCommandRequeue starts to empty the queue.
    if (m_Direction != 0)
        ResearchCommandRequeue(*country, ResearchCommandMovedQueue(*country, *GetTechnology(), m_Direction));
    ResearchCommandReallocate(*country);
    // Only the view depends on the local country; the queue and the points have already been
    // changed by this point.
    if (CCurrentGameState::Get().GetLocalTag() != GetCountry())
        return;
    if (CPlayerScreen* view = CCurrentGameState::Get().GetInGameIdler())
        view->RefreshCountryView(false);
}
