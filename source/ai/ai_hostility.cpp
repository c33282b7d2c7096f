// Whom a country's strategy counts as hostile, and as an enemy.

#include "ai/ai_hostility.h"

#include "ai/ai_strategy.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "map/province.h"
#include "persistence/point.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace
{
// The alignment distance from which a country without a faction counts
// another as an enemy, in thousandths.
constexpr std::int32_t ENEMY_ALIGNMENT_DISTANCE_RAW = 180000;

const CCountryTag& Fixed(int slot)
{
    return CCountryDataBase::GetInstance().GetFixedTag(slot);
}

// The tag is the fixed tag of the slot, which the data holds.
bool Is(const CCountryTag& tag, int slot)
{
    const CCountryTag& fixed = Fixed(slot);
    // Without the validity test, an empty tag could match a slot the data does not fill, and a
    // rule meant for one country would apply to none in particular.
    return fixed.IsValid() && tag == fixed;
}

bool IsAnyOf(const CCountryTag& tag, std::initializer_list<int> slots)
{
    for (int slot : slots)
        if (Is(tag, slot))
            return true;
    return false;
}

bool InFaction(const CFaction& faction, const CCountryTag& tag)
{
    // A country outside every faction shares membership with nobody, so the rules that ask for a
    // shared faction see false for it.
    return faction.IsValid() && faction.IsMember(tag);
}

// At war with a member of the faction.
bool AtWarWithFaction(const CCountry& country, const CFaction& faction)
{
    if (!faction.IsValid())
        return false;
    for (const CCountryTag& enemy : country.GetCurrentAtWarWith())
        if (faction.IsMember(enemy))
            return true;
    return false;
}

bool AtWarWithAnyFaction(const CCountry& country)
{
    // One enemy that belongs to a valid faction is enough; wars against countries without a
    // faction do not count.
    for (const CCountryTag& enemy : country.GetCurrentAtWarWith())
        if (const CCountry* other = enemy.GetCountry(); other != nullptr && other->GetFaction().IsValid())
            return true;
    return false;
}

bool IsScenarioGame()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr && state->GetScenario() != nullptr;
}

// The distance of the two alignment positions: squares in thousandths, the
// root in single precision, back to thousandths.
std::int64_t AlignmentDistanceRaw(const CCountry& a, const CCountry& b)
{
    const CPoint<CFixedPoint> first = a.GetAlignmentPosition();
    const CPoint<CFixedPoint> second = b.GetAlignmentPosition();
    // Widened before the subtraction and the squaring: a difference of 180000 squared is
    // 32400000000, beyond 32 bits.
    const std::int64_t dx = std::int64_t{first.m_X.GetRaw()} - second.m_X.GetRaw();
    const std::int64_t dy = std::int64_t{first.m_Y.GetRaw()} - second.m_Y.GetRaw();
    const std::int64_t squares = dx * dx / RAW_ONE + dy * dy / RAW_ONE;
    const float root = std::sqrt(static_cast<float>(squares) / 1000.0f);
    // Adding half a thousandth before the floor rounds to the nearest one. Differences of 108 and
    // 144 give a root of 180, so 180000 comes back, which just reaches the enemy distance.
    return static_cast<std::int64_t>(std::floor((root + 0.0005f) * 1000.0f));
}

// FRA's and BEL's rule for the Low Countries.
bool LowCountriesRule(const CCountry& owner, const CCountry& other)
{
    // A country whose overlord is the owner is left out first. For the rest the rule holds only
    // while GER owns at least one province, is outside the owner's faction and does not have that
    // country as an enemy itself.
    if (other.GetOverlord() == owner.GetTag())
        return false;
    const CCountry* germany = Fixed(SLOT_GER).GetCountry();
    if (germany == nullptr || !Fixed(SLOT_GER).IsValid())
        return false;
    return germany->GetNumberOfOwnedProvinces() > 0 && !InFaction(owner.GetFaction(), Fixed(SLOT_GER)) &&
           !germany->IsEnemy(other.GetTag());
}

const std::initializer_list<int> CHINA_SLOTS = {SLOT_CHC, SLOT_CHI, SLOT_CGX, SLOT_CSX, SLOT_KOR,
                                                SLOT_MAN, SLOT_MEN, SLOT_SIK, SLOT_CXB, SLOT_CYN};

// The named pairings of a country in a faction.
bool FactionPairing(const CCountry& owner, const CCountry& other)
{
    const CCountryTag& tag = owner.GetTag();
    const CCountryTag& target = other.GetTag();
    // IsEnemy comes here only when the other country has no faction or the owner's own; this flag
    // sorts out the second case. The pairings run one way: SOV counts FIN here, but FIN gets
    // nothing from this function. The first tag that matches the owner decides, so later branches
    // are not tried.
    const bool shared = InFaction(owner.GetFaction(), target);
    if (Is(tag, SLOT_SOV))
        return !shared && IsAnyOf(target, {SLOT_FIN, SLOT_ROM, SLOT_POL, SLOT_EST, SLOT_LAT, SLOT_LIT, SLOT_SWE,
                                           SLOT_HUN, SLOT_BUL, SLOT_TUR, SLOT_YUG, SLOT_SLO, SLOT_CZE, SLOT_AUS,
                                           SLOT_MAN, SLOT_JAP});
    if (Is(tag, SLOT_GER))
        return !shared && IsAnyOf(target, {SLOT_HOL, SLOT_BEL, SLOT_LUX, SLOT_POL, SLOT_DEN});
    if (Is(tag, SLOT_FRA))
    {
        if (Is(target, SLOT_ITA))
            return !shared;
        return IsAnyOf(target, {SLOT_BEL, SLOT_LUX}) && LowCountriesRule(owner, other);
    }
    if (Is(tag, SLOT_BEL))
        return Is(target, SLOT_LUX) && LowCountriesRule(owner, other);
    if (Is(tag, SLOT_ENG))
        return !shared && Is(target, SLOT_ITA);
    if (Is(tag, SLOT_JAP))
        return !shared && IsAnyOf(target, CHINA_SLOTS);
    return false;
}

// The rules of a country outside every faction.
bool NoFactionRules(const CCountry& owner, const CCountry& other)
{
    const CCountryTag& tag = owner.GetTag();
    const CCountryTag& target = other.GetTag();
    // The named rules stand before the test for a war with a faction, so they hold during such a
    // war too: FIN still counts SOV as an enemy, and NOR and GER still not. Any other target of
    // FIN goes on to the general rules.
    if (Is(tag, SLOT_FIN))
    {
        if (IsAnyOf(target, {SLOT_NOR, SLOT_GER}))
            return false;
        if (Is(target, SLOT_SOV))
            return true;
    }
    if (Is(tag, SLOT_JAP) && IsAnyOf(target, CHINA_SLOTS))
        return true;
    // A country already fighting a faction member gets no further enemies from the general rules
    // below.
    if (AtWarWithAnyFaction(owner))
        return false;
    const CFaction& faction = other.GetFaction();
    if (faction.IsValid())
    {
        const CIdeologyGroup* group = faction.GetIdeologyGroup();
        // A faction without an ideology group is treated like one that is not democratic. A member
        // of a democratic faction is not cleared by this, but goes on to the tests below.
        if (group == nullptr || group->GetKey() != "democracy")
            return true;
    }
    if (IsAnyOf(target, {SLOT_JAP, SLOT_ITA}) && !other.IsPuppet())
        return true;
    return AlignmentDistanceRaw(owner, other) >= ENEMY_ALIGNMENT_DISTANCE_RAW;
}

const CAIStrategy* StrategyOf(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr ? &country->GetAIStrategy() : nullptr;
}

int FirstValue(const std::vector<CAIStrategy::SGoal>& list)
{
    return list.empty() ? 0 : list.front().m_Value;
}

// Both stay alive for the whole run, because InstallStrategyHostility hands out their addresses.
// They hold no state and read the country's strategy at each call.
const CStrategyHostility STRATEGY_HOSTILITY;
const CStrategyMilitaryAIView STRATEGY_MILITARY_VIEW;
} // namespace

bool CAIStrategy::IsHostile(const CCountryTag& other) const
{
    const CCountry* owner = GetOwnerCountry();
    const CCountry* country = other.GetCountry();
    if (owner == nullptr || country == nullptr)
        return false;
    // The order decides: a present enemy is hostile whatever else holds, then friendship rules out
    // the two indirect reasons below. Those are a war with some member of the other's faction, and
    // a war in preparation. Unlike IsEnemy, this judges a puppet by its own tag.
    if (owner->IsEnemy(other))
        return true;
    if (owner->IsFriend(other, false))
        return false;
    if (AtWarWithFaction(*owner, country->GetFaction()))
        return true;
    return IsPreparingWarWith(other);
}

bool CAIStrategy::IsEnemy(const CCountryTag& other) const
{
    const CCountry* owner = GetOwnerCountry();
    if (owner == nullptr)
        return false;
    // A puppet is judged by its overlord, followed at most once per country
    // so that a cycle of overlords ends.
    const CCountry* country = other.GetCountry();
    const int most = CCountryDataBase::GetInstance().GetCountryCount();
    // For a puppet A of a free country B, step 0 moves from A to B and step 1 stops at B, so all
    // later tests are about B. If the chain leads to our own country or to a missing one, the
    // answer is false.
    for (int step = 0;; ++step)
    {
        if (country == nullptr || country->GetTag() == m_Country)
            return false;
        if (!country->IsPuppet())
            break;
        // A chain without a repeat cannot have more steps than there are countries, so reaching
        // this count means the overlords form a circle.
        if (step >= most)
            return false;
        country = country->GetOverlord().GetCountry();
    }
    const CCountryTag& target = country->GetTag();
    if (IsHostile(target))
        return true;
    if (owner->IsFriend(target, true))
        return false;
    // A puppet does not count its overlord's allies as enemies, unless IsHostile has already said
    // so above.
    if (owner->IsPuppet())
        if (const CCountry* overlord = owner->GetOverlord().GetCountry())
            if (const CDiplomacyStatus* status = overlord->GetRelation(target.GetIndex());
                status != nullptr && status->HasAlliance())
                return false;
    // IsHostile tests this too, but only after leaving at a friend found with the flag false. A
    // target that is a friend in that sense, yet not with the flag true, is still caught here.
    if (IsPreparingWarWith(target))
        return true;
    // In a scenario only the reasons above count; faction, named pairing and alignment make no
    // enemies there.
    if (IsScenarioGame())
        return false;
    const CFaction& faction = owner->GetFaction();
    if (faction.IsValid())
    {
        const CFaction& theirs = country->GetFaction();
        // Two different valid factions are enough to be enemies; the pairings are asked only when
        // the other has no faction or the same one.
        if (theirs.IsValid() && !(theirs == faction))
            return true;
        return FactionPairing(*owner, *country);
    }
    return NoFactionRules(*owner, *country);
}

bool CStrategyHostility::IsEnemy(const CCountry& country, const CCountryTag& other) const
{
    return country.GetAIStrategy().IsEnemy(other);
}

int CStrategyMilitaryAIView::GetFirstThreat(const CCountry& country) const
{
    return FirstValue(country.GetAIStrategy().GetThreats());
}

int CStrategyMilitaryAIView::GetThreat(const CCountry& country, int countryIndex) const
{
    return country.GetAIStrategy().GetValue(CAIStrategy::LIST_THREAT, countryIndex);
}

int CStrategyMilitaryAIView::GetFirstAntagonism(const CCountry& country) const
{
    return FirstValue(country.GetAIStrategy().GetAntagonize());
}

int CStrategyMilitaryAIView::GetAntagonism(const CCountry& country, int countryIndex) const
{
    return country.GetAIStrategy().GetValue(CAIStrategy::LIST_ANTAGONIZE, countryIndex);
}

bool CStrategyMilitaryAIView::IsHostile(const CCountry& country, const CCountryTag& other) const
{
    return country.GetAIStrategy().IsHostile(other);
}

bool CStrategyMilitaryAIView::IsEnemy(const CCountry& country, const CCountryTag& other) const
{
    return country.GetAIStrategy().IsEnemy(other);
}

int CStrategyMilitaryAIView::GetDefendValue(const CCountryTag& country, const CProvince& province) const
{
    const CAIStrategy* strategy = StrategyOf(country);
    // A tag without a country has no strategy, and its provinces are worth 0 to defend.
    return strategy != nullptr ? strategy->GetDefendValue(province.GetProvinceID()) : 0;
}

namespace
{
bool IsTheatreRebuildDue(const CCountry& country)
{
    return country.GetAIStrategy().IsTheatreRefreshPending();
}
} // namespace

void InstallStrategyHostility()
{
    // The three hooks let the front, theatre and military code ask the strategy through an
    // interface or function pointer. What is passed are addresses of objects and a function in
    // this file, so nothing has to be freed.
    SetFrontHostility(&STRATEGY_HOSTILITY);
    COrvAI::SetTheatreUpdateQuery(&IsTheatreRebuildDue);
    SetMilitaryAIView(&STRATEGY_MILITARY_VIEW);
}
