// Owner areas and landing provinces as the seaborne planning sees them.

#include "ai/ai_area_tests.h"

#include "ai/ai_unit_rules.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "country/country_game_state.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/technology_status.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "units/owned_units.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "units/unit_list.h"

#include <algorithm>
#include <cstdint>

namespace area_tests
{
// A junior faction member below this industry plans no landings while the
// computer runs it.
constexpr int MIN_JUNIOR_IC = 50;
// The province whose area ENG goes for even when it is a capital area,
// unless GER holds it.
constexpr int CHANNEL_PROVINCE = 812;
// More provinces than this make a neighbouring enemy area a front worth
// landing behind.
constexpr int LARGE_ENEMY_AREA = 5;
// Each hostile regiment in a landing province counts this much distance.
constexpr float HOSTILE_REGIMENT_DISTANCE = 34.0F;
// Start value for the search in ChooseOtherLandingProvince. A candidate must score strictly below
// it, so one at 1000000 or more is not chosen.
constexpr float NO_LANDING_SCORE = 1000000.0F;
constexpr const char* ALLIES_FACTION = "allies";

// The result may be null, for an invalid tag or when the tag leads to no country, so every caller
// here tests it before use.
CCountry* FindCountry(const CCountryTag& tag)
{
    return tag.IsValid() ? tag.GetCountry() : nullptr;
}

const CProvince* FindMapProvince(int id)
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetProvince(id) : nullptr;
}

// The first province stands for the whole area: IsValidAreaTarget reads its owner, and the war
// questions pass it on as the place meant. The empty test must come first, because front() on an
// empty container is undefined.
const CProvince* FirstProvince(const COwnerArea& area)
{
    return area.IsEmpty() ? nullptr : area.GetProvinces().front();
}

int TotalTransportCapability(const CCountry& country)
{
    std::int64_t sum = 0;
    for (const auto& unit : country.GetUnits().GetUnits())
        sum += unit->GetTransportCapability();
    // The sum is clamped before it is narrowed. A sum of 3000000000 becomes 2147483647; a plain
    // cast would wrap it to a negative number, which the caller's "< 1" test would read as no
    // transports.
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

bool IsHumanLed(const CCountryTag& tag)
{
    return GetCountryGameState().IsHuman(tag.GetIndex());
}

// Without a game state the answer is false. A scenario lifts two rules: IsValidAreaTarget skips
// the capital tests, and IsComputerLedWar answers true at once.
bool IsInScenario()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr && state->GetScenario() != nullptr;
}

// Falls back to the shared null area when the country has no acting capital, so the caller can
// compare addresses without a null test.
const COwnerArea& ActingCapitalArea(const CCountry& country)
{
    const CProvince* capital = country.GetActingCapitalLocation();
    return capital != nullptr ? capital->GetOwnerArea() : GetNullOwnerArea();
}

// The area of the holder's capital is left to those who can land on a
// defended coast: for an "allies" country, a major enemy other than JAP
// with a faction behind it.
bool IsGuardedCapitalHolder(const CCountry& ours, const CCountry* holder)
{
    // The null test must stay first, since the rest reads the holder. Both countries need a valid
    // faction before the faction tag is compared; a false answer here makes IsValidAreaTarget
    // accept the area without further tests.
    return holder != nullptr && holder->IsMajor() && holder->GetFaction().IsValid() &&
           !IsRuleCountry(holder->GetTag(), SLOT_JAP) && ours.GetFaction().IsValid() &&
           ours.GetFaction().GetTag() == ALLIES_FACTION;
}

bool IsOutsideGuardedCapital(const CCountry& ours, const COwnerArea& area, const COwnerArea& capitalArea)
{
    // Areas are told apart by address, so both arguments must refer to the map's own objects; a
    // copy would not match.
    if (&area == &capitalArea)
        return false;
    if (!IsRuleCountry(ours.GetTag(), SLOT_ENG))
        return true;
    // Only ENG gets this far. If the map or the province cannot be found, no area counts as the
    // channel area and the answer is true.
    const CProvince* channel = FindMapProvince(CHANNEL_PROVINCE);
    const bool isChannelArea = channel != nullptr && &channel->GetOwnerArea() == &area;
    return !isChannelArea || !IsRuleCountry(area.GetOwnerTag(), SLOT_GER);
}

// Reads the technology status, not the fleet: it is enough that the type may be built, even if no
// such ship exists yet.
bool HasAssaultShips(const CCountry& country)
{
    const CSubUnitDataBase* types = CSubUnitDataBase::Peek();
    if (types == nullptr)
        return false;
    const CSubUnitDefinition& type = types->GetSlot(SLOT_ASSAULT_SHIP);
    return type.IsValid() && country.GetTechnologyStatus().IsUnitAvailable(type);
}

// Another country on the holder's borders fights it, so its capital is
// attacked from land as well.
bool HasOtherLandEnemy(const CCountry& ours, const CCountry& holder)
{
    for (const CCountryTag& tag : holder.GetNeighbours())
    {
        const CCountry* neighbour = FindCountry(tag);
        // Our own country is left out because the question is whether somebody else presses the
        // holder by land. Neighbours without provinces or with a government in exile do not count
        // either.
        if (neighbour != nullptr && neighbour != &ours && neighbour->GetNumberOfOwnedProvinces() >= 1 &&
            !neighbour->IsGovernmentInExile() && neighbour->IsAtWarWith(holder.GetTag(), nullptr))
            return true;
    }
    return false;
}

// There are two ways to a yes. An objective inside the area is enough by itself; an objective in a
// bordering area counts only while that area's holder is at war with the country. A missing AI, or
// one not in control, gives no.
bool IsAlliedObjectiveArea(const COrvAI* ai, const CCountry& country, const COwnerArea& area)
{
    if (ai == nullptr || !ai->IsInControl() || country.IsGovernmentInExile())
        return false;
    for (const CList<int>::CNode* node = ai->GetAlliedObjectiveProvinces().GetHead(); node != nullptr;
         node = node->GetNext())
    {
        // Removed nodes can still be linked in the list, so each one is tested before its value is
        // used.
        const CProvince* objective = node->IsRemoved() ? nullptr : FindMapProvince(node->GetValue());
        if (objective == nullptr)
            continue;
        const COwnerArea& held = objective->GetOwnerArea();
        if (&held == &area)
            return true;
        if (!held.IsNeighbourOf(area))
            continue;
        const CCountry* holder = FindCountry(held.GetOwnerTag());
        if (holder != nullptr && holder->IsAtWarWith(country.GetTag(), FirstProvince(held)))
            return true;
    }
    return false;
}

// The war with the area's holder is one a computer leads on our side.
bool IsComputerLedWar(const CCountry& country, const CCountryTag& enemy)
{
    // Comes before the diplomacy look-up, so in a scenario the country needs no war entry with the
    // enemy for a yes.
    if (IsInScenario())
        return true;
    const CDiplomacyStatus* status = country.GetRelation(enemy.GetIndex());
    const CWar* war = status != nullptr ? status->GetWar() : nullptr;
    if (war == nullptr)
        return false;
    // The first tag of a side counts as its leader. With a side of A and B and the country being
    // B, the answer is yes if a computer runs A and no if a human does; who runs B does not
    // matter.
    const auto leadsSide = [&country](const std::vector<CCountryTag>& side) {
        return std::find(side.begin(), side.end(), country.GetTag()) != side.end() && !side.empty() &&
               !IsHumanLed(side.front());
    };
    return leadsSide(war->GetAttackers()) || leadsSide(war->GetDefenders());
}

bool BordersLargeEnemyArea(const CCountry& country, const COwnerArea& area)
{
    for (const COwnerArea::SNeighbourLink& link : area.GetNeighbourLinks())
    {
        const COwnerArea& neighbour = *link.m_Area;
        const CCountryTag holder = neighbour.GetOwnerTag();
        // The count must exceed the limit: an area of 5 provinces does not qualify, one of 6 does.
        // The war test precedes the question of who leads it.
        if (neighbour.GetProvinceCount() > LARGE_ENEMY_AREA && country.IsAtWarWith(holder, nullptr) &&
            IsComputerLedWar(country, holder))
            return true;
    }
    return false;
}

bool MayLandIn(const CCountry& country, const COwnerArea& area, const CCountryTag& holder)
{
    if (holder == country.GetTag())
        return false;
    // IsAtWarWith counts the rebels on either side, and with the area's first
    // province an undeclared war that covers it.
    return country.IsAtWarWith(holder, FirstProvince(area));
}

bool HasCoast(const CProvince& province)
{
    // A land province whose port sea zone is 0 or less counts as having no coast, and so does one
    // without a template.
    const CProvinceTemplate* definition = province.GetTemplate();
    return definition != nullptr && definition->IsLand() && definition->GetPortSeaZone() >= 1;
}
} // namespace area_tests

bool IsValidAreaTarget(const COrvAI& ai, const COwnerArea& area)
{
    const CCountry* ours = ai.GetCountry();
    if (ours == nullptr || !area.IsValid())
        return false;
    const CProvince* first = area_tests::FirstProvince(area);
    // Our own area is accepted before the faction, industry and transport tests, so none of them
    // can refuse it.
    if (first != nullptr && first->GetOwner() == ours->GetTag())
        return true;
    if (ours->GetFaction().IsValid() && !ours->IsFactionLeader())
    {
        // Industry of 49 refuses the area and 50 passes, but only while the AI is in control. The
        // transport test below applies whoever is in control.
        if (ours->GetTotalIC() < area_tests::MIN_JUNIOR_IC && ai.IsInControl())
            return false;
        if (area_tests::TotalTransportCapability(*ours) < 1)
            return false;
    }
    if (area_tests::IsInScenario())
        return true;
    const CCountry* holder = area_tests::FindCountry(area.GetOwnerTag());
    if (!area_tests::IsGuardedCapitalHolder(*ours, holder))
        return true;
    // From here each test can only accept. The area is refused only if it is guarded, assault
    // ships are not available and no other land enemy presses the holder.
    if (area_tests::IsOutsideGuardedCapital(*ours, area, area_tests::ActingCapitalArea(*holder)))
        return true;
    if (area_tests::HasAssaultShips(*ours))
        return true;
    return area_tests::HasOtherLandEnemy(*ours, *holder);
}

// The flag marked is only ever set to true here and is left alone on every other path, so the
// caller must clear it beforehand.
bool IsTargetArea(const CCountry& country, const COwnerArea& area, bool& marked, bool anyPartner)
{
    if (!area.IsValid())
        return false;
    const CCountryTag holder = area.GetOwnerTag();
    if (!holder.IsValid() || holder.IsRebel())
        return false;
    // A master or puppet passes without a shared war. Any other holder must be fighting a war
    // together with the country and must not be its enemy at the same time.
    if (!country.IsMasterOrPuppetOf(holder))
    {
        const CDiplomacyStatus* status = country.GetRelation(holder.GetIndex());
        if (status == nullptr || !status->IsFightingWarTogether() || country.IsEnemy(holder))
            return false;
    }
    const CCurrentGameState* state = CCurrentGameState::Peek();
    const COrvAI* ai = state != nullptr ? state->FindAI(country.GetTag().GetIndex()) : nullptr;
    // Asked before the human test below, so an area held by a human-led partner can still be a
    // target through an allied objective. A null AI is allowed and gives no.
    if (area_tests::IsAlliedObjectiveArea(ai, country, area))
    {
        marked = true;
        return true;
    }
    if (area_tests::IsHumanLed(holder))
        return false;
    const CCountry* held = area_tests::FindCountry(holder);
    const bool ourPuppet = held != nullptr && held->GetOverlord() == country.GetTag();
    // The shortcut runs one way: it covers a holder whose overlord is this country. When the
    // holder is our own master, the large-enemy test still applies unless anyPartner is set.
    if (!anyPartner && !ourPuppet)
        return area_tests::BordersLargeEnemyArea(country, area);
    return true;
}

CProvince* ChooseOtherLandingProvince(const COrvAI& ai, const CProvince& province)
{
    const CCountry* ours = ai.GetCountry();
    if (ours == nullptr)
        return nullptr;
    CProvince* best = nullptr;
    float bestScore = area_tests::NO_LANDING_SCORE;
    for (const COwnerArea::SNeighbourLink& link : province.GetOwnerArea().GetNeighbourLinks())
    {
        const COwnerArea& area = *link.m_Area;
        if (!area_tests::MayLandIn(*ours, area, area.GetOwnerTag()))
            continue;
        for (CProvince* candidate : area.GetProvinces())
        {
            if (!area_tests::HasCoast(*candidate))
                continue;
            const CFixedPoint distance = candidate->GetNavalDistance(province.GetProvinceID());
            const int hostile = candidate->GetUnits().CountHostileRegiments(ours->GetTag());
            // The raw distance is scaled down by 1000 before the regiments are added. A raw
            // distance of 120000 with two hostile regiments scores 120 + 68 = 188 and loses to an
            // empty province at 150.
            const float score = static_cast<float>(distance.GetRaw()) / 1000.0F +
                                area_tests::HOSTILE_REGIMENT_DISTANCE * static_cast<float>(hostile);
            // The strict comparison keeps the first candidate found when two score the same, so
            // the order of links and provinces settles ties.
            if (score < bestScore)
            {
                bestScore = score;
                best = candidate;
            }
        }
    }
    return best;
}

// An area already listed returns early, so NoteHeldBy is not repeated for it. A removed node does
// not count as listed, and the area can then be added again. The list holds a pointer, so the area
// must outlive its entry.
void AbandonLandingArea(COrvAI& ai, COwnerArea& area)
{
    CList<COwnerArea*>& rejected = ai.GetRejectedAreas();
    for (const CList<COwnerArea*>::CNode* node = rejected.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() == &area)
            return;
    area.NoteHeldBy(ai.GetIndex());
    rejected.AddTail(&area);
}
