// The paradrop, nuke and supply missions: their flights, the drop, the
// detonation and the deliveries.

#include "orders/air_special_orders.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "institutions/goods_pool.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "maths/fixed_point.h"
#include "maths/mersenne_twister.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"
#include "script/event_scope.h"
#include "script/on_action.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace
{
// The damage that empties a building and a sub-unit's organisation.
constexpr std::int64_t TOTAL_DAMAGE = 9999000;
// The lowest share of its strength a unit loses to a weapon (thousandths),
// and the spread of the draw above it.
constexpr std::int64_t NUKE_DAMAGE_FLOOR = 670;
// The spread divides the draw, so a larger value narrows it: a random fraction of 600 thousandths
// adds 600 * 1000 / 3000 = 200, for a damage share of 870 thousandths.
constexpr std::int64_t NUKE_DAMAGE_SPREAD = 3000;

std::int64_t MilitaryRaw(EMilitaryDefine define)
{
    return CDefines::GetInstance().Get(define).GetRaw();
}

std::int64_t Statistic(const CUnit& unit, EUnitStatistic statistic)
{
    return unit.GetStatistics().GetStatistic(statistic).GetRaw();
}

// An owner tag that resolves to no country counts as not at war, so a nuke mission of such a unit
// is neither valid nor continued.
bool IsControllerAtWar(const CUnit& unit, const CProvince& province)
{
    const CCountry* owner = unit.GetOwner().GetCountry();
    return owner != nullptr && owner->IsAtWarWith(province.GetController(), &province);
}

// Null while there is no game state or no player screen; the missions then skip their messages but
// still change the game.
CPlayerScreen* GetView()
{
    CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetInGameIdler() : nullptr;
}

// The local player's text parameters, or none without a local player.
CMessage::CTextValues LocalParameters(const CCountryTag& local)
{
    CCountry* country = local.GetCountry();
    return country != nullptr ? CMessage::CTextValues(country->UpdateTextParameters()) : CMessage::CTextValues();
}

// A tag without a country falls back to the tag's own name, so the message text has something to
// show in either case.
std::string CountryName(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr ? country->GetName() : tag.GetName();
}

} // namespace

// The paradrop.

int CParadropMission::GetType() const
{
    return TOKEN_paradrop_mission;
}

// War, cargo and organisation are left out here, because they can change while the order waits;
// Fly tests them at departure.
bool CParadropMission::IsValid() const
{
    return GetTargetProvince() != nullptr && IsLandProvince(*GetTargetProvince());
}

void CParadropMission::WriteMembers(CWriter& writer) const
{
    // The flag is saved so that a mission loaded after its drop does not announce it a second
    // time.
    writer.WriteBool(TOKEN_message, m_MessageShown);
    writer.WriteNewline();
    CAirOrder::WriteMembers(writer);
}

bool CParadropMission::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_message)
        return CAirOrder::ReadMember(reader, token);
    reader.ReadBool(m_MessageShown);
    return true;
}

// Sets the path to the target once the departure tests pass. Missing fuel or readiness sends the
// unit home, while the other failed tests just return and leave it without a new path, so Execute
// tries again in a later hour.
void CParadropMission::Fly()
{
    CUnit* unit = GetUnit();
    CProvince* target = GetTargetProvince();
    if (unit == nullptr || target == nullptr)
        return;
    if (unit->GetFuel().GetRaw() <= 0 || !IsReady())
    {
        ReturnToBase(*this);
        return;
    }
    // Start calls Fly directly, without the date test in Execute, so the start date has to be
    // tested here as well. The comparison is strict: the unit may leave in the start hour itself.
    if (UnitServicesDate() < GetStartDate())
        return;
    const bool war = IsControllerAtWar(*unit, *target);
    if (const CAir* air = unit->AsAir())
    {
        for (const CArmy* army : air->GetCarriedUnits())
        {
            // The attack delay counts only for a drop into a province held by a war enemy. One
            // delayed army holds back the whole flight.
            if (war && army->GetAttackDelay().GetRaw() > 0)
                return;
            for (const std::unique_ptr<CSubUnit>& subUnit : army->GetSubUnits())
            {
                const std::int64_t maximum = subUnit->GetMaxOrganisation(false, false).GetRaw();
                // Share of the maximum in thousandths: 15000 of 60000 gives 15000 * 1000 / 60000 =
                // 250. The product is widened to 64 bits before the division. A zero maximum gives
                // -1, which fails any requirement of zero or more instead of dividing by zero.
                const std::int64_t ratio =
                    maximum != 0 ? std::int64_t{subUnit->GetOrganisation().GetRaw()} * RAW_ONE / maximum : -1;
                if (ratio < MilitaryRaw(EMilitaryDefine::PARATROOP_MISSION_ORG_REQ))
                    return;
            }
        }
    }
    FlyTo(*target);
}

// Needs a unit and a target, which Execute has checked before the call. The cargo is released
// first, then the planes pay in organisation and turn home; everything after that concerns the
// message alone.
void CParadropMission::Drop()
{
    assert(IsOnMainThread());
    CUnit& unit = *GetUnit();
    CProvince& target = *GetTargetProvince();
    if (CAir* air = unit.AsAir())
        air->DropAll();
    // These are the flight's own sub-units, not those of the dropped armies. With a factor of 500,
    // an organisation of 40000 falls to 20000; the lower bound of 0 keeps a negative product out.
    const std::int64_t factor = MilitaryRaw(EMilitaryDefine::PARATROOP_DROP_ORG_MULT_PLANE);
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
        subUnit->SetOrganisation(
            SaturatedRaw(std::max<std::int64_t>(0, std::int64_t{subUnit->GetOrganisation().GetRaw()} * factor / RAW_ONE)));
    // The return has to be ordered before the message tests, since several of them leave the
    // method early.
    ReturnToBase(*this);
    if (m_MessageShown)
        return;
    // Set before it is known whether the local player is concerned, so the first drop uses up the
    // mission's one message even when nothing is shown.
    m_MessageShown = true;
    const CCountryTag local = GetUnitServices().GetLocalPlayer();
    const CCountry* localCountry = local.GetCountry();
    // The message goes to the local player when that player controls the target and is an enemy of
    // the dropping country.
    if (!local.IsValid() || local != target.GetController() || localCountry == nullptr ||
        !localCountry->IsEnemy(unit.GetOwner()))
        return;
    CPlayerScreen* view = GetView();
    if (view == nullptr)
        return;
    CMessage::CTextValues values = LocalParameters(local);
    values.emplace_back("ENEMY", CountryName(unit.GetOwner()));
    values.emplace_back("PROV", target.GetName());
    CMessageHandler& handler = CMessageHandler::GetInstance();
    ShowMessage(handler, view, &CPlayerScreen::GoToMessageProvince,
                CMessage(handler.GetMessageType(MESSAGE_PARATROOPEDUS), std::move(values), &target, {}, {},
                         unit.GetOwner(), local));
}

// Returning false ends the mission: either the unit has no home, or it stands at its base with
// nothing on board, which is also how a completed drop ends after the flight back. A unit that
// fights or still has a path is left alone for the hour.
bool CParadropMission::Execute()
{
    CUnit* unit = GetUnit();
    if (unit == nullptr || !HasHome(*unit))
        return false;
    if (!IsBusy(*unit) && !unit->HasPath())
    {
        const CAir* air = unit->AsAir();
        const bool carries = air != nullptr && !air->GetCarriedUnits().empty();
        if (unit->IsAtBase() && !carries)
            return false;
        // The date test covers the drop as well as the departure, so a unit already over its
        // target waits for the start date too.
        if (!(UnitServicesDate() < GetStartDate()))
        {
            if (unit->GetLocation() == GetTargetProvince() && GetTargetProvince() != nullptr)
                Drop();
            else
                Fly();
        }
    }
    return true;
}

std::string CParadropMission::GetStatusText() const
{
    const CUnit* unit = GetUnit();
    const char* state = "PARA_FLYING";
    // The first matching test decides the text. A unit that is not ready is therefore shown as
    // waiting even while it returns.
    if (!IsReady())
        state = "STRAT_BOMB_WAITING";
    else if (IsReturningToBase())
        state = "STRAT_BOMB_RETURNING";
    else if (unit == nullptr || IsHome(*unit))
        state = "STRAT_BOMB_WAITING";
    else if (IsBusy(*unit))
        state = "CAG_FIGHTING";
    return TypedStatus("PARADROP_MISSION_SHORT_DESC", state);
}

// The nuke.

CNukeMission::~CNukeMission()
{
    // The owner is reached through the unit, so the unit must still be valid when the order is
    // destroyed. Detonate sets the count to zero, which keeps a used weapon from being credited
    // back; one unused weapon adds RAW_ONE to the stockpile.
    CUnit* unit = GetUnit();
    CCountry* owner = unit != nullptr ? unit->GetOwner().GetCountry() : nullptr;
    if (owner != nullptr && m_Nukes > 0)
        owner->SetNukes(SaturatedRaw(std::int64_t{owner->GetNukes().GetRaw()} + std::int64_t{m_Nukes} * RAW_ONE));
}

int CNukeMission::GetType() const
{
    return TOKEN_nuke_mission;
}

// The stockpile is not looked at here: Start takes the weapon, and without one Execute ends the
// mission.
bool CNukeMission::IsValid() const
{
    const CUnit* unit = GetUnit();
    const CProvince* target = GetTargetProvince();
    return unit != nullptr && target != nullptr && IsControllerAtWar(*unit, *target) &&
           Statistic(*unit, STAT_STRATEGIC_ATTACK) > 0;
}

void CNukeMission::WriteMembers(CWriter& writer) const
{
    CAirOrder::WriteMembers(writer);
    writer.WriteInt(TOKEN_nukes, m_Nukes);
    writer.WriteNewline();
}

bool CNukeMission::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_nukes)
        return CAirOrder::ReadMember(reader, token);
    // A plane carries one weapon at most: a larger count would make weapons.
    int nukes = 0;
    // A malformed or refused count leaves m_Nukes as it was, so a bad value cannot reach the
    // stockpile through the destructor.
    if (!reader.ReadInt(nukes))
        reader.ReportMalformed();
    else if (nukes < 0 || nukes > 1)
        Refuse(reader);
    else
        m_Nukes = nukes;
    return true;
}

void CNukeMission::Start()
{
    CUnit* unit = GetUnit();
    CCountry* owner = unit != nullptr ? unit->GetOwner().GetCountry() : nullptr;
    // The stockpile is kept in thousandths and a whole weapon is needed: 999 is too little, while
    // 2500 leaves 1500. On this early return m_Nukes stays 0 for a new order, and the next Execute
    // ends it.
    if (owner == nullptr || owner->GetNukes().GetRaw() < RAW_ONE)
        return;
    m_Nukes = 1;
    owner->SetNukes(CFixedPoint::FromRaw(owner->GetNukes().GetRaw() - static_cast<std::int32_t>(RAW_ONE)));
    Fly();
}

// Without fuel the unit turns home with the weapon still on board. The mission goes on, and
// Execute calls this again once the unit has no path, so it can leave when fuel is back.
void CNukeMission::Fly()
{
    CUnit& unit = *GetUnit();
    if (unit.GetFuel().GetRaw() <= 0)
    {
        ReturnToBase(*this);
        return;
    }
    if (GetTargetProvince() != nullptr)
        FlyTo(*GetTargetProvince());
}

// Outside the controller's own core the result is the define alone. On a core the province
// modifier is added to one, and the acting capital doubles that sum: a modifier of 500 gives 1500,
// the capital 3000, and a define of 2000 makes it 6000, or 6.0 unity.
std::int64_t CNukeMission::GetImpact(const CProvince& province)
{
    const CCountryTag& controller = province.GetController();
    const CCountry* country = controller.GetCountry();
    std::int64_t impact = RAW_ONE;
    if (country != nullptr && province.HasCore(controller))
    {
        impact = RAW_ONE + province.GetModifier().GetValue(MODIFIER_IC).GetRaw();
        if (country->GetActingCapitalLocation() == &province)
            impact = impact * 2000 / RAW_ONE;
    }
    return impact * CDefines::GetInstance().Get(ECountryDefine::NUKE_UNITY_IMPACT).GetRaw() / RAW_ONE;
}

namespace
{
// Relaxed access is enough because the number is a plain tally and no other data is published
// through it.
std::atomic<int> g_Detonations{0};
} // namespace

int CNukeMission::GetDetonations()
{
    return g_Detonations.load(std::memory_order_relaxed);
}

void CNukeMission::Detonate(CProvince& province)
{
    g_Detonations.fetch_add(1, std::memory_order_relaxed);
    // The target country, the province, the units there and the shared
    // generator change at this unit's turn, in this order.
    assert(IsOnMainThread());
    CUnit& bomber = *GetUnit();
    const CCountryTag target = province.GetController();
    CCountry* country = target.GetCountry();
    // Taken before anything in the province changes, so the unity loss and the figure in the
    // message are the same value.
    const std::int64_t impact = GetImpact(province);
    if (country != nullptr)
        country->SetNationalUnity(SaturatedRaw(std::int64_t{country->GetNationalUnity().GetRaw()} - impact));
    // Slots in the building list can be null and are skipped.
    for (const std::unique_ptr<CProvinceBuilding>& building : province.GetBuildings())
        if (building != nullptr)
            building->Damage(CFixedPoint::FromRaw(static_cast<std::int32_t>(TOTAL_DAMAGE)));
    province.GetPool().Clear();
    province.GetCurrentProduction().Clear();
    // Every call advances the shared random generator, so adding, dropping or reordering draws
    // changes the results of whatever draws after this.
    const auto draw = []() { return NUKE_DAMAGE_FLOOR + std::int64_t{GetRandomFraction().GetRaw()} * RAW_ONE / NUKE_DAMAGE_SPREAD; };
    // Both loops below walk this copy, so a change to the province's own unit list during the
    // damage cannot upset the iteration.
    std::vector<CUnit*> units(province.GetUnits().begin(), province.GetUnits().end());
    for (CUnit* unit : units)
    {
        // The bomber and other aircraft in flight are spared; wings standing at their base here
        // are hit.
        if (unit == &bomber || (unit->IsAir() && !unit->IsAtBase()))
            continue;
        if (unit->AsArmy() != nullptr)
        {
            // An army gets one draw for the whole unit. Damage is a share of maximum strength, not
            // of what is left: a draw of 870 on a maximum of 30000 asks for 26100, so an army
            // already down to half strength faces more than it has.
            const std::int64_t damage = draw();
            unit->DistributeDamage(SaturatedRaw(damage * unit->GetMaxStrength().GetRaw() / RAW_ONE),
                                   CFixedPoint::FromRaw(static_cast<std::int32_t>(TOTAL_DAMAGE)));
        }
        else
        {
            for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            {
                // Ships and grounded wings draw separately for each sub-unit, so losses within one
                // fleet or air unit can differ.
                const std::int64_t damage = draw();
                subUnit->AddPendingLosses(
                    SaturatedRaw(damage * subUnit->GetType().GetStatistic(STAT_MAX_STRENGTH).GetRaw() / RAW_ONE),
                    CFixedPoint::FromRaw(static_cast<std::int32_t>(TOTAL_DAMAGE)));
            }
        }
        // Losses are applied after the whole unit has been given its share, for armies and other
        // units alike.
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            subUnit->ApplyPendingLosses();
    }
    for (CUnit* unit : units)
    {
        // Removal waits until all units have been hit. A navy sheds its excess cargo after its
        // destroyed ships are gone, so that the excess is measured against what remains.
        unit->RemoveDestroyedSubUnits(false);
        if (CNavy* navy = unit->AsNavy())
            navy->UnloadExcess();
    }
    const CCountryTag local = GetUnitServices().GetLocalPlayer();
    const CCountry* localCountry = local.GetCountry();
    CPlayerScreen* view = GetView();
    if (view != nullptr)
    {
        CMessage::CTextValues values = {
            {"PROV", province.GetName()},
            {"IMPACT", ThousandthsToString(SaturatedRaw(impact).GetRaw(), 1)},
            {"EVIL", bomber.GetOwner().GetName()},
            {"TARGET", target.GetName()},
            {"TITLE", localCountry != nullptr ? localCountry->GetGovernmentTitle() : std::string()},
        };
        // The type depends on the local player's side: victim, bomber's owner or bystander. The
        // message's second country is the target, except for the victim, who is shown the bomber's
        // owner.
        const char* type = MESSAGE_NUKE_ON_OTHER;
        CCountryTag second = target;
        if (local.IsValid() && local == target)
        {
            type = MESSAGE_NUKE_ON_US;
            second = bomber.GetOwner();
        }
        else if (local.IsValid() && local == bomber.GetOwner())
            type = MESSAGE_WE_NUKE;
        CMessageHandler& handler = CMessageHandler::GetInstance();
        ShowMessage(handler, view, &CPlayerScreen::GoToMessageSubject,
                    CMessage(handler.GetMessageType(type), std::move(values), &province, {}, {}, province.GetOwner(),
                             second));
    }
    // Fired after the damage, so the event's conditions and effects meet the province as the
    // weapon left it. The bomber's owner is the scope's country and the struck controller its
    // from-country.
    CEventScope scope(0, nullptr);
    scope.SetCountry(bomber.GetOwner());
    scope.SetFromCountry(target);
    scope.SetProvince(province.GetProvinceID());
    COnActionDataBase::GetInstance().Fire("on_nuke_dropped", scope);
    // Without this the destructor would return the used weapon to the stockpile.
    m_Nukes = 0;
}

bool CNukeMission::Execute()
{
    CUnit* unit = GetUnit();
    CProvince* target = GetTargetProvince();
    if (unit == nullptr || !HasHome(*unit) || m_Nukes <= 0 || target == nullptr)
        return false;
    // Tested before the busy and path tests, so peace ends the mission even in mid-flight. The
    // weapon is still on board then and goes back when the order is destroyed.
    if (!IsControllerAtWar(*unit, *target))
        return false;
    if (IsBusy(*unit) || unit->HasPath())
        return true;
    if (unit->GetLocation() != target)
    {
        Fly();
        return true;
    }
    // Reached on the target with no combat and no path left. Returning false afterwards ends the
    // order, so one mission detonates one weapon.
    Detonate(*target);
    return false;
}

std::string CNukeMission::GetStatusText() const
{
    return GetFlightStatus("NUKE_MISSION_SHORT_DESC");
}

// The supply flights.

int CTransportSuppliesOrder::GetType() const
{
    return TOKEN_transport_supplies_mission;
}

// Asks for land and some transport capability; whether a province is friendly is decided for each
// listed target in IsValidTarget.
bool CTransportSuppliesOrder::IsValid() const
{
    const CUnit* unit = GetUnit();
    const CProvince* target = GetTargetProvince();
    return unit != nullptr && target != nullptr && IsLandProvince(*target) &&
           Statistic(*unit, STAT_TRANSPORT_CAPABILITY) > 0;
}

bool CTransportSuppliesOrder::IsValidTarget(const CProvince& province) const
{
    const CUnit* unit = GetUnit();
    const CCountry* controller = province.GetController().GetCountry();
    return unit != nullptr && controller != nullptr && controller->IsFriend(unit->GetOwner(), true);
}

// The first valid province is the fallback when none is short. After it, any province with a
// shortfall replaces the choice, whatever the size: shortfalls of 0, 500 and 200 in list order
// select the third.
CProvince* CTransportSuppliesOrder::ChooseTarget()
{
    CProvince* chosen = nullptr;
    for (CProvince* province : GetTargets())
    {
        if (!IsValidTarget(*province))
            continue;
        // Supplies and fuel are summed, so a surplus of one offsets a lack of the other: 300 + 100
        // drawn against 200 + 150 throughput leaves 50.
        const std::int64_t shortfall = std::int64_t{province->GetDrawn().Get(GOODS_SUPPLIES).GetRaw()} +
                                       province->GetDrawn().Get(GOODS_FUEL).GetRaw() -
                                       province->GetThroughput().Get(GOODS_SUPPLIES).GetRaw() -
                                       province->GetThroughput().Get(GOODS_FUEL).GetRaw();
        if (chosen == nullptr || shortfall > 0)
            chosen = province;
    }
    return chosen;
}

void CTransportSuppliesOrder::WriteMembers(CWriter& writer) const
{
    CAirOrder::WriteMembers(writer);
    writer.WriteFixedPoint(m_Supplies, TOKEN_supplies);
    writer.WriteNewline();
    writer.WriteFixedPoint(m_Fuel, TOKEN_fuel);
    writer.WriteNewline();
}

bool CTransportSuppliesOrder::ReadMember(CReader& reader, int token)
{
    CFixedPoint* value = token == TOKEN_supplies ? &m_Supplies : token == TOKEN_fuel ? &m_Fuel : nullptr;
    if (value == nullptr)
        return CAirOrder::ReadMember(reader, token);
    CFixedPoint read;
    // A negative load is refused like an unreadable one, and the member keeps its earlier value;
    // unloading it would take goods from the target.
    if (!reader.ReadFixedPoint(read) || read.GetRaw() < 0)
        reader.ReportMalformed();
    else
        *value = read;
    return true;
}

// Covers what the target draws beyond its throughput, limited by capacity and then by stock. With
// 8000 drawn, 5000 throughput and a capacity of 2000, the base's drawn figure rises by 2000; a
// stock of 1500 then yields a load of 1500 and falls to 0.
void CTransportSuppliesOrder::Load(CProvince& base, const CProvince& target, int good, std::int64_t capacity,
                                   CFixedPoint& carried) const
{
    const std::int64_t drawn = target.GetDrawn().Get(good).GetRaw();
    const std::int64_t throughput = target.GetThroughput().Get(good).GetRaw();
    if (drawn <= throughput)
        return;
    std::int64_t amount = std::min(drawn - throughput, capacity);
    // The base's demand is raised by the wanted amount before the stock limits it, so an empty
    // base still registers the need.
    base.GetDrawn().Set(good, SaturatedRaw(std::int64_t{base.GetDrawn().Get(good).GetRaw()} + amount));
    const std::int64_t stock = base.GetPool().Get(good).GetRaw();
    // A negative stock gives a load of 0 and is left unchanged.
    amount = std::max<std::int64_t>(0, std::min(amount, stock));
    base.GetPool().Set(good, SaturatedRaw(stock - amount));
    carried = SaturatedRaw(amount);
}

// An hour either unloads at the target or loads at the base, then goes on to the shared strike
// flight and the common end of the mission's hour.
bool CTransportSuppliesOrder::Execute()
{
    CUnit* unit = GetUnit();
    if (unit == nullptr || unit->GetBase() == nullptr)
        return false;
    if (CProvince* target = GetCurrentTarget())
    {
        assert(IsOnMainThread());
        if (unit->GetLocation() == target)
        {
            CGoodsPool& pool = target->GetPool();
            pool.Set(GOODS_SUPPLIES,
                     SaturatedRaw(std::int64_t{pool.Get(GOODS_SUPPLIES).GetRaw()} + m_Supplies.GetRaw()));
            pool.Set(GOODS_FUEL, SaturatedRaw(std::int64_t{pool.Get(GOODS_FUEL).GetRaw()} + m_Fuel.GetRaw()));
            // Emptying the hold stops the same cargo from being delivered again and lets the next
            // stop at the base load anew.
            m_Supplies = CFixedPoint();
            m_Fuel = CFixedPoint();
            SetCurrentTarget(nullptr);
        }
        else if (unit->IsAtBase() && unit->GetBase()->GetProvince() != nullptr)
        {
            CProvince& base = *unit->GetBase()->GetProvince();
            // The capacity applies to each good separately: a capability of 4000 and a factor of
            // 500 allow 2000 of supplies and another 2000 of fuel.
            const std::int64_t capacity = std::int64_t{Statistic(*unit, STAT_TRANSPORT_CAPABILITY)} *
                                          MilitaryRaw(EMilitaryDefine::AIR_SUPPLY_FACTOR) / RAW_ONE;
            // A good is loaded while none of it is on board, so a unit kept waiting at its base
            // does not draw more stock hour after hour.
            if (m_Supplies.GetRaw() == 0)
                Load(base, *target, GOODS_SUPPLIES, capacity, m_Supplies);
            if (m_Fuel.GetRaw() == 0)
                Load(base, *target, GOODS_FUEL, capacity, m_Fuel);
        }
    }
    // A unit with a target but an empty hold stays at its base instead of flying for nothing, and
    // tries to load again next hour. A delivery just made has cleared the target and so passes
    // this test.
    if (unit->IsAtBase() && GetCurrentTarget() != nullptr && m_Supplies.GetRaw() == 0 && m_Fuel.GetRaw() == 0)
        return true;
    FlyStrike(*this);
    return CAirOrder::Execute();
}

std::string CTransportSuppliesOrder::GetStatusText() const
{
    const CUnit* unit = GetUnit();
    const char* state = "TS_SUPPLYING";
    // A unit at its base that already has a path counts as supplying, since it is about to leave.
    if (IsReturningToBase())
        state = "TS_RETURNING";
    else if (unit != nullptr && unit->IsAtBase() && !unit->HasPath())
        state = "TS_WAITING";
    return TypedStatus("TRANS_SUP_MISSION_SHORT_DESC", state);
}
