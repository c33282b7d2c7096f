// The land, naval and air battles: their sides, start, round and end.

#include "combat/combat_kinds.h"

#include "combat/bombing.h"
#include "combat/combat_services.h"
#include "combat/combatant_kinds.h"
#include "map/province.h"
#include "map/weather.h"
#include "maths/mersenne_twister.h"
#include "persistence/keywords.h"
#include "units/unit.h"

namespace
{
// Sets up and runs the land, naval and air battles, and builds a battle of any kind from its
// number through CreateCombat. Each class makes its own type of side and wraps the shared steps of
// CCombat: deployment or positioning comes before the base Begin, the record before the base
// Finish, and the additional endings after the base Update, when that has not already ended the
// battle. The sides must exist before any of these steps, which use them unchecked.
constexpr int NAVAL_SAFE_HOURS = 2;
constexpr int POSITIONING_SIDES = 20;
constexpr std::int64_t POSITIONING_STEP = 10;
constexpr std::int64_t NIGHT_BONUS = 11000;
constexpr std::int64_t DAY_BONUS = 1000;
constexpr std::int64_t BASE_THRESHOLD = 10000;
constexpr std::int64_t WIND_FACTOR = 1;
constexpr std::int64_t PRECIPITATION_FACTOR = 330;

} // namespace

void CLandCombat::CreateCombatants()
{
    SetCombatants(std::make_unique<CLandCombatant>(*this, true), std::make_unique<CLandCombatant>(*this, false));
}

int CLandCombat::GetSaveKey() const
{
    return TOKEN_land_combat;
}

void CLandCombat::Begin()
{
    // A side that already has its lines is left as it is, so deployment is not repeated.
    for (CCombatant* side : {&GetAttacker(), &GetDefender()})
        if (auto* land = dynamic_cast<CLandCombatant*>(side); land != nullptr && !land->IsDeployed())
            land->Deploy();
    CCombat::Begin();
}

// A begun battle whose side saved no lines deploys that side again; one not
// begun deploys when it begins, as in the running game.
void CLandCombat::OnRelinked()
{
    for (CCombatant* side : {&GetAttacker(), &GetDefender()})
        if (auto* land = dynamic_cast<CLandCombatant*>(side); land != nullptr && !land->IsDeployed() && IsStarted())
            land->Deploy();
    // Comes after the deployment above, and also runs for a battle that has not begun.
    if (!HasSavedTacticEffects())
        UpdateTacticEffects();
}

void CNavalCombat::CreateCombatants()
{
    SetCombatants(std::make_unique<CNavalCombatant>(*this, true), std::make_unique<CNavalCombatant>(*this, false));
}

int CNavalCombat::GetSaveKey() const
{
    return TOKEN_naval_combat;
}

void CNavalCombat::Begin()
{
    // The plain casts hold because CreateCombatants gives a naval battle two naval sides.
    auto& attacker = static_cast<CNavalCombatant&>(GetAttacker());
    auto& defender = static_cast<CNavalCombatant&>(GetDefender());
    // The generator's draws are never negative: a bonus of 0.000 to 0.190.
    attacker.SetPositioningBonus(CFixedPoint::FromRaw(static_cast<std::int32_t>(GetRandom() % POSITIONING_SIDES * POSITIONING_STEP)));
    // The attacker draws first and the defender second; swapping the calls would hand each side
    // the other's number from the same random sequence. A draw of 47 leaves 7, which becomes raw
    // 70, or 0.070.
    defender.SetPositioningBonus(CFixedPoint::FromRaw(static_cast<std::int32_t>(GetRandom() % POSITIONING_SIDES * POSITIONING_STEP)));
    attacker.UpdatePositioning();
    defender.UpdatePositioning();
    CCombat::Begin();
}

void CNavalCombat::Finish()
{
    // A battle resolved at once is not recorded here, but still goes through the base end.
    if (!IsResolvedAtOnce())
        GetCombatServices().RecordNavalEnd(*this);
    CCombat::Finish();
}

bool CNavalCombat::Update()
{
    if (CCombat::Update())
        return true;
    // Returns before the draw, so the first two hours can neither end the battle this way nor use
    // up a random number.
    if (GetDuration() <= NAVAL_SAFE_HOURS)
        return false;
    const CProvince* location = GetLocation();
    const std::int64_t threshold = GetDisengageThreshold(location != nullptr && location->IsNightNow());
    // The threshold is a chance out of 1000: at 24, draws with a remainder of 0 to 23 go on to the
    // units.
    if (GetRandom() % 1000 >= threshold)
        return false;
    for (CCombatant* side : {&GetAttacker(), &GetDefender()})
    {
        // Counting the hours changes no side's list: walked as it stands,
        // so that a running battle allocates nothing.
        for (CUnit* unit : side->GetUnits())
        {
            // Counts build up over the rounds that pass the draw. The first unit able to disengage
            // ends the battle, and the units after it, the attacker's being first, are not counted
            // this round.
            unit->SetDisengage(unit->GetDisengage() + 1);
            if (unit->CanDisengage())
                return true;
        }
    }
    return false;
}

int CNavalCombat::GetDisengageThreshold(bool night) const
{
    std::int64_t wind = 0;
    std::int64_t precipitation = 0;
    if (const CProvince* location = GetLocation())
    {
        wind = location->GetWeather().GetWindSpeed().GetRaw();
        precipitation = location->GetWeather().GetPrecipitation().GetRaw();
    }
    // The sum is in raw thousandths and the last division cuts it to a whole number. In hour 3 of
    // a dry, windless night it is 3000 + 10000 + 11000 = 24000, giving 24; by day it is 14000,
    // giving 14. A precipitation of 2.000 adds 660, which alone does not lift the night's 24.
    return static_cast<int>((std::int64_t{GetDuration()} * CFixedPoint::ONE + BASE_THRESHOLD +
                             (night ? NIGHT_BONUS : DAY_BONUS) + wind * WIND_FACTOR / CFixedPoint::ONE +
                             precipitation * PRECIPITATION_FACTOR / CFixedPoint::ONE) /
                            CFixedPoint::ONE);
}

void CAirCombat::CreateCombatants()
{
    SetCombatants(std::make_unique<CAirCombatant>(*this, true), std::make_unique<CAirCombatant>(*this, false));
}

int CAirCombat::GetSaveKey() const
{
    return TOKEN_air_combat;
}

void CAirCombat::Finish()
{
    GetCombatServices().RecordAirEnd(*this);
    CCombat::Finish();
}

bool CAirCombat::Update()
{
    if (CCombat::Update())
        return true;
    // A duration of 3 still goes on and one of 4 ends the battle, unless the base round ended it
    // earlier.
    return GetDuration() > AIR_ROUNDS;
}

// Returns null for a number that is no kind, 0 included, so callers must test the result.
std::unique_ptr<CCombat> CreateCombat(int kind)
{
    std::unique_ptr<CCombat> battle;
    switch (kind)
    {
    case CCombat::KIND_LAND: battle = std::make_unique<CLandCombat>(); break;
    case CCombat::KIND_NAVAL: battle = std::make_unique<CNavalCombat>(); break;
    case CCombat::KIND_AIR: battle = std::make_unique<CAirCombat>(); break;
    case CCombat::KIND_GROUND_BOMBING: battle = std::make_unique<CGroundBombing>(); break;
    case CCombat::KIND_LAND_BOMBING: battle = std::make_unique<CLandBombing>(); break;
    case CCombat::KIND_NAVAL_BOMBING: battle = std::make_unique<CNavalBombing>(); break;
    default: return nullptr;
    }
    // Done after construction because the call is virtual and each side is given the finished
    // battle object; the caller receives a battle with both sides in place.
    battle->CreateCombatants();
    return battle;
}
