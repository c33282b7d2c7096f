// The research setting and the daily research of the queue.

#include "country/distribute_research.h"

#include "ai/ai_events.h"

#include "country/country.h"
#include "country/country_game_state.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "sound/sound.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>

using namespace distribution;

namespace
{
// One research point, the most a technology takes in a day.
const CFixedPoint64 ONE_POINT = CFixedPoint64::FromRaw(CFixedPoint64::ONE);
// What a completed level adds to the category it trains.
const CFixedPoint ABILITY_PER_LEVEL = CFixedPoint::FromRaw(1000);

// Asks for the level after the present one: a technology at level 2 is tested for level 3.
bool CanResearchNextLevel(const CCountry& country, const CTechnology& technology)
{
    const int next = country.GetTechnologyStatus().GetLevel(technology) + 1;
    return technology.CanResearch(country.GetTag(), next);
}

// Skips the same entries as the walks over the queue do, those marked removed or without a
// technology. Entries that cannot be researched yet do count.
int CountQueued(const CCountry& country)
{
    const std::vector<SResearchEntry>& queue = country.GetResearchQueue();
    return static_cast<int>(std::count_if(queue.begin(), queue.end(), [](const SResearchEntry& entry) {
        return entry.m_Technology != nullptr && !entry.m_Removed;
    }));
}

// Today's leadership as a 64-bit amount.
CFixedPoint64 TotalLeadership(const CCountry& country)
{
    return FromThousandths(country.GetTotalLeadership().GetRaw());
}

// The effects of the new level, the technologies it opened and the
// category it trained.
std::string EffectText(const CCountry& country, const CTechnology& technology,
                       const std::vector<const CTechnology*>& lockedBefore)
{
    // The level has already risen when this runs, so it is the completed one.
    const int level = country.GetTechnologyStatus().GetLevel(technology);
    std::string text;
    technology.GetTooltip(text, level, nullptr, country.GetTag());
    // The list was made before the level was granted, so whatever can be researched now was opened
    // since then.
    for (const CTechnology* opened : lockedBefore)
        if (opened->CanResearch(country.GetTag(), -1))
            text += "\n" + GetLocalisedText("ENABLE_TECH") + ": \xA7Y" + opened->GetName() + "\xA7W (" +
                    opened->GetFolder().GetName() + ")";
    text += "\n" + technology.GetOnCompletion().GetName() + ": \xA7Y+1\xA7W";
    // Only the first such colour code is replaced. The literal is split because "b" is a
    // hexadecimal digit and would otherwise be read as part of the escape.
    const std::size_t blue = text.find("\xA7" "b");
    if (blue != std::string::npos)
        text.replace(blue, 2, "\xA7W");
    return text;
}
} // namespace

CFixedPoint64 CDistributeResearch::ApplyDaily(CFixedPoint64 budget, bool startOfPlay)
{
    if (startOfPlay)
        return CFixedPoint64();
    // The points shown so far are cleared before the day's research sets in. Requeueing comes
    // last, when the queue is no longer being walked and can take new entries at its end.
    GetCountry()->GetTechnologyStatus().ClearPoints();
    ResearchQueue(GetPartOf(budget));
    RequeueCompleted();
    return CFixedPoint64();
}

void CDistributeResearch::ResearchQueue(CFixedPoint64 points)
{
    CCountry& country = *GetCountry();
    CTechnologyStatus& status = country.GetTechnologyStatus();
    // Listing the locked technologies goes through the whole database, so it is done only for the
    // player who will see the message.
    const bool localPlayer = GetCountryGameState().IsLocalPlayer(country.GetTag());
    std::vector<const CTechnology*> lockedBefore;
    m_Completed.clear();
    // Completed technologies leave the queue only once the walk is over.
    country.SetWalkingResearchQueue(true);
    const std::vector<SResearchEntry>& queue = country.GetResearchQueue();
    // The walk ends with the points: 2.5 points give the first three researchable technologies 1,
    // 1 and 0.5, and the entries after them are not touched.
    for (std::size_t i = 0; i < queue.size() && points.GetRaw() > 0; ++i)
    {
        if (queue[i].m_Removed || queue[i].m_Technology == nullptr)
            continue;
        const CTechnology& technology = *queue[i].m_Technology;
        // A technology that is locked for now gets a day of 0 and keeps its place; its point goes
        // to the next in the queue.
        if (!CanResearchNextLevel(country, technology))
        {
            status.ApplyDailyResearch(technology, CFixedPoint());
            continue;
        }
        const CFixedPoint64 spent = std::min(points, ONE_POINT);
        points -= spent;
        // Must come before the research is applied, since a completed level can open technologies
        // and they would then be missing from the list.
        if (localPlayer)
            ListLockedTechnologies(country, lockedBefore);
        // True only when the day completed a level; everything below belongs to that case.
        if (!status.ApplyDailyResearch(technology, CFixedPoint::FromRaw(static_cast<int>(ToThousandths(spent)))))
            continue;
        country.AddAbility(technology.GetOnCompletion().GetIndex(), ABILITY_PER_LEVEL);
        if (localPlayer)
            ShowResearchMessage(country, technology, lockedBefore);
        // While the queue is marked as walked, this leaves the index valid. The technology itself
        // is not owned by the entry, so it can be used afterwards.
        country.RemoveFromResearchQueue(technology);
        if (!technology.IsOneLevelOnly())
            m_Completed.push_back(&technology);
    }
    country.SetWalkingResearchQueue(false);
}

void CDistributeResearch::RequeueCompleted()
{
    CCountry& country = *GetCountry();
    for (const CTechnology* technology : m_Completed)
    {
        // The AI hears of each completed technology with further levels, even if the next level
        // cannot be researched yet; such a technology is not put back in the queue.
        RaiseAIResearchCompleted(country, *technology);
        if (technology->CanResearch(country.GetTag(), -1))
            country.AddToResearchQueue(*technology);
    }
    m_Completed.clear();
}

// Follows the same dealing rule as ResearchQueue, but works from today's leadership and only sets
// the points; it applies no research and completes nothing.
void CDistributeResearch::AllocatePoints()
{
    CCountry* country = GetCountry();
    if (country == nullptr || GetCountryGameState().IsReadingSave())
        return;
    CTechnologyStatus& status = country->GetTechnologyStatus();
    CFixedPoint64 points = GetPartOf(TotalLeadership(*country));
    for (const SResearchEntry& entry : country->GetResearchQueue())
    {
        if (entry.m_Removed || entry.m_Technology == nullptr)
            continue;
        // Starts at zero and is stored even when nothing is taken, so that an entry which lost its
        // point after a change does not keep the old one.
        CFixedPoint64 taken;
        if (points.GetRaw() > 0 && CanResearchNextLevel(*country, *entry.m_Technology))
        {
            taken = std::min(points, ONE_POINT);
            points -= taken;
        }
        status.SetPoints(*entry.m_Technology, CFixedPoint::FromRaw(static_cast<int>(ToThousandths(taken))));
    }
}

CFixedPoint64 CDistributeResearch::GetNeeded() const
{
    return FromWhole(CountQueued(*GetCountry()));
}

std::string CDistributeResearch::GetTooltip(CFixedPoint64 share) const
{
    const CCountry& country = *GetCountry();
    const CFixedPoint64 speed = Multiply(TotalLeadership(country), share);
    const int count = CountQueued(country);
    // An empty queue counts as a full point each, which avoids a zero divisor and shows 100%. With
    // 3 points for 4 technologies each gets 0.75, shown as 75% in red.
    const CFixedPoint64 perTechnology = count > 0 ? Divide(speed, FromWhole(count)) : ONE_POINT;
    const char* colour = perTechnology < ONE_POINT ? RED : GREEN;
    CLocalisedText text("DCG_RESEARCH");
    text.SetParameter("SPEED", ToText(speed));
    text.SetParameter("COUNT", static_cast<std::int32_t>(count));
    text.SetParameter("PERCENT", std::string(colour) + ToText(Multiply(perTechnology, FromWhole(100))) + "%" + WHITE);
    return text.Format(GetCurrentTextFormat());
}

std::string CDistributeResearch::GetName() const
{
    return GetLocalisedText("DISTRIBUTE_RESEARCH");
}

void ListLockedTechnologies(const CCountry& country, std::vector<const CTechnology*>& locked)
{
    locked.clear();
    const CTechnologyStatus& status = country.GetTechnologyStatus();
    for (const CTechnology* technology : GetTechnologies().GetTechnologyList())
    {
        // One-level technologies already known can never be opened again, so they would only
        // lengthen the list.
        if (!technology->IsValid() || (technology->IsOneLevelOnly() && status.GetLevel(*technology) >= 1))
            continue;
        if (!technology->CanResearch(country.GetTag(), -1))
            locked.push_back(technology);
    }
}

// Call it after the level was granted and with a list made before that, as the message compares
// the two states.
void ShowResearchMessage(const CCountry& country, const CTechnology& technology,
                         const std::vector<const CTechnology*>& lockedBefore)
{
    CSound::GetInstance()->PlayByName("tech_discovered");
    std::string effect = EffectText(country, technology, lockedBefore);
    if (effect.empty())
        effect = GetLocalisedText("none");
    CMessage::CTextValues values = {
        {"LEVEL", std::to_string(country.GetTechnologyStatus().GetLevel(technology))},
        {"TYPE", technology.GetName()},
        {"TITLE", country.GetGovernmentTitle()},
        {"EFFECT", std::move(effect)},
    };
    CMessageHandler& handler = CMessageHandler::GetInstance();
    // Technologies with one level and those with further levels have message types of their own.
    CMessage message(handler.GetMessageType(technology.IsOneLevelOnly() ? MESSAGE_TECH_ONCE : MESSAGE_TECH_REPEAT),
                     std::move(values), nullptr, {}, {}, country.GetTag(), CCountryTag());
    ShowMessage(handler, CCurrentGameState::Get().GetInGameIdler(), &CPlayerScreen::ToggleTechnologyScreen,
                std::move(message));
}
