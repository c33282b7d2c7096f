// The order base: its keys, the factory over the order table, the table's
// texts, the stance names and the efficiency that technology and modifiers
// give an order.

#include "orders/order.h"

#include "maths/fixed_point.h"
#include "orders/air_base_orders.h"
#include "orders/air_bombing_orders.h"
#include "orders/air_combat_orders.h"
#include "orders/air_special_orders.h"
#include "orders/air_strike_orders.h"
#include "orders/convoy_orders.h"
#include "orders/land_orders.h"
#include "orders/naval_patrol_orders.h"
#include "orders/naval_port_orders.h"
#include "orders/naval_transport_orders.h"

#include "country/country.h"
#include "institutions/technology_status.h"
#include "map/map.h"
#include "map/map_province.h"
#include "orders/path_find.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/ref.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "text/localised_text.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"

#include <cstdint>
#include <type_traits>

namespace
{
using OrderMaker = std::unique_ptr<COrder> (*)(CUnit* unit, CProvince* target);

// The province parameter is there only to fit OrderMaker. It is dropped, so a null order has no
// target even when Create is given one.
std::unique_ptr<COrder> MakeNullOrder(CUnit* unit, CProvince*)
{
    return std::make_unique<CNullOrder>(unit);
}

template <class TOrder>
std::unique_ptr<COrder> MakeOrder(CUnit* unit, CProvince* target)
{
    return std::make_unique<TOrder>(unit, target);
}

// The rest of a row of the order table; the index and the type token are the
// mission table's.
struct SOrderRow
{
    // Text keys, not texts: they are looked up on each call, which lets the table be a
    // compile-time constant.
    const char* m_NameKey;
    const char* m_DescriptionKey;
    OrderMaker m_Make;
    // Both flags default to false, which the null order's row relies on, as it gives only the
    // first three members.
    bool m_Air = false;
    bool m_Naval = false;
};

// The flags come from the class's bases at compile time, so moving an order class under another
// base changes its row's answers without an edit here.
template <class TOrder>
constexpr SOrderRow Row(const char* nameKey, const char* descriptionKey)
{
    return {nameKey, descriptionKey, &MakeOrder<TOrder>, std::is_base_of_v<CAirOrder, TOrder>,
            std::is_base_of_v<CNavalOrder, TOrder>};
}

// A row's position is its index, so rows must stand in the mission table's order: CMoveOrder, the
// fourth row, is index 3. A row inserted or moved shifts the names, maker and flags of the rows it
// passes. Too many rows fail to compile, but a missing last row does not: it is left zeroed, with
// a null maker.
constexpr SOrderRow ORDER_TABLE[COrder::NO_ORDER_INDEX] = {
    {"NO_ORDERS", "NO_ORDERS", &MakeNullOrder},
    Row<CSupportAttackOrder>("SUPPORT_ATTACK", "SUPPORT_ATTACK_DESC"),
    Row<CStrategicRedeploymentOrder>("ORDER_STRATEGIC_REDEPLOYMENT", "ORDER_STRATEGIC_REDEPLOYMENT_DESC"),
    Row<CMoveOrder>("MOVE_ORDER", "MOVE_ORDER_DESC"),
    Row<CRebaseOrder>("ORDER_REBASE", "ORDER_REBASE_DESC"),
    Row<CReserveOrder>("ORDER_RESERVE", "ORDER_RESERVE_DESC"),
    Row<CPatrolOrder>("ORDER_PATROL", "ORDER_PATROL_DESC"),
    Row<CNavalInterceptOrder>("ORDER_INTERCEPT", "ORDER_INTERCEPT_DESC"),
    Row<CNavalSortieOrder>("ORDER_SORTIE", "ORDER_SORTIE_DESC"),
    Row<CConvoyEscortOrder>("ORDER_CONVOY_ESCORT", "ORDER_CONVOY_ESCORT_DESC"),
    Row<CConvoyRaid>("ORDER_CONVOY_RAID", "ORDER_CONVOY_RAID_DESC"),
    Row<CAirConvoyRaid>("ORDER_AIR_CONVOY_RAID", "AIR_CONVOY_DESC"),
    Row<CNavalTransportOrder>("ORDER_TRANSPORT", "ORDER_TRANSPORT_DESC"),
    Row<CNavalInvasionOrder>("ORDER_INVADE", "ORDER_INVADE_DESC"),
    Row<CStrategicBombOrder>("STRAT_BOMB", "STRAT_BOMB_DESC"),
    Row<CBombLogisiticsOrder>("LOG_BOMB", "LOG_BOMB_DESC"),
    Row<CBombRunwayOrder>("AIRFIELD_BOMB", "AIRFIELD_BOMB_DESC"),
    Row<CBombInstallationOrder>("INSTALLATION_BOMB", "INSTALLATION_BOMB_DESC"),
    Row<CGroundAttackOrder>("GROUNDATTACK_BOMB", "GROUNDATTACK_BOMB_DESC"),
    Row<CAirInterdictionOrder>("INTERDICT_BOMB", "INTERDICT_BOMB_DESC"),
    Row<CAirInterceptOrder>("INTERCEPT", "INTERCEPT_DESC"),
    Row<CCarrierProtection>("CAG_DUTY", "CAG_DUTY_DESC"),
    Row<CParadropMission>("PARADROP_MISSION", "PARADROP_MISSION_DESC"),
    Row<CPortStrikeOrder>("PORTSTRIKE_BOMB", "PORTSTRIKE_BOMB_DESC"),
    Row<CNavalStrikeOrder>("NAVALSTRIKE_BOMB", "NAVALSTRIKE_BOMB_DESC"),
    Row<CRebaseToCarrierMission>("REBASE_TO_CAG_MISSION", "REBASE_TO_CAG_MISSION_DESC"),
    Row<CNukeMission>("NUKE_MISSION", "NUKE_MISSION_DESC"),
    Row<CTransportSuppliesOrder>("TRANS_SUP_MISSION", "TRANS_SUP_MISSION_DESC"),
    Row<CRebaseAirOrder>("ORDER_AIR_REBASE", "ORDER_AIR_REBASE_DESC"),
    Row<CAirReserveOrder>("ORDER_AIR_RESERVE", "ORDER_AIR_RESERVE_DESC"),
    Row<CAirPatrol>("AIRSUP", "AIRSUP_DESC"),
    Row<CJoinFleetOrder>("ORDER_JOIN_FLEET", "ORDER_JOIN_FLEET_DESC"),
    Row<CJoinAirOrder>("ORDER_JOIN_AIR", "ORDER_JOIN_AIR_DESC"),
};

// Indexed directly by the STANCE_ constants, so the order here must follow their values 0, 1 and
// 2.
constexpr const char* STANCE_NAMES[] = {"STAN_AGRESSIVE", "STAN_DEFENSIVE", "STAN_PASSIVE"};

const SOrderRow* FindRow(int index)
{
    // The single bounds check behind all row lookups. NO_ORDER_INDEX is one past the last row, so
    // the index of an unknown token ends here as null instead of reading beyond the table.
    if (index < 0 || index >= COrder::NO_ORDER_INDEX)
        return nullptr;
    return &ORDER_TABLE[index];
}

// Null covers an order without a unit as well as an owner without a country, so callers need just
// one test.
const CCountry* GetOwnerCountry(const COrder& order)
{
    const CUnit* unit = order.GetUnit();
    return unit != nullptr ? unit->GetOwner().GetCountry() : nullptr;
}
} // namespace

// Both pointers are borrowed: the order stores them without looking inside and its destructor
// frees neither.
COrder::COrder(CUnit* unit, CProvince* target) : m_Unit(unit), m_Target(target)
{
    SetKeywordToken(TOKEN_none);
}

COrder::~COrder() = default;

std::unique_ptr<COrder> COrder::Create(int type, CUnit* unit, CProvince* target)
{
    const SOrderRow* row = FindRow(GetOrderIndex(type));
    // The first test catches tokens that name no order, the second a row that was left without a
    // maker.
    if (row == nullptr || row->m_Make == nullptr)
        return nullptr;
    return row->m_Make(unit, target);
}

bool COrder::IsAirOrderType(int type)
{
    const SOrderRow* row = FindRow(GetOrderIndex(type));
    return row != nullptr && row->m_Air;
}

bool COrder::IsNavalOrderType(int type)
{
    const SOrderRow* row = FindRow(GetOrderIndex(type));
    return row != nullptr && row->m_Naval;
}

// Tokens and indices are converted by the mission table alone; keeping no second mapping here
// means the two cannot disagree.
int COrder::GetOrderIndex(int token)
{
    return GetMissionType(token);
}

int COrder::GetOrderToken(int index)
{
    return GetMissionToken(index);
}

std::string COrder::GetOrderName(int index)
{
    const SOrderRow* row = FindRow(index);
    return row != nullptr ? GetLocalisedText(row->m_NameKey) : std::string();
}

std::string COrder::GetOrderDescription(int index)
{
    const SOrderRow* row = FindRow(index);
    return row != nullptr ? GetLocalisedText(row->m_DescriptionKey) : std::string();
}

std::string COrder::GetStanceName(int stance)
{
    // Guards the array access below: a stance of 3 would read past the three names.
    if (stance < STANCE_AGGRESSIVE || stance > STANCE_PASSIVE)
    {
        LOG(LOG_CATEGORY_ERROR) << "Getting name of non-existant stance" << std::endl;
        return std::string();
    }
    return GetLocalisedText(STANCE_NAMES[stance]);
}

CFixedPoint COrder::GetMissionEfficiency(const COrder& order)
{
    const CCountry* country = GetOwnerCountry(order);
    const int index = GetOrderIndex(order.GetType());
    // Without an owner country, or for a type with no index, the efficiency is zero.
    if (country == nullptr || index >= NO_ORDER_INDEX)
        return CFixedPoint();
    std::int64_t raw = country->GetTechnologyStatus().GetOrderEfficiency(index).GetRaw();
    // Index 0, the null order, gets the technology part alone. Index 3, for instance, adds the
    // modifier stored under GetMissionModifierKey(3). The sum is made on raw values and turned
    // back into a fixed-point number only at the end.
    if (index != 0)
        raw += country->GetCumulativeModifier().GetValue(GetMissionModifierKey(index)).GetRaw();
    return SaturatedRaw(raw);
}

// Unlike the efficiency, this takes no country modifier into account.
CFixedPoint COrder::GetReductionModifier(const COrder& order)
{
    const CCountry* country = GetOwnerCountry(order);
    const int index = GetOrderIndex(order.GetType());
    if (country == nullptr || index >= NO_ORDER_INDEX)
        return CFixedPoint();
    return country->GetTechnologyStatus().GetOrderReduction(index);
}

void COrder::ReturnToBase(COrder& order)
{
    // Set before any early return, so the order counts as returning even when the unit has no
    // home, has no location or is already there.
    order.m_ReturnToBase = true;
    CUnit* unit = order.GetUnit();
    if (unit == nullptr)
        return;
    const CProvince* home = GetHomeProvince(*unit);
    const CProvince* location = unit->GetLocation();
    // A unit already at home keeps whatever path it has.
    if (home == nullptr || location == nullptr || home == location)
        return;
    std::vector<int> path;
    // The result can be ignored because the path starts empty and is filled only on success. A
    // default finder is passed, so no special search rules of a mission apply.
    CPathFind::FindPath(CPathFind(), unit, location, home, path);
    unit->SetPath(path, true);
}

CProvince* COrder::GetHomeProvince(const CUnit& unit)
{
    // A province base takes precedence over a carrier.
    if (unit.GetBase() != nullptr)
        return unit.GetBase()->GetProvince();
    const CAir* air = unit.AsAir();
    const CUnit* fleet = unit.GetParent();
    // The carrier's position is taken from the parent unit, which must therefore be a fleet.
    if (air != nullptr && air->GetCarrierShip() != nullptr && fleet != nullptr && fleet->AsNavy() != nullptr)
        return fleet->GetLocation();
    return nullptr;
}

// Looks at the carrier ship but not at the parent fleet, so true does not promise that
// GetHomeProvince returns a province.
bool COrder::HasHome(const CUnit& unit)
{
    return unit.GetBase() != nullptr || (unit.AsAir() != nullptr && unit.AsAir()->GetCarrierShip() != nullptr);
}

// Province and target are written only when set; the other keys always are. The unit and the
// refused flag are not saved.
void COrder::WriteMembers(CWriter& writer) const
{
    if (m_Target != nullptr)
        writer.WriteInt(TOKEN_province, m_Target->GetProvinceID());
    if (!m_TargetId.IsNull())
    {
        writer.WriteMemberName(TOKEN_target);
        writer.WriteId(m_TargetId);
    }
    writer.WriteInt(TOKEN_stance, m_Stance);
    writer.WriteStringMember(TOKEN_start_date, m_StartDate.ToString());
    writer.WriteStringMember(TOKEN_death_date, m_EndDate.ToString());
    writer.WriteBool(TOKEN_return_to_base, m_ReturnToBase);
    writer.WriteNewline();
    writer.WriteInt(TOKEN_time, m_Time);
    writer.WriteInt(TOKEN_priority, m_Priority);
    writer.WriteFixedPoint(m_Stop, TOKEN_stop);
    writer.WriteNewline();
}

// Returns true for unknown keys too, so the result does not tell a subclass whether its own key
// was handled; it has to test its keys before calling this.
bool COrder::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_province:
    {
        const int id = reader.ReadInt();
        const CMap* map = CMap::GetInstance();
        // Without a map no number can be resolved, so any province is then refused.
        m_Target = map != nullptr ? map->GetProvince(id) : nullptr;
        if (m_Target == nullptr)
            Refuse(reader);
        return true;
    }
    // Only the identity is stored; GetTargetUnit looks the unit up when asked, so it need not
    // exist yet while the order is read.
    case TOKEN_target:         reader.ReadId(m_TargetId); return true;
    case TOKEN_priority:       reader.ReadInt(m_Priority); return true;
    case TOKEN_stance:         ReadSetting(reader, m_Stance); return true;
    case TOKEN_stop:           reader.ReadFixedPoint(m_Stop); return true;
    case TOKEN_start_date:     m_StartDate.FromString(reader.ReadString()); return true;
    case TOKEN_death_date:     m_EndDate.FromString(reader.ReadString()); return true;
    case TOKEN_return_to_base: reader.ReadBool(m_ReturnToBase); return true;
    case TOKEN_time:           ReadSetting(reader, m_Time); return true;
    default:
        // Keys of other orders and of later versions are no error.
        reader.SkipValue();
        return true;
    }
}

void COrder::ReadSetting(CReader& reader, int& value)
{
    // Read into a copy so that the member changes only for a good value: a stance of 3 is refused
    // and the old stance stays.
    int read = value;
    if (!reader.ReadInt(read))
        return;
    if (read < 0 || read > 2)
    {
        Refuse(reader);
        return;
    }
    value = read;
}

// One refused value marks the whole order, and later good values do not clear the mark.
void COrder::Refuse(CReader& reader)
{
    m_Refused = true;
    reader.ReportMalformed();
}

std::string COrder::GetName() const
{
    return GetOrderName(GetOrderIndex(GetType()));
}

std::string COrder::GetDescription() const
{
    return GetOrderDescription(GetOrderIndex(GetType()));
}

bool COrder::IsValidForArea(std::vector<CProvince*>) const
{
    return IsValid();
}

CUnit* COrder::GetTargetUnit() const
{
    return FindObjectById(m_TargetId);
}

void COrder::SetDates(const COrvDate& start, const COrvDate& end)
{
    m_StartDate = start;
    m_EndDate = end;
}

std::string CNullOrder::GetStatusText() const
{
    // Built on the first call and kept, so a later change of the localised text does not show
    // here.
    static const std::string text = GetOrderName(0);
    return text;
}

int CNullOrder::GetType() const
{
    return TOKEN_none;
}
