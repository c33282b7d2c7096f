// What a unit computes for its presence on the map: fighting and idle state,
// the arrow's length and kind, the counters' figures, symbol and flags, the
// fleet's invasion target and the heading towards the next province. The
// graphics owner draws it; the game state changed here changes on every
// machine alike, with a view or without.

#include "units/unit.h"

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "maths/fixed_point.h"
#include "maths/mersenne_twister.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit_graphics.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Derives from a unit's state the figures, flags, arrow and symbol that the map shows, and reports
// fights and rebuilds to the attached CUnitGraphics. That pointer may be null and is tested before
// each use, so the countdowns and flags set here do not depend on it. CNavy::UpdateCounterFlags
// runs the base version first and then refreshes the intel level. CArmy keeps its symbol until its
// change count moves, and CNavy finds its invasion target among the armies it carries.
constexpr int KNOWN_INTEL = 7;
constexpr int MAX_FIGURE = 9;
constexpr std::int64_t LOW_SUPPLY = 50;
// StopAttacking adds a random part to this base: a draw of 13 gives 8 + 13 % 8 = 13, and
// non-negative draws give 8 to 15.
constexpr int AT_SEA_BASE = 8;
constexpr int AT_SEA_SPREAD = 8;
// Within this many pixels of either edge, a province may lie across the
// map's east-west seam from its neighbour.
constexpr int SEAM_MARGIN = 200;

enum ECounterSymbol
{
    SYMBOL_HEADQUARTERS = 0,
    SYMBOL_LIGHT = 1,
    SYMBOL_INFANTRY = 2,
    SYMBOL_ARMOUR = 3,
    SYMBOL_FAST = 4,
    SYMBOL_SECURITY = 5,
    SYMBOL_MOUNTAIN = 6,
    SYMBOL_MARINE = 7,
    SYMBOL_PARATROOPER = 8,
    SYMBOL_EMPTY = 9,
};

// The statistic over the scale, to the nearest whole number (ties to even),
// at most 9.
int ScaleFigure(CFixedPoint value, std::int64_t scale)
{
    const std::int64_t raw = value.GetRaw();
    std::int64_t whole = raw / scale;
    // Comparing twice the remainder with the scale avoids halves. With a scale of 25000, 37500
    // ties at 1 and goes up to 2, while 62500 ties at 2 and stays. The remainder has the value's
    // sign, hence the second branch for negative values.
    const std::int64_t twice = 2 * (raw % scale);
    if (twice > scale || (twice == scale && whole % 2 != 0))
        ++whole;
    else if (twice < -scale || (twice == -scale && whole % 2 != 0))
        --whole;
    return static_cast<int>(std::min<std::int64_t>(whole, MAX_FIGURE));
}

// The attack or defence class of the unit's kind.
int GetCounterFigure(const CUnit& unit, bool attack)
{
    const CSubUnitDefinition& stats = unit.GetStatistics();
    const auto sum = [&stats](EUnitStatistic a, EUnitStatistic b) {
        return SaturatedRaw(std::int64_t{stats.GetStatistic(a).GetRaw()} + stats.GetStatistic(b).GetRaw());
    };
    if (unit.AsNavy() != nullptr)
        return ScaleFigure(stats.GetStatistic(attack ? STAT_SEA_ATTACK : STAT_SEA_DEFENCE), 25 * RAW_ONE);
    if (unit.AsAir() != nullptr)
        return ScaleFigure(stats.GetStatistic(attack ? STAT_AIR_ATTACK : STAT_AIR_DEFENCE), 10 * RAW_ONE);
    if (attack)
        return ScaleFigure(sum(STAT_SOFT_ATTACK, STAT_HARD_ATTACK), 6 * RAW_ONE);
    return ScaleFigure(sum(STAT_DEFENSIVENESS, STAT_TOUGHNESS), 16 * RAW_ONE);
}

bool IsOfSlot(const CSubUnit& subUnit, ESubUnitSlot slot)
{
    const CSubUnitDefinition& type = CSubUnitDataBase::GetInstance().GetSlot(slot);
    return type.IsValid() && subUnit.GetType().GetIndex() == type.GetIndex();
}

bool HasMilitaryAccess(const CCountryTag& from, const CCountryTag& to)
{
    const CCountry* country = from.GetCountry();
    const CDiplomacyStatus* status = country != nullptr ? country->GetRelation(to.GetIndex()) : nullptr;
    return status != nullptr && status->HasMilitaryAccess();
}
} // namespace

CUnitGraphics::~CUnitGraphics() = default;

// Needs both a graphics owner and an in-game view, otherwise neither the province nor the sound is
// touched. A unit without a location still plays its sound.
void CUnit::OnSelected(CSelection&)
{
    const CCurrentGameState* current = CCurrentGameState::Peek();
    CPlayerScreen* view = current != nullptr ? current->GetInGameIdler() : nullptr;
    if (m_Graphics == nullptr || view == nullptr)
        return;
    if (m_Location != nullptr)
        m_Location->SetSelectedUnit(*this);
    view->PlayInterfaceSound(AsNavy() != nullptr ? "navy_selected" : AsAir() != nullptr ? "air_selected" : "army_selected");
}

void CUnit::OnDeselected()
{
    if (m_Graphics != nullptr && m_Location != nullptr)
        m_Location->ClearSelectedUnit();
}

void CUnit::SetGraphicsOwner(CUnitGraphics* graphics)
{
    // The previous owner is told before the pointer is replaced, since afterwards nothing here
    // could reach it. Setting the same owner again skips this.
    if (m_Graphics != nullptr && m_Graphics != graphics)
        m_Graphics->ForgetUnit(*this);
    m_Graphics = graphics;
}

void CUnit::StartAttacking(bool asAttacker)
{
    m_Disengage = 0;
    m_PossibleRetreat = 0;
    if (m_Graphics != nullptr)
        m_Graphics->ShowFighting(*this, asAttacker);
    if (CNavy* navy = AsNavy())
        navy->JoinCarrierAirGroups();
}

// Only an air unit returns its order's type; the others return 0. With keepNaval set, armies and
// fleets leave at once, before the idle state is shown and before a number is drawn.
int CUnit::StopAttacking(bool keepNaval)
{
    if (keepNaval && !IsAir())
        return 0;
    if (m_Graphics != nullptr)
        m_Graphics->ShowIdle(*this);
    if (IsAir())
        return GetOrder().GetType();
    // The countdown is drawn on every machine, so that peers with and
    // without a map view stay in step.
    if (CNavy* navy = AsNavy(); navy != nullptr && !keepNaval)
        navy->SetAtSea(AT_SEA_BASE + GetRandom() % AT_SEA_SPREAD);
    return 0;
}

CFixedPoint CUnit::GetArrowLength() const
{
    // Each step left on the path counts as the same distance: 2.500 with four provinces gives
    // 10.000, and an empty path gives 0.
    return SaturatedRaw(std::int64_t{GetStepDistance().GetRaw()} * static_cast<std::int64_t>(m_Path.size()));
}

// The tests run in order of precedence: a unit that retreats into hostile territory gets the
// retreat arrow, not the attack one.
const char* CUnit::GetArrowKind() const
{
    if (IsAmphibiousLanding(false))
        return "unitInvasionArrow";
    if (IsRetreating())
        return "retreatArrow";
    if (IsMovingIntoHostileTerritory())
        return "attackArrow";
    if (GetOrder().GetType() == TOKEN_strategic_redeployment)
        return "stratArrow";
    return "moveArrow";
}

int CUnit::GetCounterFigure1() const
{
    // An intel level below 7 hides the figure, and -1 stands for that.
    return m_IntelLevel < KNOWN_INTEL ? -1 : GetCounterFigure(*this, true);
}

int CUnit::GetCounterFigure2() const
{
    return m_IntelLevel < KNOWN_INTEL ? -1 : GetCounterFigure(*this, false);
}

void CUnit::UpdateCounterFlags(int first, int second)
{
    m_CounterValues = {first, second};
    const CCountryTag player = GetUnitServices().GetLocalPlayer();
    // Without a valid local player the three flags below are off, as they are for other countries'
    // units.
    const bool local = player.IsValid() && GetOwner() == player;
    m_WaitingToAttack = local && !IsInCombat() && !IsRetreating() && m_AttackDelay.GetRaw() > 0;
    // Either stock is enough: a raw 49 (0.049) sets the flag, 50 does not.
    m_LowSupplyFlag = local && (m_Supplies.GetRaw() < LOW_SUPPLY || m_Fuel.GetRaw() < LOW_SUPPLY);
    m_UpgradeFlag = local && GetUnitOwners().HasUpgradeConstructions(*this);
}

void CNavy::UpdateCounterFlags(int first, int second)
{
    CUnit::UpdateCounterFlags(first, second);
    const int before = GetIntelLevel();
    UpdateIntelLevel();
    // The map's frame asks the owner itself: the hour's refresh flag is the
    // game's, the same on every machine.
    if (GetIntelLevel() != before && GetGraphicsOwner() != nullptr)
        GetGraphicsOwner()->RebuildMapGraphics(*this);
}

bool CUnit::GetNextProvinceHeading(float& angle) const
{
    const CProvince* next = m_Path.empty() ? nullptr : FindProvince(m_Path.front());
    if (m_Location == nullptr || next == nullptr || m_Location->GetTemplate() == nullptr || next->GetTemplate() == nullptr)
        return false;
    const int width = CMap::GetInstance()->GetWidth();
    const int x0 = m_Location->GetTemplate()->GetCentreX();
    int x1 = next->GetTemplate()->GetCentreX();
    // On a map 5000 wide, going from 4950 to 30 is a difference of 4920, above 4800, so x1 becomes
    // 5030 and the step is +80 instead of -4920.
    if (std::abs(x0 - x1) > width - SEAM_MARGIN)
    {
        if (x1 < SEAM_MARGIN)
            x1 += width;
        else if (x1 > width - SEAM_MARGIN)
            x1 -= width;
    }
    const int dy = next->GetTemplate()->GetCentreY() - m_Location->GetTemplate()->GetCentreY();
    // The quarter turn makes a heading of 0 point towards growing y; a neighbour straight along
    // growing x gives minus half pi.
    angle = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(x1 - x0)) - std::numbers::pi / 2);
    return true;
}

// One atomic word holds the change count in its upper half and the symbol plus one in its lower
// half, so a reader cannot pair a count with another count's symbol. The plus one keeps 0 free for
// nothing kept: symbol 3 is stored as 4. A change that does not move the count leaves the old
// symbol standing.
int CArmy::ComputeDisplayType() const
{
    const std::uint64_t changes = GetValuesChanged();
    const std::uint64_t kept = m_KeptSymbol.load(std::memory_order_relaxed);
    if (kept != 0 && kept >> 32 == changes)
        return static_cast<int>(kept & 0xFFFFFFFFU) - 1;
    const int symbol = WorkOutDisplayType();
    m_KeptSymbol.store(changes << 32 | static_cast<std::uint64_t>(symbol + 1), std::memory_order_relaxed);
    return symbol;
}

int CArmy::WorkOutDisplayType() const
{
    const auto& subUnits = GetSubUnits();
    // Returning here also keeps the averages below from dividing by zero.
    if (subUnits.empty())
        return SYMBOL_EMPTY;
    const auto any = [&subUnits](std::initializer_list<ESubUnitSlot> slots) {
        for (const std::unique_ptr<CSubUnit>& subUnit : subUnits)
            for (const ESubUnitSlot slot : slots)
                if (IsOfSlot(*subUnit, slot))
                    return true;
        return false;
    };
    std::int64_t softness = 0;
    std::int64_t speed = 0;
    std::int64_t narrow = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : subUnits)
    {
        softness += subUnit->GetType().GetStatistic(STAT_SOFTNESS).GetRaw();
        speed += subUnit->GetType().GetStatistic(STAT_MAXIMUM_SPEED).GetRaw();
        if (subUnit->GetType().GetStatistic(STAT_COMBAT_WIDTH).GetRaw() < RAW_ONE)
            ++narrow;
    }
    const auto count = static_cast<std::int64_t>(subUnits.size());
    // The order of the tests decides mixed armies: one headquarters brigade outranks the rest,
    // then comes average softness. Values of 0.300 and 0.600 average 450, below 500, so such an
    // army counts as armour even with a marine brigade in it.
    if (any({SLOT_HQ_BRIGADE}))
        return SYMBOL_HEADQUARTERS;
    if (softness / count < RAW_ONE / 2)
        return SYMBOL_ARMOUR;
    if (any({SLOT_POLICE_BRIGADE, SLOT_GARRISON_BRIGADE, SLOT_MILITIA_BRIGADE}))
        return SYMBOL_SECURITY;
    if (any({SLOT_BERGSJAEGER_BRIGADE}))
        return SYMBOL_MOUNTAIN;
    if (any({SLOT_MARINE_BRIGADE}))
        return SYMBOL_MARINE;
    if (any({SLOT_PARATROOPER_BRIGADE}))
        return SYMBOL_PARATROOPER;
    if (speed / count >= 6 * RAW_ONE)
        return SYMBOL_FAST;
    // At least half have to be narrow: two of three give 4 >= 3, while one of three gives 2 and
    // falls through to infantry.
    if (2 * narrow >= count)
        return SYMBOL_LIGHT;
    return SYMBOL_INFANTRY;
}

// The first carried army that qualifies decides, and one that fails a test is passed over. It must
// be off land with a path and a ready sub-unit, and only the first province of its path is
// considered.
CProvince* CNavy::GetInvasionTarget() const
{
    for (const CArmy* army : GetCarriedUnits())
    {
        if (army->GetPath().empty() || IsLandProvince(army->GetLocation()) || !army->HasReadySubUnit())
            continue;
        CProvince* next = FindProvince(army->GetPath().front());
        const CCountry* owner = army->GetOwner().GetCountry();
        if (IsLandProvince(next) && owner != nullptr && owner->IsAtWarWith(next->GetController(), next))
            return next;
    }
    return nullptr;
}

// Any one link is enough: owning the fleet, controlling the target, or military access in the
// fleet owner's or the controller's relation with the player.
bool CNavy::IsInvasionShownTo(const CProvince& target, const CCountryTag& player) const
{
    if (!player.IsValid())
        return false;
    const CCountryTag& controller = target.GetController();
    return GetOwner() == player || HasMilitaryAccess(GetOwner(), player) || controller == player ||
           HasMilitaryAccess(controller, player);
}
