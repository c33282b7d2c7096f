// Risings: the daily revolt step of a country, the risings of a province,
// the choice of a rising's rebel type, the country a rising would make
// independent, and the rebels a scenario places at the start.

#include "map/province.h"

#include "country/country.h"
#include "country/country_database.h"
#include "country/country_game_state.h"
#include "gamestate/current_game_state.h"
#include "map/owner_area.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "map/rebel_faction.h"
#include "map/rebel_type.h"
#include "maths/mersenne_twister.h"
#include "rules/modifier_key.h"
#include "rules/scenario.h"
#include "script/event_scope.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// Rolls for risings in the provinces a country controls, picks a rebel type for a province that
// rises, and either reinforces a matching rebel faction or has the game state create one.
// CheckRevolts sends a province whose two rolls both come up to StartRandomRevolt, which asks
// ChooseRebelType for a type and hands it to StartRevolt. ChooseRebelType calls GetIndependenceTag
// to drop independence types that have no country to restore. SetUpInitialRebels takes its own
// path, with a type already stored on the province. Factions belong to the current game state, so
// nothing is spawned without one.
constexpr int HUMAN_DIVISOR = 10000;
constexpr int COMPUTER_DIVISOR = 20000;
constexpr int DAYS_A_YEAR = 365;
constexpr int DAILY_REGIMENTS = 3;

// Rounds thousandths to the nearest whole number, as the float conversion did.
std::int64_t RoundThousandths(std::int64_t value)
{
    // Halves round away from zero: a raw risk of 25 becomes 500 and then a chance of 1, while 24
    // becomes 480 and no chance at all.
    return static_cast<std::int64_t>(std::lround(static_cast<double>(value) / 1000.0));
}
} // namespace

CRebelType* ChooseRebelType(const CRebelTypeDataBase& database, const CProvince& province, bool useTag,
                            const CCountryTag& tag)
{
    // A province already under rebel control keeps the type of the faction found for it, with no
    // weighing. If no state or faction is found, the choice falls through to the weights.
    if (province.GetController().IsValid() && province.GetController().IsRebel())
        if (const CCurrentGameState* state = CCurrentGameState::Peek())
            if (const CRebelFaction* faction = state->FindRebelFactionOfProvince(province.GetProvinceID()))
                return const_cast<CRebelType*>(faction->GetType());
    CEventScope scope(0, nullptr);
    scope.SetCountry(useTag ? tag : province.GetOwner());
    scope.SetProvince(province.GetProvinceID());
    scope.MakeRoot();
    CRebelType* best = nullptr;
    std::int64_t bestWeight = 0;
    for (CRebelType* type : database.GetTypes())
    {
        // Types that are triggered only can be chosen only when the caller names a country through
        // useTag.
        if (type->IsTriggeredOnly() && !useTag)
            continue;
        if (type->HasIndependence() && !type->GetIndependenceTag(&province).IsValid())
            continue;
        const std::int64_t weight = CRebelType::GetWeight(type->GetSpawnChance(), scope).GetRaw();
        // The strict comparison keeps the earlier type on a tie and passes over weights of zero or
        // less, so the result is null when no type has a positive weight.
        if (weight > bestWeight)
        {
            best = type;
            bestWeight = weight;
        }
    }
    return best;
}

// Gathers countries that own no provinces, first from the cores, then from historical capitals
// here or next door, and returns the best score. A default tag means no candidate, which
// ChooseRebelType detects with IsValid.
CCountryTag CRebelType::GetIndependenceTag(const CProvince* province) const
{
    if (province == nullptr || !province->GetOwnerArea().IsValid() || !HasIndependence())
        return CCountryTag();
    std::vector<CCountryTag> candidates;
    const auto listed = [&candidates](const CCountryTag& tag) {
        return std::any_of(candidates.begin(), candidates.end(),
                           [&tag](const CCountryTag& other) { return other.GetIndex() == tag.GetIndex(); });
    };
    for (const CCountryTag& core : province->GetCores())
    {
        const CCountry* country = core.GetCountry();
        if (country != nullptr && !core.IsRebel() && country->GetNumberOfOwnedProvinces() == 0 && !listed(core))
            candidates.push_back(core);
    }
    const CProvinceTemplate* place = province->GetTemplate();
    for (const CCountry* country : CCountryDataBase::GetInstance().GetCountries())
    {
        if (country == nullptr || !country->GetTag().IsValid() || country->GetTag().IsRebel() ||
            country->GetNumberOfOwnedProvinces() != 0 || listed(country->GetTag()))
            continue;
        const int capital = country->GetHistoricalCapital();
        if (capital != 0 && (capital == province->GetProvinceID() || (place != nullptr && place->IsAdjacentTo(capital))))
            candidates.push_back(country->GetTag());
    }
    CCountryTag best;
    std::int64_t bestScore = 0;
    for (const CCountryTag& candidate : candidates)
    {
        // A capital here outweighs a core: 301000 against 201000, with 501000 for both and 1000
        // for a capital next door. On a tie the candidate gathered first stays.
        std::int64_t score = 1000;
        if (province->HasCore(candidate))
            score += 200000;
        if (candidate.GetCountry()->GetHistoricalCapital() == province->GetProvinceID())
            score += 300000;
        if (score > bestScore)
        {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

void CCountry::CheckRevolts()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    if (state == nullptr || !state->IsGameRunning())
        return;
    if (const CScenario* scenario = state->GetScenario())
        if (!scenario->GetCountries().Contains(m_Tag))
            return;
    // The larger divisor halves the odds of a computer country at the same risk.
    const int divisor = GetCountryGameState().IsHuman(m_Tag.GetIndex()) ? HUMAN_DIVISOR : COMPUTER_DIVISOR;
    // A rising changes the controlled list: walk a copy.
    std::vector<CProvince*> provinces;
    for (CProvince* province : m_ControlledProvinces)
        provinces.push_back(province);
    for (CProvince* province : provinces)
    {
        if (province == nullptr || !province->GetOwnerArea().IsValid())
            continue;
        const std::int64_t minimum =
            std::max<std::int64_t>(province->GetModifier().GetValue(MODIFIER_MINIMUM_REVOLT_RISK).GetRaw(), 0);
        const std::int64_t risk = std::max<std::int64_t>(province->GetRevoltRisk().GetRaw(), minimum);
        // A risk of 5.000 is raw 5000 and gives a chance of 100, which is 1% against the human
        // divisor and 0.5% against the computer one.
        const std::int64_t chance = RoundThousandths(risk * 20000 / 1000);
        // The unsigned cast keeps the remainder from going negative, which would pass the test
        // even at a chance of 0.
        if (static_cast<std::int64_t>(static_cast<std::uint32_t>(GetRandom()) % static_cast<std::uint32_t>(divisor)) >=
            chance)
            continue;
        // The second number is drawn only after the first roll succeeds, so the count of random
        // numbers used depends on the risks. It cuts the odds by a further 365.
        if (static_cast<std::uint32_t>(GetRandom()) % DAYS_A_YEAR == 0)
            province->StartRandomRevolt(CCountryTag(), DAILY_REGIMENTS);
    }
}

void CProvince::StartRandomRevolt(const CCountryTag& tag, int regiments)
{
    if (!GetOwnerArea().IsValid() || !IsProvinceInPlay(*this))
        return;
    const CRebelType* type = ChooseRebelType(CRebelTypeDataBase::GetInstance(), *this, false, tag);
    StartRevolt(type, regiments, false, tag);
}

void CProvince::StartRevolt(const CRebelType* type, int regiments, bool useTag, const CCountryTag& tag)
{
    CCurrentGameState* state = CCurrentGameState::Peek();
    if (state == nullptr || !GetOwnerArea().IsValid() || !IsProvinceInPlay(*this))
        return;
    regiments = std::max(regiments, 1);
    CRebelFaction* faction = nullptr;
    if (type != nullptr)
    {
        if (useTag)
        {
            // With a tag, the faction must match both type and country, so risings for different
            // countries stay in separate factions.
            for (const std::unique_ptr<CRebelFaction>& candidate : state->GetRebelFactions())
                if (candidate->GetType() == type && candidate->GetCountryTag().GetIndex() == tag.GetIndex())
                {
                    faction = candidate.get();
                    break;
                }
        }
        else
            faction = state->FindRebelFaction(*this, *type);
    }
    // The risk is cleared whether the rising joins an existing faction or founds a new one.
    SetRevoltRisk(CFixedPoint(), false);
    if (faction != nullptr)
    {
        // Rebels already in control are not added as a target of the faction.
        if (!m_Controller.IsRebel())
            faction->AddTarget(m_Controller);
        faction->SpawnArmy(*this, regiments, useTag, tag);
        return;
    }
    state->CreateRebelFaction(type, this, regiments, useTag, tag);
}

void CProvince::SetUpInitialRebels()
{
    // This comes before the early return, so provinces without initial rebels also start from
    // their partisan support.
    if (m_RevoltRisk.GetRaw() == 0)
        m_RevoltRisk = m_Modifier.GetValue(MODIFIER_LOCAL_PARTISAN_SUPPORT);
    CCurrentGameState* state = CCurrentGameState::Peek();
    if (m_InitialRebelType == nullptr || state == nullptr)
        return;
    // Whole manpower counts, and at least 1: raw 3500 with a strength of 2 gives 6 regiments, and
    // raw 400 gives 2.
    const std::int64_t manpower = std::max<std::int64_t>(GetManpower().GetRaw() / 1000, 1);
    const int regiments = static_cast<int>(std::clamp<std::int64_t>(manpower * m_InitialRebelStrength, 0, 1000000));
    CRebelFaction* faction = state->FindRebelFaction(*this, *m_InitialRebelType);
    if (faction != nullptr)
        faction->SpawnArmy(*this, regiments, false, CCountryTag());
    else
        faction = state->CreateRebelFaction(m_InitialRebelType, this, regiments, false, CCountryTag());
    if (faction != nullptr && m_Controller.IsValid() && m_Controller.IsRebel())
        faction->AddProvince(m_Id);
}
