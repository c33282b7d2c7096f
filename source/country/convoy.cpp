// The convoy object: its lists, its saved block, and the arithmetic of its
// transports, escorts and cargo.

#include "country/convoy.h"

#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/simulation_steps.h"
#include "institutions/technology_status.h"
#include "map/map.h"
#include "map/convoy_list_edits.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "maths/fixed_point.h"
#include "maths/state_hash.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "rules/game_state_access.h"
#include "rules/goods_keys.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace
{

CFixedPoint EconomyDefine(EEconomyDefine define)
{
    return CDefines::GetInstance().Get(define);
}

// Widens to 64 bits before subtracting, so distant dates can't overflow. The remainder is dropped:
// 71 hours make 2 days. The result is negative when the second date is the earlier one.
std::int64_t WholeDaysBetween(const COrvDate& earlier, const COrvDate& later)
{
    return (std::int64_t{later.GetHours()} - earlier.GetHours()) / CGregorianDate::HOURS_PER_DAY;
}
} // namespace

// Id 0 is what a convoy without ports holds, so it gives null before the map is asked. Callers
// test for null rather than for the id.
CProvince* CConvoy::FindProvince(int id)
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr && id > 0 ? map->GetProvince(id) : nullptr;
}

// Looks one level up only: a puppet of the owner's puppet doesn't count unless its own overlord is
// the owner.
bool CConvoy::IsOwnerOrPuppet(const CCountryTag& tag) const
{
    if (tag.GetIndex() == m_Owner.GetIndex())
        return true;
    const CCountry* country = tag.GetCountry();
    return country != nullptr && country->IsPuppet() && country->GetOverlord().GetIndex() == m_Owner.GetIndex();
}

// The start date set here stands for a new convoy; a saved block's start_date overwrites it in
// ReadMember.
CConvoy::CConvoy(const CCountryTag& owner)
    : m_Owner(owner), m_StartDate(GetCurrentGameDate())
{
}

// Provinces and owner areas list the convoy by address, so it must be out of their lists before
// its memory goes. LeaveLists works from m_Route and the two ports, which still exist while the
// destructor's body runs.
CConvoy::~CConvoy()
{
    LeaveLists();
    CConvoyListEdits::NoteConvoys();
}

// Goes by the ids held now, so it has to run before the route or the ports are replaced;
// afterwards the old provinces could no longer be found. A port that is also on the route is asked
// twice.
void CConvoy::LeaveLists()
{
    for (const int id : m_Route)
        if (CProvince* province = FindProvince(id))
            province->RemoveConvoy(this);
    // The ports list the convoy even when no route was found.
    for (const int id : {m_Start, m_End})
        if (CProvince* province = FindProvince(id))
            province->RemoveConvoy(this);
    // An area may have lost the port since it listed the convoy, so every
    // country's areas are asked.
    if (!CCountryDataBase::HasInstance())
        return;
    for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
        if (country != nullptr)
            for (COwnerArea* area : country->GetOwnerAreas())
                area->RemoveConvoy(*this);
}

CCountry* CConvoy::GetOwnerCountry() const
{
    return m_Owner.GetCountry();
}

CProvince* CConvoy::GetStartProvince() const
{
    return FindProvince(m_Start);
}

CProvince* CConvoy::GetEndProvince() const
{
    return FindProvince(m_End);
}

// Only the ids change here. The passing lists still follow the old route and ports, and no
// province is checked.
void CConvoy::SetPorts(int start, int end)
{
    m_Start = start;
    m_End = end;
    CConvoyListEdits::NoteConvoys();
}

// Ending lend-lease also resets the receiver to a default tag, so no old receiver lingers. The
// efficiency is left as it was.
void CConvoy::SetLendLease(bool lendLease, const CCountryTag& target)
{
    m_LendLease = lendLease;
    m_LendLeaseTarget = lendLease ? target : CCountryTag();
}

// Adds one step, in 64 bits, and stops at full: 0.950 with a regain of 0.100 gives 1.000, not
// 1.050. An efficiency already at or above 1.000 is left alone rather than cut back.
void CConvoy::RegainLendLeaseEfficiency()
{
    if (m_LendLeaseEfficiency.GetRaw() >= RAW_ONE)
        return;
    const std::int64_t raw = std::int64_t{m_LendLeaseEfficiency.GetRaw()} +
                             EconomyDefine(EEconomyDefine::LL_CONVOY_EFF_REGAIN).GetRaw();
    m_LendLeaseEfficiency = CFixedPoint::FromRaw(static_cast<std::int32_t>(std::min(raw, RAW_ONE)));
}

int CConvoy::GetLendLeaseRegainDays() const
{
    const std::int64_t regain = EconomyDefine(EEconomyDefine::LL_CONVOY_EFF_REGAIN).GetRaw();
    // The regain is the divisor below, so a define of 0 has to leave here.
    if (regain == 0)
        return 0;
    // Division drops the remainder: at an efficiency of 0.750 and a regain of 0.100, 250 / 100
    // gives 2 days.
    const std::int64_t days = (RAW_ONE - m_LendLeaseEfficiency.GetRaw()) / regain;
    return static_cast<int>(std::clamp<std::int64_t>(days, INT32_MIN, INT32_MAX));
}

// Any value but 0 counts as shipped, because ReadShips stores the saved numbers as they come,
// while SetShips writes only 0 or 1.
bool CConvoy::Ships(int goods) const
{
    return goods >= 0 && goods < SHIP_COUNT && m_Ship[static_cast<std::size_t>(goods)] != 0;
}

void CConvoy::SetShips(int goods, bool ships)
{
    if (goods >= 0 && goods < SHIP_COUNT)
        m_Ship[static_cast<std::size_t>(goods)] = ships ? 1 : 0;
}

bool CConvoy::ShipsSupplies() const
{
    return Ships(GOODS_SUPPLIES);
}

bool CConvoy::ShipsFuel() const
{
    return Ships(GOODS_FUEL);
}

// Clears the other goods first, so nothing from an earlier use stays on board. The trade and
// lend-lease flags are not touched, and while either is set IsSupplyConvoy still says no.
void CConvoy::MakeSupplyConvoy()
{
    m_Ship.fill(0);
    SetShips(GOODS_SUPPLIES, true);
    SetShips(GOODS_FUEL, true);
}

bool CConvoy::IsSupplyConvoy() const
{
    return !m_LendLease && !m_Trade && (ShipsSupplies() || ShipsFuel());
}

// Works in raw thousandths. With 10 route entries, a length multiplier of 0.500 and a naval base
// of size 10.000, f is 5000, the base's tenth is 1000, f stays 5000, and (5000 + 1000) / 1000
// gives 6 transports.
int CConvoy::CalculateNeededTransports() const
{
    std::int64_t f = static_cast<std::int64_t>(m_Route.size()) *
                     EconomyDefine(EEconomyDefine::CONVOY_PATH_LENGTH_MULT).GetRaw();
    if (m_Trade)
        f = f * EconomyDefine(EEconomyDefine::CONVOY_TRADE_WEIGHT_MULT).GetRaw() / RAW_ONE;
    const CProvince* end = GetEndProvince();
    const CProvinceBuilding* base = end != nullptr ? end->GetNavalBaseBuilding() : nullptr;
    // Without a destination or a naval base there the product falls to 0, and the need becomes the
    // minimum of 1.
    const std::int64_t baseTenth = base != nullptr ? base->GetCurrentSize().GetRaw() / 10 : 0;
    f = f * baseTenth / RAW_ONE;
    const std::int64_t needed = (f + RAW_ONE) / RAW_ONE;
    // The lower bound of 1 matters beyond this method: GetEfficiency divides by the result.
    return static_cast<int>(std::clamp<std::int64_t>(needed, 1, INT32_MAX));
}

// With 6 needed, 3 transports give 0.500 and 12 give 2.000. A lend-lease convoy with 3 of 6 at an
// efficiency of 0.800 ends at 0.400.
CFixedPoint CConvoy::GetEfficiency() const
{
    std::int64_t raw = std::int64_t{m_Transports} * RAW_ONE / CalculateNeededTransports();
    if (m_LendLease)
        raw = raw * m_LendLeaseEfficiency.GetRaw() / RAW_ONE;
    return SaturatedRaw(raw);
}

// Four escorts make 20000 raw; over a route of 8 entries that is 2500, and a technology value of
// 0.200 raises it to 3000, or 3.000. A longer route thins the same escorts out.
CFixedPoint CConvoy::GetEscortStrength() const
{
    std::int64_t raw = std::int64_t{m_Escorts} * ESCORT_STRENGTH_RAW;
    // An empty route would divide by 0; the strength then stays undivided.
    if (!m_Route.empty())
        raw /= static_cast<std::int64_t>(m_Route.size());
    const CCountry* owner = GetOwnerCountry();
    const std::int64_t efficiency =
        owner != nullptr ? owner->GetTechnologyStatus().GetValue(TECH_ESCORT_EFFICIENCY).GetRaw() : 0;
    return SaturatedRaw(raw * (RAW_ONE + efficiency) / RAW_ONE);
}

void CConvoy::ComputePotential()
{
    // Cleared before the early return, so a convoy without a start province or a valid owner area
    // shows no potential instead of an old one.
    m_Potential.Clear();
    const CProvince* start = GetStartProvince();
    if (start == nullptr || !start->GetOwnerArea().IsValid())
        return;
    // The sums are kept in 64 bits and cut to the fixed-point range only once at the end, so a
    // large area can't overflow halfway through.
    std::int64_t sums[SHIP_COUNT] = {};
    for (CProvince* province : start->GetOwnerArea().GetProvinces())
        for (int good = 0; good < SHIP_COUNT; ++good)
            sums[good] += province->GetCurrentProduction().Get(good).GetRaw();
    for (int good = 0; good < SHIP_COUNT; ++good)
        m_Potential.Set(good, SaturatedRaw(sums[good]));
}

// Example at war: 12 transports where 15 are needed, last attacked 4 days ago. 12 / 2 + 1 is 7,
// the shortage adds 3, more than 10 transports add 4, and the recent attack adds 3: 17 in all.
void CConvoy::ComputeEscortPriority()
{
    const CCountry* owner = GetOwnerCountry();
    // At peace the priority must be written as 0, not just skipped, since the figure is stored and
    // would otherwise keep its wartime value.
    if (owner == nullptr || !owner->IsAtWar())
    {
        m_EscortPriority = 0;
        return;
    }
    std::int64_t value = m_Transports / 2 + 1;
    if (m_Transports < CalculateNeededTransports())
        value += 3;
    if (m_Transports > 10)
        value += 4;
    // The bands are exclusive: under 3 days adds 5, days 3 to 6 add 3, days 7 to 14 add 1, and
    // from day 15 on nothing is added.
    const std::int64_t days = WholeDaysBetween(m_LastAttack, GetCurrentGameDate());
    if (days < 3)
        value += 5;
    else if (days < 7)
        value += 3;
    else if (days < 15)
        value += 1;
    m_EscortPriority = static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Reads m_Potential, so ComputePotential has to run first for the figure to be current. Supplies
// and fuel are not among the goods valued.
CFixedPoint CConvoy::GetCargoValue() const
{
    const CCountry* owner = GetOwnerCountry();
    if (m_LendLease || owner == nullptr)
        return CFixedPoint();
    std::int64_t value = 0;
    for (const int good : {GOODS_MONEY, GOODS_OIL, GOODS_METAL, GOODS_ENERGY, GOODS_RAREMAT})
    {
        const std::int64_t income = GetSimulationSteps().GetDailyIncome(*owner, good).GetRaw();
        const std::int64_t compared = (m_Trade ? m_Daily : m_Potential).Get(good).GetRaw();
        // The limits are a tenth and a fiftieth of the owner's daily income. With an income of
        // 50.000, a compared amount above 5.000 doubles the good's weight and one below 1.000
        // halves it; anything between counts once.
        std::int64_t weight = compared > income * 100 / RAW_ONE ? 2 * RAW_ONE : RAW_ONE;
        if (compared < income * 20 / RAW_ONE)
            weight = RAW_ONE / 2;
        value += std::int64_t{m_Potential.Get(good).GetRaw()} * weight / RAW_ONE;
    }
    return SaturatedRaw(value);
}

// The owner is not in the block: it comes from the constructor. The potential is left out too,
// because ComputePotential builds it anew.
void CConvoy::WriteMembers(CWriter& writer) const
{
    CReferenceObject::WriteMembers(writer);
    writer.WriteInt(TOKEN_start, m_Start);
    writer.WriteInt(TOKEN_end, m_End);
    writer.WriteInt(TOKEN_escorts, m_Escorts);
    writer.WriteInt(TOKEN_convoys, m_Transports);
    // The upkeep's figures, which the computer reads until the next upkeep.
    writer.WriteInt(TOKEN_desired_transports, m_DesiredTransports);
    writer.WriteInt(TOKEN_escort_priority, m_EscortPriority);
    WriteIntVector(writer, TOKEN_path, m_Route);
    writer.WriteStringMember(TOKEN_last_attack, m_LastAttack.ToString());
    writer.WriteStringMember(TOKEN_start_date, m_StartDate.ToString());
    writer.WriteObjectMember(TOKEN_daily, m_Daily);
    writer.WriteBool(TOKEN_trade, m_Trade);
    WriteIntVector(writer, TOKEN_ship, std::vector<int>(m_Ship.begin(), m_Ship.end()));
    writer.WriteBool(TOKEN_lend_lease, m_LendLease);
    // The receiver is written only when valid, so a block without this key leaves the default tag
    // in place on reading.
    if (m_LendLeaseTarget.IsValid())
        writer.WriteStringMember(TOKEN_lendlease_targets, m_LendLeaseTarget.GetLetters());
}

// Ports and path only set ids here; no province's list is entered while reading. An unknown token
// returns false and is left to the caller.
bool CConvoy::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_id: ReadIdentity(reader); return true;
    case TOKEN_start:
        m_Start = ReadProvinceId(reader, "start");
        CConvoyListEdits::NoteConvoys();
        return true;
    case TOKEN_end:
        m_End = ReadProvinceId(reader, "end");
        CConvoyListEdits::NoteConvoys();
        return true;
    case TOKEN_escorts: m_Escorts = ReadCount(reader, "escorts"); return true;
    case TOKEN_convoys: m_Transports = ReadCount(reader, "convoys"); return true;
    case TOKEN_desired_transports: m_DesiredTransports = ReadCount(reader, "desired_transports"); return true;
    case TOKEN_escort_priority: reader.ReadInt(m_EscortPriority); return true;
    case TOKEN_path: ReadPath(reader); return true;
    case TOKEN_last_attack: m_LastAttack.FromString(reader.ReadString()); return true;
    case TOKEN_start_date: m_StartDate.FromString(reader.ReadString()); return true;
    case TOKEN_daily: reader.ReadBlock(m_Daily); return true;
    case TOKEN_trade: reader.ReadBool(m_Trade); return true;
    case TOKEN_ship: ReadShips(reader); return true;
    // Flag and receiver are read straight into their members, not through SetLendLease, which
    // would drop a receiver when the flag is off. So their order in the block doesn't matter.
    case TOKEN_lend_lease: reader.ReadBool(m_LendLease); return true;
    case TOKEN_lendlease_targets:
        m_LendLeaseTarget = CCountryDataBase::GetInstance().GetTag(reader.ReadString());
        return true;
    default: return false;
    }
}

// A refused block must not register: its identity may be the very one another object already
// holds.
void CConvoy::PostRead()
{
    if (!m_Refused && !GetId().IsNull())
        RegisterId(GetId());
}

// Doesn't stop the reading: the caller carries on with a substitute value or the old one, and
// m_Refused marks the whole convoy as unusable.
void CConvoy::Refuse(CReader& reader, const char* reason)
{
    LOG(LOG_CATEGORY_ERROR) << "Convoy of " << m_Owner.ToString() << ": " << reason << " in " << reader.GetPath()
                            << " # " << reader.GetLine() << std::endl;
    m_Refused = true;
    reader.ReportMalformed();
}

// Convoy identities share the registry's low types, where a clash would
// silently give two convoys one identity.
void CConvoy::ReadIdentity(CReader& reader)
{
    CReferenceObject::ReadMember(reader, TOKEN_id);
    // Finding this convoy itself as the holder is no clash. The null identity passes as well,
    // since PostRead doesn't register it.
    const CReferenceObject* holder = CIdRegistry::GetInstance().FindById(GetId());
    if (!GetId().IsNull() && holder != nullptr && holder != this)
        Refuse(reader, ("identity " + std::to_string(GetId().GetId()) + " is taken").c_str());
}

int CConvoy::ReadProvinceId(CReader& reader, const char* key)
{
    const int id = reader.ReadInt();
    if (FindProvince(id) != nullptr)
        return id;
    Refuse(reader, (std::string(key) + " names no province " + std::to_string(id)).c_str());
    return 0;
}

void CConvoy::ReadPath(CReader& reader)
{
    // Read into a local list first, so that one bad id refuses the whole path and leaves m_Route
    // unchanged, never half replaced.
    std::vector<int> path;
    ReadIntVector(reader, path);
    for (const int id : path)
        if (FindProvince(id) == nullptr)
        {
            Refuse(reader, ("path names no province " + std::to_string(id)).c_str());
            return;
        }
    m_Route = std::move(path);
    CConvoyListEdits::NoteConvoys();
}

int CConvoy::ReadCount(CReader& reader, const char* key)
{
    const int count = reader.ReadInt();
    if (count >= 0)
        return count;
    Refuse(reader, (std::string(key) + " below 0").c_str());
    return 0;
}

// Values beyond the seventh are dropped; missing ones stay 0.
void CConvoy::ReadShips(CReader& reader)
{
    std::vector<int> values;
    ReadIntVector(reader, values);
    // Cleared first, so a short list can't leave flags from before in the goods it doesn't name.
    m_Ship.fill(0);
    for (std::size_t good = 0; good < values.size() && good < m_Ship.size(); ++good)
        m_Ship[good] = values[good];
}

void CConvoy::Hash(CStateHash& hash) const
{
    // The potential is the maintenance pass's working figure: it fills it
    // before it reads it, and it is not saved, so it stays out. The desired
    // transports and the escort priority outlive the pass (the computer
    // reads them): saved and hashed.
    hash.AddInt(static_cast<int>(GetId().GetId()));
    m_Daily.Hash(hash);
    // The raw numbers go in, not the yes or no that Ships gives, so 1 and 2 hash differently
    // though both mean shipped.
    for (const int ship : m_Ship)
        hash.AddInt(ship);
    for (const int value : {m_Transports, m_Escorts, m_DesiredTransports, m_EscortPriority, m_Start, m_End,
                            m_LendLeaseTarget.GetIndex(),
                            m_StartDate.GetHours(), m_LastAttack.GetHours()})
        hash.AddInt(value);
    // Both flags share one value: trade adds 1 and lend-lease 2, so the four combinations give 0
    // to 3 and stay distinct.
    hash.AddValue((m_Trade ? 1u : 0u) | (m_LendLease ? 2u : 0u));
    hash.AddFixed(m_LendLeaseEfficiency);
    hash.AddIntList(m_Route);
}
