// The politics minister.

#include "ai/ai_politics_minister.h"

#include "ai/ai_minister_support.h"
#include "ai/ai_script_context.h"
#include "commands/minister_law_commands.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/minister.h"
#include "map/adjacency.h"
#include "map/province.h"
#include "map/province_template.h"

#include <algorithm>

namespace
{
// Once a day, in the country's own hour, the tick fills empty cabinet posts if the day is a
// filling day and then runs the politics script. Filling walks the posts in order, picks a
// candidate by ideology for each and posts an appointment command, so the country itself is not
// changed here. A separate query judges whether a country's capital is far enough from its
// enemies, reading only the game state.
constexpr const char* POLITICS_TICK_FUNCTION = "PoliticsMinister_Tick";

bool IsTaken(const std::vector<const CMinister*>& taken, const CMinister* minister)
{
    return std::find(taken.begin(), taken.end(), minister) != taken.end();
}

bool SameContinent(const CProvince& a, const CProvince& b)
{
    // Two provinces without a continent would compare equal, so the null test keeps them from
    // counting as neighbours on one.
    return a.GetContinent() != nullptr && a.GetContinent() == b.GetContinent();
}
} // namespace

CAIPoliticsMinister::CAIPoliticsMinister(const CCountryTag& country, COrvAI* owner) : CAIAgent(country, owner) {}

void CAIPoliticsMinister::Activate()
{
    CAIAgent::Activate();
    SetCountdown(DrawFirstCountdown(GetCountryTag().GetIndex(), 3));
}

void CAIPoliticsMinister::Tick()
{
    // Set before the hour test, so the early return still leaves a tick due at the next update.
    SetCountdown(1);
    if (!IsMinisterHour(GetCountryTag().GetIndex(), HOUR_OFFSET))
        return;
    // Days count from 0, so posts are filled on days 0, 7, 14, 21 and 28; the gap over the month's
    // end is shorter than a week.
    if (GetMinisterDayOfMonth() % FILL_DAYS == 0)
        FillEmptyPosts();
    CallMinisterScript(POLITICS_TICK_FUNCTION, *this);
}

CMinister* CAIPoliticsMinister::ChooseMinister(const CCountry& country, int position,
                                               const std::vector<const CMinister*>& taken)
{
    const CGovernmentPosition& post = CGovernmentPositionDataBase::GetInstance().GetGovernmentPositionByIndex(position);
    const CIdeology& ruling = country.GetRulingIdeology();
    const CIdeologyGroup* group = ruling.GetGroup();
    CMinister* firstAny = nullptr;
    CMinister* lastOfGroup = nullptr;
    for (CMinister* minister : country.GetPossibleMinisters())
    {
        if (minister == nullptr || IsTaken(taken, minister))
            continue;
        // Position 1 takes any candidate without the qualification test.
        if (position != 1 && !minister->CanTakePosition(post))
            continue;
        // Ideologies are compared by address. An exact match ends the search at once, even if a
        // group match was found earlier.
        if (&minister->GetIdeology() == &ruling)
            return minister;
        // Each later match overwrites the earlier one. With candidates A of another group, then B
        // and C of the ruling group, C is returned; a later D of the ruling ideology itself would
        // win over C.
        if (group != nullptr && minister->GetIdeology().GetGroup() == group)
            lastOfGroup = minister;
        if (firstAny == nullptr)
            firstAny = minister;
    }
    return lastOfGroup != nullptr ? lastOfGroup : firstAny;
}

void CAIPoliticsMinister::FillEmptyPosts()
{
    const CCountry* country = GetCountry();
    if (country == nullptr || !ScriptMayWrite(GetCountryTag().GetIndex()))
        return;
    // The list includes index 0, which is never filled here, so a size of 1 leaves nothing to do.
    const int positions = static_cast<int>(country->GetMinisters().size());
    if (positions < 2)
        return;
    std::vector<const CMinister*> taken;
    for (int position = 1; position < positions; ++position)
    {
        if (country->GetMinister(position).IsValid())
            continue;
        CMinister* chosen = ChooseMinister(*country, position, taken);
        // Later posts are still tried, since a candidate unfit for this post may qualify for
        // another.
        if (chosen == nullptr)
            continue;
        // The country's own data does not show the appointment yet, so without this list one
        // minister could be chosen for two posts. The minister stays reserved even if the command
        // is dropped.
        taken.push_back(chosen);
        const CChangeMinisterCommand command(GetCountryTag(), chosen,
                                             &CGovernmentPositionDataBase::GetInstance().GetGovernmentPositionByIndex(position));
        PostMinisterCommand(command);
    }
}

bool CAIPoliticsMinister::IsCapitalSafeToLiberate(const CCountryTag& tag) const
{
    const CCountry* ours = GetCountry();
    const CCountry* country = tag.GetCountry();
    const CProvince* capital = country != nullptr ? country->GetCapitalLocation() : nullptr;
    // Without a capital there is nothing to judge, and the answer is no.
    if (ours == nullptr || capital == nullptr)
        return false;
    if (ours->IsAtWar())
        for (const CCountryTag& enemyTag : ours->GetCurrentAtWarWith())
        {
            const CCountry* enemy = enemyTag.GetCountry();
            // Enemies in exile or without provinces do not count, wherever their capital is.
            if (enemy == nullptr || enemy->IsGovernmentInExile() || enemy->GetNumberOfOwnedProvinces() <= 0)
                continue;
            const CProvince* enemyCapital = enemy->GetActingCapitalLocation();
            if (enemyCapital != nullptr && SameContinent(*enemyCapital, *capital))
                return false;
        }
    // Without a template there are no adjacencies to check, and the continent test has already
    // passed.
    if (capital->GetTemplate() == nullptr)
        return true;
    const CGameState& state = CCurrentGameState::Get();
    for (const SAdjacency& adjacency : capital->GetTemplate()->GetAdjacencies())
    {
        const CProvince* neighbour = state.GetProvince(adjacency.m_Neighbour);
        // Only neighbours the country itself owns matter; a hostile power's own province next door
        // does not make the capital unsafe.
        if (neighbour == nullptr || neighbour->GetOwner().GetIndex() != tag.GetIndex())
            continue;
        const CCountry* holder = neighbour->GetController().GetCountry();
        const CDiplomacyStatus* status = holder != nullptr ? holder->GetRelation(tag.GetIndex()) : nullptr;
        // The war meant here is between the province's controller and the country asked about, so
        // this test applies even when we are at peace.
        if (status != nullptr && status->HasWar())
            return false;
    }
    return true;
}
