// The combat manager: the hourly pass, the arrival handling, the end of
// battles after a change of war status, the sighting test and the saved form.

#include "combat/combat_manager.h"

#include "combat/battle_report.h"
#include "combat/combat.h"
#include "combat/combat_kinds.h"
#include "combat/combat_services.h"
#include "combat/combatant.h"
#include "combat/unit_battles.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/undeclared_war.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "map/unit_base_province.h"
#include "map/province_template.h"
#include "map/rebel_faction.h"
#include "map/rebel_type.h"
#include "maths/mersenne_twister.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "text/localised_text.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <thread>
#include <vector>

namespace
{
// The methods below that return a kind use 0 for "no battle", so no kind may take that number.
constexpr int KIND_GROUND_BOMBING = 4;
constexpr int KIND_LAND_BOMBING = 5;
constexpr int KIND_NAVAL_BOMBING = 6;

// While this is null, GetCurrent answers with the game state's own manager instead.
CCombatManager* g_Current = nullptr;
// Taken during static initialisation, so it names the thread that loads the program; that thread
// must also be the one that runs the game.
const std::thread::id MAIN_THREAD = std::this_thread::get_id();

// The check is an assert: a build with NDEBUG skips it, so callers have to keep to the main thread
// themselves.
void AssertMainThread()
{
    assert(std::this_thread::get_id() == MAIN_THREAD);
}

bool IsArmy(const CUnit& unit)
{
    return unit.AsArmy() != nullptr;
}

// An army aboard a fleet or an air unit.
bool IsAboard(const CUnit& unit)
{
    const CArmy* army = unit.AsArmy();
    return army != nullptr && (army->GetCarryingNavy() != nullptr || army->GetCarryingAir() != nullptr);
}

// A unit counts as moving for as long as its path holds a step, whether or not its location has
// changed yet.
bool IsMoving(const CUnit& unit)
{
    return !unit.GetPath().empty();
}

// A unit can be in several battles, so the question is put for one province only. Bombings are
// asked for separately, through GetBombing.
bool IsInBattleAt(const CUnit& unit, const CProvince& province)
{
    const std::vector<CCombat*>& battles = CUnitBattles::GetInstance().GetBattles(unit);
    return std::any_of(battles.begin(), battles.end(),
                       [&province](const CCombat* battle) { return battle->GetLocation() == &province; });
}

// The battle cool-down: an air unit fresh from battles neither joins nor starts one.
bool IsCoolingDown(const CUnit& unit)
{
    return unit.IsAir() && unit.GetAirCombatHours() > 0;
}

// Rebels are hostile to everyone, other rebels included. Between countries a declared war counts
// everywhere, an undeclared one only in the provinces it covers, and a missing relation counts as
// peace.
bool IsHostileFor(const CCountryTag& candidate, const CUnit& other, const CProvince& province)
{
    if (other.GetOwner().IsRebel() || candidate.IsRebel())
        return true;
    const CCountry* country = candidate.GetCountry();
    const CDiplomacyStatus* status = country != nullptr ? country->GetRelation(other.GetOwner().GetIndex()) : nullptr;
    if (status == nullptr)
        return false;
    if (status->HasWar())
        return true;
    const CUndeclaredWar* undeclared = status->GetUndeclaredWar();
    return undeclared != nullptr && undeclared->CoversProvince(province);
}

// Multiplies two raw fixed-point numbers and takes the doubled scale out again: a factor of
// RAW_ONE leaves the value as it is. Multiplying before dividing keeps the fraction, and what
// remains below one raw step is cut off.
std::int64_t Product(std::int64_t value, std::int64_t factor)
{
    return value * factor / RAW_ONE;
}

// The level that the unit's owner has in the province where the unit stands. Without a location,
// or with an owner outside the province's table, it is -1, which fails each of the thresholds in
// CanIntercept.
int IntelOn(const CUnit& unit)
{
    const CProvince* location = unit.GetLocation();
    const int index = unit.GetOwner().GetIndex();
    if (location == nullptr || index < 0 || index >= location->GetIntelLevelCount())
        return -1;
    return location->GetIntelLevel(index);
}
} // namespace

CCombatManager::CCombatManager() = default;

CCombatManager::~CCombatManager()
{
    // Without this GetCurrent would go on handing out a destroyed manager. A different manager set
    // in the meantime is left in place.
    if (g_Current == this)
        g_Current = nullptr;
    m_Battles.RemoveAll();
}

// A manager set explicitly goes before the one of the game state; with neither there is none, and
// callers must test for null.
CCombatManager* CCombatManager::GetCurrent()
{
    if (g_Current != nullptr)
        return g_Current;
    CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? &state->GetCombatManager() : nullptr;
}

void CCombatManager::SetCurrent(CCombatManager* manager)
{
    g_Current = manager;
}

// Looks up the address without reading the battle, so it may be asked about a battle that has been
// deleted.
bool CCombatManager::IsListed(const CCombat& battle) const
{
    return m_Listed.find(&battle) != m_Listed.end();
}

// The one place where a battle enters m_Battles. List and address set must change together, or
// IsListed would give wrong answers to the hourly pass.
void CCombatManager::List(CCombat& battle, bool atHead)
{
    if (atHead)
        m_Battles.AddHead(&battle);
    else
        m_Battles.AddTail(&battle);
    m_Listed.insert(&battle);
}

void CCombatManager::AddCombat(CCombat& battle)
{
    // Adding at the head reverses the order of bombings: A followed by B gives B, A, with the
    // other battles after them in the order they came.
    List(battle, battle.IsBombing());
}

void CCombatManager::Update()
{
    AssertMainThread();
    m_History.Purge(GetUnitServices().GetDate());
    // The pass walks a copy because beginning, fighting and ending battles can add to and remove
    // from m_Battles.
    std::vector<CCombat*> pass;
    pass.reserve(static_cast<std::size_t>(m_Battles.GetSize()));
    for (CCombat* battle : m_Battles)
        pass.push_back(battle);
    // From here on RemoveCombat keeps removed battles in memory, so the pointers left in the copy
    // can still be compared with m_Listed.
    m_InPass = true;
    for (CCombat* battle : pass)
    {
        // A battle that something else ended during the pass is gone: its
        // entry is passed over (the list no longer holds it).
        if (!IsListed(*battle))
            continue;
        // A new battle begins and fights its first round in the same hour.
        if (!battle->IsStarted())
            battle->Begin();
        // The round itself may have led to the battle's removal; the second test keeps it from
        // being finished and entered into the history twice.
        if (battle->Update() && IsListed(*battle))
            EndCombat(*battle);
    }
    // Lowered only after the last battle of the copy, since the deferred battles may be deleted
    // once nothing walks that copy any more.
    m_InPass = false;
    for (CCombat* battle : m_Deferred)
        delete battle;
    m_Deferred.clear();
}

// Ends the battle's life in a fixed order: finish, unlist, deselect, detach, record, delete.
// Outside the hourly pass the reference is dead when this returns.
void CCombatManager::RemoveCombat(CCombat& battle)
{
    // Finish runs while the battle is still listed and still has its units and its province.
    battle.Finish();
    for (CList<CCombat*>::CNode* node = m_Battles.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() == &battle)
        {
            // One call takes out one list node and one matching address; erasing by iterator
            // removes a single entry of the multiset, where erasing by value would remove every
            // equal one.
            m_Battles.RemoveNode(node);
            m_Listed.erase(m_Listed.find(&battle));
            break;
        }
    // The selection has to go before the battle does, or it would point at deleted memory.
    if (battle.IsSelected())
        GetCombatServices().ClearSelection();
    battle.Detach();
    // The history entry is made after Detach, so it can use only what the battle keeps once it has
    // let go of its units and its province.
    m_History.AddEntry(battle, GetUnitServices().GetDate());
    // During the pass the address must stay taken: a battle created later in the same hour could
    // otherwise get it and be mistaken for an entry of the copy.
    if (m_InPass)
        m_Deferred.push_back(&battle);
    else
        delete &battle;
}

void CCombatManager::EndCombat(CCombat& battle)
{
    AssertMainThread();
    // Read first, because after RemoveCombat the battle is detached and perhaps deleted.
    CProvince* province = battle.GetLocation();
    RemoveCombat(battle);
    if (province != nullptr)
        RerunArrivals(*province);
}

// Each unit of the province once, the scan starting from the head after
// every unit; it stops when a scan finds no unit left to handle (units
// marked removed are not counted).
void CCombatManager::RerunArrivals(CProvince& province)
{
    // These pointers are compared and never followed, so a unit may leave the province while
    // another is being handled. A unit that leaves and comes back is not handled again.
    std::vector<const CUnit*> handled;
    for (;;)
    {
        // An arrival can start battles and change the unit list, so no node is kept from one
        // arrival to the next.
        CUnit* next = nullptr;
        for (const CList<CUnit*>::CNode* node = province.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
            if (!node->IsRemoved() && std::find(handled.begin(), handled.end(), node->GetValue()) == handled.end())
            {
                next = node->GetValue();
                break;
            }
        if (next == nullptr)
            return;
        handled.push_back(next);
        HandleUnitArrival(*next, province);
    }
}

void CCombatManager::EndCountryCombats(CCountry* country)
{
    AssertMainThread();
    if (country == nullptr)
        return;
    // Collected before anything ends, because EndCombat changes the battle lists this loop walks.
    // A battle with three of the country's units turns up three times and is kept once.
    std::vector<CCombat*> dead;
    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        for (CCombat* battle : CUnitBattles::GetInstance().GetBattles(*unit))
            if (!battle->AreSidesAtWar() && std::find(dead.begin(), dead.end(), battle) == dead.end())
                dead.push_back(battle);
    // Ending one battle runs arrivals again, which may affect the others. IsListed must come
    // first: it needs the address only, while AreSidesAtWar reads a battle that may already be
    // deleted.
    for (CCombat* battle : dead)
        if (IsListed(*battle) && !battle->AreSidesAtWar())
            EndCombat(*battle);
    // Arrivals may not add or remove the country's units; the walk keeps a copy regardless.
    std::vector<CUnit*> units;
    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        units.push_back(unit.get());
    // Units freed by the battles just ended, and those that had none, get the chance to join,
    // start or occupy under the new war status. Retreating units and units without a location are
    // left out.
    for (CUnit* unit : units)
        if (CUnitBattles::GetInstance().GetBattles(*unit).empty() && !unit->IsRetreating() &&
            unit->GetLocation() != nullptr)
            HandleUnitArrival(*unit, *unit->GetLocation());
}

// The steps build on each other: join a running battle, else start one, else take the province;
// for aircraft with a target here the bombing follows. Later steps look at the unit's state anew
// instead of using the earlier results.
void CCombatManager::HandleUnitArrival(CUnit& unit, CProvince& province)
{
    AssertMainThread();
    if (const CArmy* army = unit.AsArmy())
    {
        // An army aboard a moving fleet does nothing yet. Aboard a fleet at rest it goes on and
        // may fight, but the IsAboard test below keeps it from taking the province.
        if (army->GetCarryingNavy() != nullptr && IsMoving(*army->GetCarryingNavy()))
            return;
        if (army->GetCarryingAir() != nullptr)
            return;
    }
    // The province numbered 0 takes no part in battles or occupation.
    if (province.GetProvinceID() == 0)
        return;
    if (!IsInBattleAt(unit, province))
        JoinCombat(province, unit);
    // Asked again because JoinCombat may just have put the unit into a battle here.
    if (!IsInBattleAt(unit, province))
        StartCombat(province, unit);
    // Control needs a unit free of battle everywhere, not only here, and one that really stands in
    // the province: a caller may pass a province other than the unit's location.
    if (CUnitBattles::GetInstance().GetBattles(unit).empty() && !unit.IsOutsideAccess() && IsLandProvince(province) &&
        !unit.IsRetreating() && IsArmy(unit) && province.GetOwner().IsValid() && unit.GetLocation() == &province &&
        !IsAboard(unit))
        TakeControl(unit, province);
    if (unit.IsAir() && unit.GetOrder().TargetsProvince(province))
    {
        // Joining comes first because a province holds one bombing; a new one is tried only if the
        // unit is still in none.
        JoinProvinceBombing(unit, province);
        if (CUnitBattles::GetInstance().GetBombing(unit) == nullptr)
            StartBombing(province, unit);
    }
}

// Offers the unit to the province's battles in list order and stops at the first that accepts.
// Returns that battle's kind, or 0. Bombings are not in this list; JoinProvinceBombing deals with
// them.
int CCombatManager::JoinCombat(CProvince& province, CUnit& unit)
{
    if (IsCoolingDown(unit) || (unit.IsAir() && !unit.GetOrder().SeeksAirCombat()))
        return 0;
    for (const CList<CCombat*>::CNode* node = province.GetBattles().GetHead(); node != nullptr; node = node->GetNext())
    {
        if (node->IsRemoved())
            continue;
        CCombat* battle = node->GetValue();
        const int kind = battle->GetKind();
        // Armies go to land battles, fleets to naval ones and aircraft to air ones; a battle of
        // another kind is never asked.
        if ((kind == CCombat::KIND_LAND && !IsArmy(unit)) || (kind == CCombat::KIND_NAVAL && !unit.IsNaval()) ||
            (kind == CCombat::KIND_AIR && !unit.IsAir()))
            continue;
        if (battle->AddUnit(unit))
            return kind;
    }
    return 0;
}

// Finds the first unit here that this one can and will engage, and opens a battle with the
// newcomer as the attacker. Returns the kind, or 0 when nothing starts.
int CCombatManager::StartCombat(CProvince& province, CUnit& unit)
{
    if (IsInBattleAt(unit, province) || IsCoolingDown(unit) || (unit.IsAir() && !unit.GetOrder().SeeksAirCombat()))
        return 0;
    // Among the country's own units alone the walk below finds no enemy.
    const int owner = unit.GetOwner().GetIndex();
    // A negative index is left out of this shortcut, so units of such owners go through the full
    // walk.
    if (owner >= 0 && province.GetSoleUnitOwner() == owner)
        return 0;
    int kind = 0;
    CUnit* enemy = nullptr;
    for (const CList<CUnit*>::CNode* node = province.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
    {
        if (node->IsRemoved())
            continue;
        CUnit* other = node->GetValue();
        // A country's own units never fight each other: passed over before the full test.
        if (other == &unit || other->GetOwner().GetIndex() == unit.GetOwner().GetIndex() ||
            !unit.CanEngage(*other, false, province) || !unit.WillEngage(*other))
            continue;
        // The first engageable unit fixes the kind. At sea a failed sighting test ends the whole
        // attempt: with two enemy fleets present, missing the first means the second is not tried.
        if (other->IsAir())
            kind = CCombat::KIND_AIR;
        else if (IsLandProvince(province))
            kind = CCombat::KIND_LAND;
        else if (unit.GetSubUnitCount() == 0 || !CanIntercept(unit, *other))
            return 0;
        else
            kind = CCombat::KIND_NAVAL;
        enemy = other;
        break;
    }
    // One battle of each kind fits into a province. This is tested after the walk, so the sighting
    // test has made its random draws even when nothing starts.
    if (enemy == nullptr || province.HasBattleOfKind(kind))
        return 0;
    CCountry* country = unit.GetOwner().GetCountry();
    const CCountry* holder = province.GetOwner().GetCountry();
    // Threat rises where the province has no valid controller, or where its owner, who need not be
    // its controller, is an enemy of the attacker.
    if (country != nullptr && (!province.GetController().IsValid() || (holder != nullptr && holder->IsEnemy(unit.GetOwner()))))
    {
        const EMilitaryDefine define = kind == CCombat::KIND_LAND    ? EMilitaryDefine::LAND_COMBAT_THREAT_IMPACT
                                       : kind == CCombat::KIND_NAVAL ? EMilitaryDefine::NAVAL_COMBAT_THREAT_IMPACT
                                                                     : EMilitaryDefine::AIR_COMBAT_THREAT_IMPACT;
        country->IncreaseThreat(MilitaryDefine(define), CFixedPoint(1));
    }
    CreateCombat(province, kind, unit, enemy);
    return kind;
}

CCombat* CCombatManager::CreateCombat(CProvince& province, int kind, CUnit& attacker, CUnit* defender)
{
    // The leading colons select the free factory function; without them the name would mean this
    // method.
    std::unique_ptr<CCombat> made = ::CreateCombat(kind);
    if (made == nullptr)
        return nullptr;
    // From here the manager owns the battle through its list, and RemoveCombat or Clear must
    // delete it.
    CCombat& battle = *made.release();
    AddCombat(battle);
    battle.SetLocation(&province);
    // The two opponents are put on their sides directly. The remaining units are only offered
    // through AddUnit, which can turn them down.
    battle.JoinSide(attacker, true);
    if (defender != nullptr)
        battle.JoinSide(*defender, false);
    for (const CList<CUnit*>::CNode* node = province.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
    {
        if (node->IsRemoved())
            continue;
        CUnit* other = node->GetValue();
        if (other == &attacker || other == defender)
            continue;
        // An ordinary battle is offered every other unit. A bombing is offered aircraft, plus
        // armies for a land bombing or fleets for a naval one; a ground bombing gets aircraft
        // alone.
        const bool offered = !battle.IsBombing() || other->IsAir() || (kind == KIND_LAND_BOMBING && IsArmy(*other)) ||
                             (kind == KIND_NAVAL_BOMBING && other->IsNaval());
        if (offered)
            battle.AddUnit(*other);
    }
    const CProvinceBuilding* port = province.GetNavalBaseBuilding();
    // Fleets lying in the naval base are in a list of their own, which the walk above does not
    // reach. They are offered when the bomber's order attacks ships and the base has at least size
    // one.
    if (battle.IsBombing() && attacker.GetOrder().AttacksShips() && province.GetOwner().IsValid() && port != nullptr &&
        port->GetCurrentSize().GetRaw() >= CFixedPoint::ONE)
    {
        // Offering a fleet never changes the base's list: the walk goes over it as it stands.
        for (const CList<CUnit*>::CNode* node = province.GetNavalBase().GetUnits().GetHead(); node != nullptr;
             node = node->GetNext())
        {
            CUnit* fleet = node->IsRemoved() ? nullptr : node->GetValue();
            if (fleet != nullptr && fleet != &attacker && fleet != defender && fleet->IsNaval() &&
                !battle.GetDefender().HasUnit(*fleet))
                battle.AddUnit(*fleet);
        }
    }
    // JoinCombat searches the battle list and JoinProvinceBombing the single bombing slot, so each
    // kind must be registered where its joiners look. A slot already taken is not overwritten.
    if (!battle.IsBombing())
        province.AddBattle(&battle);
    else if (province.GetCurrentBattle() == nullptr)
        province.SetCurrentBattle(&battle);
    return &battle;
}

int CCombatManager::JoinProvinceBombing(CUnit& unit, CProvince& province)
{
    CCombat* bombing = province.GetCurrentBattle();
    // A unit that attacked recently or is already in a bombing stays out; being in an ordinary
    // battle does not matter here.
    if (bombing == nullptr || unit.GetRecentAttackHours() > 0 || CUnitBattles::GetInstance().GetBombing(unit) != nullptr)
        return 0;
    const int kind = bombing->GetKind();
    // Aircraft pass this test for any kind of bombing.
    if ((IsArmy(unit) && kind != KIND_LAND_BOMBING) || (unit.IsNaval() && kind != KIND_NAVAL_BOMBING))
        return 0;
    return bombing->AddUnit(unit) ? kind : 0;
}

// Chooses what to bomb from the order and from who is present: the province itself when the order
// says so and an enemy controls it, otherwise the first suitable unit. Returns the kind, or 0.
int CCombatManager::StartBombing(CProvince& province, CUnit& bomber)
{
    if (CUnitBattles::GetInstance().GetBombing(bomber) != nullptr || bomber.GetRecentAttackHours() > 0)
        return 0;
    const COrder& order = bomber.GetOrder();
    int kind = 0;
    CUnit* target = nullptr;
    const CCountry* controller = province.GetController().GetCountry();
    // A ground bombing has no target unit: target stays null, and CreateCombat then leaves the
    // defending side to the units it offers.
    if (IsLandProvince(province) && order.BombsProvince() && controller != nullptr &&
        controller->IsEnemy(bomber.GetOwner()))
        kind = KIND_GROUND_BOMBING;
    else
        for (const CList<CUnit*>::CNode* node = province.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
        {
            if (node->IsRemoved())
                continue;
            CUnit* other = node->GetValue();
            if (other == &bomber)
                continue;
            bool wanted = false;
            // Aircraft are bombed only at their base, by an order that also covers the province
            // where the bomber is now.
            if (other->IsAir())
                wanted = other->IsAtBase() && order.AttacksGroundedAircraft() &&
                         bomber.GetLocation() != nullptr && order.TargetsProvince(*bomber.GetLocation());
            else if (other->IsNaval())
                wanted = order.AttacksShips() &&
                         (IsLandProvince(province) || (bomber.GetSubUnitCount() > 0 && CanIntercept(bomber, *other)));
            else
                wanted = order.AttacksArmies();
            if (wanted && bomber.CanEngage(*other, true, province) && bomber.WillEngage(*other))
            {
                target = other;
                // Grounded aircraft count as a land bombing just as armies do; only fleets make it
                // a naval one.
                kind = other->IsNaval() ? KIND_NAVAL_BOMBING : KIND_LAND_BOMBING;
                break;
            }
        }
    // A province holds one bombing: a bomber that may not join it waits
    // outside. The target search above still ran, for its sighting draws.
    if (kind == 0 || province.GetCurrentBattle() != nullptr)
        return 0;
    if (CreateCombat(province, kind, bomber, target) == nullptr)
        return 0;
    // Strategic bombing alone has a political price: threat for the bomber's country, and a dated
    // bombing impact for the target's owner or, without a target unit, for the province's
    // controller.
    if (order.GetType() == TOKEN_strategic_bomb)
    {
        if (CCountry* owner = bomber.GetOwner().GetCountry())
            owner->IncreaseThreat(MilitaryDefine(EMilitaryDefine::BOMBING_THREAT_IMPACT), CFixedPoint(1));
        CCountry* struck = target != nullptr ? target->GetOwner().GetCountry() : province.GetController().GetCountry();
        if (struck != nullptr)
            struck->GetStrategicWarfare().AddBombingImpact(GetUnitServices().GetDate(),
                                                           MilitaryDefine(EMilitaryDefine::STRAT_BOMBING_PENALTY));
    }
    return kind;
}

// Settles who would receive the province, gives up if a hostile army still stands there, and
// otherwise lets the province resolve its occupier.
void CCombatManager::TakeControl(CUnit& unit, CProvince& province)
{
    // Kept from before the change, so that the end of the method can tell whether control really
    // passed.
    const CCountryTag old = province.GetController();
    // A rebel unit's faction may hand the province on: to its country when
    // the faction seeks no independence, else to the old controller or the
    // owner it counts as friendly (the later test wins). So a province the
    // rebels hold goes back to such an owner as soon as one of their armies
    // stands in it.
    CCountryTag candidate = unit.GetOwner();
    if (candidate.IsRebel())
        if (const CCurrentGameState* state = CCurrentGameState::Peek())
            if (const CRebelFaction* faction = state->FindRebelFactionOfUnit(unit))
            {
                const CCountry* country = faction->GetCountryTag().GetCountry();
                if (faction->GetType() != nullptr && !faction->GetType()->HasIndependence() && country != nullptr &&
                    country->Exists())
                    candidate = faction->GetCountryTag();
                if (faction->IsFriendly(old))
                    candidate = old;
                if (faction->IsFriendly(province.GetOwner()))
                    candidate = province.GetOwner();
            }
    // A province whose controller is the candidate stays with it whatever the
    // other armies there (the occupier's resolution keeps a controller that
    // is not at war with the candidate): the quiet arrival ends here.
    if (old.GetIndex() == candidate.GetIndex() && old.GetCountry() != nullptr)
        return;
    for (const CList<CUnit*>::CNode* node = province.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
    {
        if (node->IsRemoved())
            continue;
        const CUnit* other = node->GetValue();
        // Retreating units, units that are not armies, and armies aboard a fleet or aircraft do
        // not hold a province.
        if (other == &unit || other->GetOwner().GetIndex() == unit.GetOwner().GetIndex() || other->IsRetreating() ||
            !IsArmy(*other) || IsAboard(*other))
            continue;
        // Hostility is measured against the country that would receive the province, which for
        // rebels may differ from the unit's owner. One such army is enough to leave control
        // unchanged.
        if (IsHostileFor(candidate, *other, province))
            return;
    }
    province.ResolveOccupier(candidate);
    const CCountryTag player = GetUnitServices().GetLocalPlayer();
    // Read again because ResolveOccupier may keep the old controller. The message appears only if
    // the local player held the province before and does not now.
    const CCountryTag now = province.GetController();
    if (player.IsValid() && old.GetIndex() == player.GetIndex() && now.GetIndex() != old.GetIndex())
        ShowProvinceLost(province);
}

// Builds the message's text values from the player's country and then names the new controller in
// them. It must run after the change of control, since it reads the controller from the province.
void CCombatManager::ShowProvinceLost(CProvince& province)
{
    const CCountryTag player = GetUnitServices().GetLocalPlayer();
    const CCountryTag controller = province.GetController();
    CMessage::CTextValues values;
    if (CCountry* country = player.GetCountry())
    {
        const CCountry::CTextParameters& parameters = country->UpdateTextParameters();
        values.assign(parameters.begin(), parameters.end());
    }
    values.emplace_back("MESSENGER", GetLocalisedText("MESSAGE_HEAD_MARS"));
    values.emplace_back("PROV", province.GetName());
    // A rebel controller is named by the faction holding the province.
    std::string name = controller.GetName();
    if (controller.IsRebel())
        if (const CCurrentGameState* state = CCurrentGameState::Peek())
            if (const CRebelFaction* faction = state->FindRebelFactionOfProvince(province.GetProvinceID()))
                name = faction->GetFactionName();
    // The country's own parameters may already hold a COUNTRY entry. It is overwritten so that the
    // text names the new controller and the key does not appear twice.
    auto existing = std::find_if(values.begin(), values.end(),
                                 [](const std::pair<std::string, std::string>& value) { return value.first == "COUNTRY"; });
    if (existing != values.end())
        existing->second = name;
    else
        values.emplace_back("COUNTRY", name);
    // The values are moved into the message, so they cannot be used after this call.
    GetBattleReportOutlet().Show(CMessage(CMessageHandler::GetInstance().GetMessageType(MESSAGE_PROVINCELOST),
                                          std::move(values), &province, {}, {}, controller, controller),
                                 false, false);
}

namespace
{
// A fleet is easier to find where a convoy was attacked today or yesterday.
std::int64_t AfterAttackFactor(const CUnit& target)
{
    const CProvince* location = target.GetLocation();
    if (!target.IsNaval() || location == nullptr)
        return RAW_ONE;
    // Widened to 64 bits before subtracting, so that distant dates cannot overflow. An attack on
    // day 100 counts on days 100 and 101; on day 102 the difference is 2 and the factor is one
    // again.
    const std::int64_t days = std::int64_t{GetUnitServices().GetDate().GetTotalDays()} -
                              location->GetLastConvoyAttack().GetTotalDays();
    return days == 0 || days == 1 ? MilitaryDefine(EMilitaryDefine::NAVAL_INTERCEPTION_AFTER_ATTACK_FACTOR).GetRaw()
                                  : RAW_ONE;
}
} // namespace

// First come the cases that rule a search out, then those in which the target is seen for certain,
// then one random draw for each pair of subunits until one succeeds. The early returns use no
// draws, so moving them changes the random sequence.
bool CCombatManager::CanIntercept(const CUnit& unit, const CUnit& target) const
{
    AssertMainThread();
    if (target.GetSubUnitCount() == 0)
        return false;
    // A fleet fresh from a battle stays at sea for a while without looking for another.
    if (const CNavy* navy = unit.AsNavy(); navy != nullptr && navy->GetAtSea() > 0)
        return false;
    const int order = unit.GetOrder().GetType();
    // A convoy raider does not look for fights itself, though it can still be the target of
    // another unit's search.
    if (order == TOKEN_convoy_raid)
        return false;
    // Units of computer-controlled countries do not search while rebasing, invading, transporting
    // or without an order; a human player's units do.
    if (const CCountry* country = unit.GetOwner().GetCountry();
        country != nullptr && GetUnitServices().IsComputerControlled(*country) &&
        (order == TOKEN_rebase || order == TOKEN_invasion || order == TOKEN_transport || order == TOKEN_none))
        return false;
    if (unit.IsNaval() && target.IsNaval())
    {
        // Submarines hold back when the enemy's screens exceed a third of their number, rounded
        // down: six submarines go on against two screens but not three, and one or two submarines
        // are stopped by a single screen.
        const std::array<int, 5> mine = unit.CountShipClasses();
        const std::array<int, 5> theirs = target.CountShipClasses();
        // Submarines, transports, screens, carriers, capital ships.
        if (mine[0] > 0 && theirs[2] > mine[0] / 3)
            return false;
        // A patrol whose stance is not 0 avoids a target when its own carriers and capital ships
        // number under 60 per cent of the enemy's: 2 against 4 gives 10 < 12 and refuses, 3
        // against 5 gives 15 < 15 and goes on.
        if (order == TOKEN_patrol && unit.GetOrder().GetStance() != 0 && 5 * (mine[4] + mine[3]) < 3 * (theirs[4] + theirs[3]))
            return false;
    }
    const int intel = IntelOn(unit);
    if (intel >= 9)
        return true;
    if (!CUnitBattles::GetInstance().GetBattles(target).empty() || CUnitBattles::GetInstance().GetBombing(target) != nullptr ||
        !GetProvinceGameView().IsFogOfWar())
        return true;
    // A fleet also counts as seen when an army it carries is moving or in battle.
    if (const CNavy* navy = target.AsNavy())
        for (const CArmy* army : navy->GetCarriedUnits())
            if (IsMoving(*army) || !CUnitBattles::GetInstance().GetBattles(*army).empty())
                return true;
    // Escorts and patrols hunting a raider are weighed by mission efficiency, their own plus one
    // minus the raider's: 1.5 against 1.2 gives a factor of 1.3.
    std::int64_t orderFactor = RAW_ONE;
    const int targetOrder = target.GetOrder().GetType();
    if (targetOrder == TOKEN_convoy_raid && (order == TOKEN_convoy_escort || order == TOKEN_patrol))
        orderFactor = COrder::GetMissionEfficiency(unit.GetOrder()).GetRaw() + RAW_ONE -
                      COrder::GetMissionEfficiency(target.GetOrder()).GetRaw();
    // The draw is out of 10000 for fleets and out of 1000 for others, so an equal value is ten
    // times as likely to succeed for aircraft.
    const std::int64_t divisor = unit.IsNaval() ? 10000 : 1000;
    const std::int64_t attackFactor = AfterAttackFactor(target);
    const std::int64_t unitFactor = RAW_ONE + unit.GetCommandChainBonus(14).GetRaw();
    // The searcher's weather counts; the target's is used only when the searcher has no location.
    // At least one of the two must therefore have one.
    const CWeather& weather = unit.GetLocation() != nullptr ? unit.GetLocation()->GetWeather() : target.GetLocation()->GetWeather();
    // Rain and cloud are each weighted and subtracted from one: rain of 0.5 with a modifier of 0.4
    // and no cloud leaves 0.8.
    const std::int64_t weatherFactor =
        RAW_ONE - Product(weather.GetPrecipitation().GetRaw(), CWeather::GetConstant(EWeatherDefine::SPOTTINGRAINMODIFIER).GetRaw()) -
        Product(weather.GetCloudCoverage().GetRaw(), CWeather::GetConstant(EWeatherDefine::SPOTTINGCLOUDMODIFIER).GetRaw());
    // Larger groups get more chances: three target subunits against two searching ones allow up to
    // six draws.
    for (const std::unique_ptr<CSubUnit>& theirs : target.GetSubUnits())
        for (const std::unique_ptr<CSubUnit>& mine : unit.GetSubUnits())
        {
            // Aircraft use surface detection even against submarines. Other subunits use their
            // submarine detection, scaled down, against submarines and surface detection against
            // the rest.
            std::int64_t detection = 0;
            if (mine->GetType().IsAir())
                detection = mine->GetType().GetStatistic(STAT_SURFACE_DETECTION).GetRaw();
            else if (theirs->GetType().IsSub())
                detection = mine->GetType().GetStatistic(STAT_SUB_DETECTION).GetRaw() * RAW_ONE / 2000;
            else
                detection = mine->GetType().GetStatistic(STAT_SURFACE_DETECTION).GetRaw();
            // Visibility counts as at least one, so a target that is hard to see cannot reduce the
            // detection value here.
            std::int64_t v = Product(detection, std::max<std::int64_t>(theirs->GetType().GetStatistic(STAT_VISIBILITY).GetRaw(), RAW_ONE));
            // Each Product cuts off its remainder, so regrouping these factors could change the
            // result slightly.
            v = Product(Product(Product(v, unitFactor), orderFactor), attackFactor);
            // A moving target is divided by the larger number and ends up with two thirds of the
            // value it would have standing still.
            v = IsMoving(target) ? v * RAW_ONE / 3000 : v * RAW_ONE / 2000;
            if (target.IsTracked())
                v *= 2;
            if (intel >= 2)
                v = v * 1250 / RAW_ONE;
            // The doublings add up: level 6 gives twice the value, level 7 four times and level 8
            // eight times, on top of the increase from level 2. Level 9 has already returned.
            for (const int level : {6, 7, 8})
                if (intel >= level)
                    v *= 2;
            v = Product(v, weatherFactor);
            // Keeps the whole part at one or more, so even in the worst weather a roll of 0
            // succeeds: at least 1 in 10000 for a fleet and 1 in 1000 for others.
            v = std::max<std::int64_t>(v, RAW_ONE);
            const std::int64_t roll = GetRandom() % divisor;
            // A value worth 25 succeeds on rolls 0 to 24, which is 2.5 per cent when drawn out of
            // 1000.
            if (roll < v / RAW_ONE)
                return true;
        }
    return false;
}

void CCombatManager::RemoveFromBattles(CUnit& unit)
{
    // Searches both sides of every listed battle instead of the unit's own battle list, so
    // bombings are covered by the same walk.
    for (const CList<CCombat*>::CNode* node = m_Battles.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
        {
            CCombat* battle = node->GetValue();
            if (battle->GetAttacker().HasUnit(unit) || battle->GetDefender().HasUnit(unit))
                battle->RemoveUnit(unit, false);
        }
}

void CCombatManager::FightConvoyRaids()
{
    AssertMainThread();
    m_ConvoyRaids.FightQueued(m_History);
}

void CCombatManager::Clear()
{
    // Copied because the list is emptied before the battles are detached and deleted.
    std::vector<CCombat*> battles;
    for (CCombat* battle : m_Battles)
        battles.push_back(battle);
    m_Battles.RemoveAll();
    m_Listed.clear();
    // All battles are detached before the first is deleted, so no Detach runs when another battle
    // has already been freed.
    for (CCombat* battle : battles)
        battle->Detach();
    for (CCombat* battle : battles)
        delete battle;
    m_History.Clear();
    m_ConvoyRaids.Clear();
    m_LastBattle.fill(0);
    // Both read flags fall back as well, so a later load does not inherit the result of an earlier
    // one.
    m_ReadLastBattle = false;
    m_ReadFailed = false;
    CUnitBattles::GetInstance().Clear();
}

void CCombatManager::WriteMembers(CWriter& writer) const
{
    // Each battle is written under the key of its kind, in list order. ReadMember relies on that
    // order to restore the hourly sequence.
    for (const CList<CCombat*>::CNode* node = m_Battles.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            writer.WriteObjectMember(node->GetValue()->GetSaveKey(), *node->GetValue());
    writer.WriteObjectMember(TOKEN_history, m_History);
    WriteIntVector(writer, TOKEN_last_battle, std::vector<int>(m_LastBattle.begin(), m_LastBattle.end()));
}

// Returns true when the token belonged to the manager and its value was read, and false for any
// other token, whose value is left unread.
bool CCombatManager::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_land_combat:
    case TOKEN_naval_combat:
    case TOKEN_air_combat:
    case TOKEN_ground_bombing:
    case TOKEN_land_bombing:
    case TOKEN_naval_bombing:
    {
        // The case labels admit six tokens only, so the last branch can only be a naval bombing
        // and the factory is always given a kind it knows.
        const int kind = token == TOKEN_land_combat      ? CCombat::KIND_LAND
                         : token == TOKEN_naval_combat   ? CCombat::KIND_NAVAL
                         : token == TOKEN_air_combat     ? CCombat::KIND_AIR
                         : token == TOKEN_ground_bombing ? CCombat::KIND_GROUND_BOMBING
                         : token == TOKEN_land_bombing   ? CCombat::KIND_LAND_BOMBING
                                                         : CCombat::KIND_NAVAL_BOMBING;
        std::unique_ptr<CCombat> made = ::CreateCombat(kind);
        CCombat& battle = *made.release();
        // In file order: the writer put the bombings first.
        List(battle, false);
        // The battle is listed before it is read, so one that fails to load is still owned by the
        // manager and is deleted by Clear.
        reader.ReadBlock(battle);
        // One bad battle marks the whole read as failed, and later good ones do not reset the
        // flag. A failed battle is not entered in any province.
        if (battle.HasReadFailed())
            m_ReadFailed = true;
        else if (battle.GetLocation() != nullptr && !battle.IsBombing())
            battle.GetLocation()->AddBattle(&battle);
        return true;
    }
    case TOKEN_history:
        reader.ReadBlock(m_History);
        return true;
    case TOKEN_last_battle:
    {
        std::vector<int> figures;
        ReadIntVector(reader, figures);
        // Tells a saved row of zeros apart from a save that has no such entry.
        m_ReadLastBattle = true;
        m_LastBattle.fill(0);
        // Tolerates a list of another length: with four figures the last two stay 0, and of eight
        // only the first six are taken.
        std::copy_n(figures.begin(), std::min(figures.size(), m_LastBattle.size()), m_LastBattle.begin());
        return true;
    }
    default:
        return false;
    }
}

void CCombatManagerOwners::HandleUnitArrival(CUnit& unit, CProvince& province) const
{
    // With no current manager, as outside a running game, the arrival is simply dropped.
    if (CCombatManager* manager = CCombatManager::GetCurrent())
        manager->HandleUnitArrival(unit, province);
}

void CCombatManagerOwners::RemoveFromBattles(CUnit& unit) const
{
    if (CCombatManager* manager = CCombatManager::GetCurrent())
        manager->RemoveFromBattles(unit);
}

const CCombatManagerOwners& GetCombatManagerOwners()
{
    // Built on the first call and shared from then on; it holds no state, since each call looks up
    // the current manager.
    static const CCombatManagerOwners owners;
    return owners;
}

int GetStatusMarkerFrame(int attackerShare, bool playerDefends)
{
    // The limits themselves belong to the lower band: 660 gives 1 and 330 gives 0.
    const int band = attackerShare > 660 ? 2 : attackerShare > 330 ? 1 : 0;
    // Both players see the same battle mirrored: at a share of 700 the defender gets frame 2 and
    // the attacker 0, while at 500 both get 1.
    return playerDefends ? band : 2 - band;
}

int GetStatusMarkerPercent(int attackerShare)
{
    // Cuts off instead of rounding: 669 thousandths show as 66.
    return attackerShare / 10;
}
