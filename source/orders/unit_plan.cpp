// A unit plan's members, setters, saved form, power ratio, nominal sizes and
// stance texts. The force needs and province values are in
// unit_plan_forces.cpp.

#include "orders/unit_plan.h"

#include "map/map.h"
#include "map/map_province.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "text/localised_text.h"
#include "units/subunit_database.h"
#include "units/unit.h"

#include <algorithm>
#include <unordered_set>
#include <cstddef>
#include <cstdint>

namespace
{
// The position in each table is the stance's value, so the keys must stay in the order of the
// stance enums.
constexpr const char* LAND_STANCE_KEYS[LAND_STANCE_COUNT] = {"STANCE_WITHDRAW", "STANCE_PREPARE", "STANCE_DEFEND",
                                                              "STANCE_ATTACK", "STANCE_BLITZ"};
constexpr const char* AIR_STANCE_KEYS[SUPPORT_STANCE_COUNT] = {"STANCE_AIR_PREPARE", "STANCE_AIR_DEFEND",
                                                                "STANCE_AIR_ATTACK"};
constexpr const char* NAVAL_STANCE_KEYS[SUPPORT_STANCE_COUNT] = {"STANCE_NAVAL_PREPARE", "STANCE_NAVAL_DEFEND",
                                                                  "STANCE_NAVAL_ATTACK"};

// Id 0 is no province.
CProvince* FindProvince(int id)
{
    const CMap* map = CMap::GetInstance();
    // Without a map no id names a province, so a plan read then has its province entries refused.
    return map != nullptr && id > 0 ? map->GetProvince(id) : nullptr;
}

// No list of a plan holds more entries than the map has province ids.
std::size_t GetListLimit()
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? static_cast<std::size_t>(std::max(map->GetMaxProvinces(), 0)) : 0;
}

// Entries must not be null, as each is dereferenced.
std::vector<int> ToIds(const std::vector<CProvince*>& provinces)
{
    std::vector<int> ids;
    ids.reserve(provinces.size());
    for (const CProvince* province : provinces)
        ids.push_back(province->GetProvinceID());
    return ids;
}

// Each province once, at most as many as the map has.
std::vector<CProvince*> ToProvinces(const std::vector<int>& ids)
{
    std::vector<CProvince*> provinces;
    provinces.reserve(ids.size());
    const std::size_t limit = GetListLimit();
    std::unordered_set<const CProvince*> listed;
    // Ids that are unknown, repeated or past the limit are dropped without a report, unlike in the
    // read helpers below. The first mention of a province keeps its place in the order.
    for (const int id : ids)
        if (CProvince* province = FindProvince(id))
            if (provinces.size() < limit && listed.insert(province).second)
                provinces.push_back(province);
    return provinces;
}

// N comes from the table, so the range check follows its length. Stance 3 with the suffix _DESC
// looks up STANCE_ATTACK_DESC in the land table; in the air table 3 is out of range and gives an
// empty text.
template <std::size_t N>
std::string GetStanceText(const char* const (&keys)[N], int stance, const char* suffix)
{
    if (stance < 0 || static_cast<std::size_t>(stance) >= N)
        return std::string();
    return GetLocalisedText(std::string(keys[stance]) + suffix);
}
} // namespace

void CUnitPlan::SetActive(bool active)
{
    if (!active)
    {
        // Assigning a fresh plan resets the refused flag too, and covers a member added later
        // without a change here.
        const CUnitPlan initial;
        *this = initial;
    }
    else if (!m_Active)
    {
        // What the plan computed while not in force was neither saved nor
        // hashed: a plan in force asks only for what its commands set.
        m_Min.clear();
        m_OurPower = CFixedPoint();
        m_TheirPower = CFixedPoint();
    }
    m_Active = active;
}

void CUnitPlan::SetOpsArea(const std::vector<int>& ids)
{
    const std::size_t types = static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount());
    // The list only grows: counts already set keep their index, and a longer list is not cut.
    if (m_Min.size() < types)
        m_Min.resize(types, 0);
    m_OpsArea = ToProvinces(ids);
}

void CUnitPlan::SetFallbackLine(const std::vector<int>& ids)
{
    m_FallbackLine = ToProvinces(ids);
}

CFixedPoint CUnitPlan::GetPowerRatio() const
{
    if (m_TheirPower.GetRaw() <= 0)
        return m_OurPower;
    // Raw values are thousandths, so the product is scaled up before the division: 3.000 over
    // 2.000 is 3000 * 1000 / 2000 = 1500, or 1.500. The product needs 64 bits, and a quotient too
    // large for 32, such as 3000.000 over 0.001, is held at the limit.
    const std::int64_t ratio = std::int64_t{m_OurPower.GetRaw()} * CFixedPoint::ONE / m_TheirPower.GetRaw();
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(ratio, INT32_MIN, INT32_MAX)));
}

int CUnitPlan::GetNominalUnitSize(const CUnit& unit)
{
    // Each fixed size is three times that of the level below.
    switch (unit.GetLevel())
    {
    case LEVEL_DIVISION:  return 3;
    case LEVEL_CORPS:     return 9;
    case LEVEL_ARMY:      return 27;
    case LEVEL_ARMYGROUP: return 81;
    case LEVEL_THEATRE:
    {
        // The children's depth is bounded by the unit reader.
        std::int64_t sum = 0;
        // A theatre has no fixed size: two corps and an army give 9 + 9 + 27 = 45, and one without
        // children counts as 9. The 64-bit sum keeps the addition from overflowing before the
        // clamp.
        for (const CUnit* child : unit.GetChildren())
            sum += GetNominalUnitSize(*child);
        return static_cast<int>(std::clamp<std::int64_t>(sum, 9, INT32_MAX));
    }
    default: return 0;
    }
}

std::string CUnitPlan::GetStanceName(int stance)
{
    return GetStanceText(LAND_STANCE_KEYS, stance, "");
}

std::string CUnitPlan::GetStanceDescription(int stance)
{
    return GetStanceText(LAND_STANCE_KEYS, stance, "_DESC");
}

std::string CUnitPlan::GetAirStanceName(int stance)
{
    return GetStanceText(AIR_STANCE_KEYS, stance, "");
}

std::string CUnitPlan::GetAirStanceDescription(int stance)
{
    return GetStanceText(AIR_STANCE_KEYS, stance, "_DESC");
}

std::string CUnitPlan::GetNavalStanceName(int stance)
{
    return GetStanceText(NAVAL_STANCE_KEYS, stance, "");
}

std::string CUnitPlan::GetNavalStanceDescription(int stance)
{
    return GetStanceText(NAVAL_STANCE_KEYS, stance, "_DESC");
}

void CUnitPlan::WriteMembers(CWriter& writer) const
{
    writer.WriteBool(TOKEN_active, m_Active);
    // The key is left out while false; reading then leaves the member as it stands, which is false
    // in a fresh plan.
    if (m_AllowHQReorg)
        writer.WriteBool(TOKEN_allow_hq_reorg, true);
    writer.WriteInt(TOKEN_stance, m_Stance);
    writer.WriteInt(TOKEN_air_stance, m_AirStance);
    writer.WriteInt(TOKEN_naval_stance, m_NavalStance);
    WriteIntVector(writer, TOKEN_path, m_Path);
    WriteIntVector(writer, TOKEN_path2, m_Path2);
    writer.WriteFixedPoint(m_OurPower, TOKEN_our_power);
    writer.WriteFixedPoint(m_TheirPower, TOKEN_their_power);
    writer.WriteInt(TOKEN_embark, m_Embark);
    writer.WriteInt(TOKEN_debark, m_Debark);
    WriteIntVector(writer, TOKEN_ops_area, ToIds(m_OpsArea));
    WriteIntVector(writer, TOKEN_fallback_line, ToIds(m_FallbackLine));
    // One key is written per objective, and ReadMember appends one for each, so their order
    // survives.
    for (const CObjective& objective : m_Objectives)
        writer.WriteObjectMember(TOKEN_objective, objective);
    WriteIntVector(writer, TOKEN_min, m_Min);
}

void CUnitPlan::Read(CReader& reader)
{
    // Cleared before the members are read, so the flag covers this read alone. The lists are not
    // reset: apart from the forces, their keys add to what the plan already holds.
    m_Refused = false;
    CPersistent::Read(reader);
}

bool CUnitPlan::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_active:         reader.ReadBool(m_Active); return true;
    case TOKEN_allow_hq_reorg: reader.ReadBool(m_AllowHQReorg); return true;
    case TOKEN_stance:         ReadStance(reader, m_Stance, LAND_STANCE_COUNT); return true;
    case TOKEN_air_stance:     ReadStance(reader, m_AirStance, SUPPORT_STANCE_COUNT); return true;
    case TOKEN_naval_stance:   ReadStance(reader, m_NavalStance, SUPPORT_STANCE_COUNT); return true;
    case TOKEN_embark:         reader.ReadInt(m_Embark); return true;
    case TOKEN_debark:         reader.ReadInt(m_Debark); return true;
    case TOKEN_our_power:      reader.ReadFixedPoint(m_OurPower); return true;
    case TOKEN_their_power:    reader.ReadFixedPoint(m_TheirPower); return true;
    case TOKEN_path:           ReadProvinceIds(reader, m_Path); return true;
    case TOKEN_path2:          ReadProvinceIds(reader, m_Path2); return true;
    case TOKEN_ops_area:       ReadProvinces(reader, m_OpsArea); return true;
    case TOKEN_fallback_line:  ReadProvinces(reader, m_FallbackLine); return true;
    // Both objective keys fill the same list and share its limit.
    case TOKEN_objective:      ReadObjective(reader); return true;
    case TOKEN_objectives:     ReadCompactObjectives(reader); return true;
    case TOKEN_min:            ReadForces(reader); return true;
    default:                   return false;
    }
}

// Records and reports only; each read helper decides for itself what to leave out.
void CUnitPlan::Refuse(CReader& reader)
{
    m_Refused = true;
    reader.ReportMalformed();
}

void CUnitPlan::ReadStance(CReader& reader, int& stance, int count)
{
    // Reading into a copy and storing it only when in range keeps the present stance when the
    // entry is refused.
    int value = stance;
    reader.ReadInt(value);
    if (value < 0 || value >= count)
        Refuse(reader);
    else
        stance = value;
}

void CUnitPlan::ReadProvinceIds(CReader& reader, std::vector<int>& ids)
{
    std::vector<int> read;
    ReadIntVector(reader, read);
    const std::size_t limit = GetListLimit();
    for (const int id : read)
    {
        // The first bad id ends the list: those before it stay, those after it are dropped. A path
        // may name a province twice, so repeats are kept here, unlike in ReadProvinces.
        if (FindProvince(id) == nullptr || ids.size() >= limit)
        {
            Refuse(reader);
            return;
        }
        ids.push_back(id);
    }
}

void CUnitPlan::ReadProvinces(CReader& reader, std::vector<CProvince*>& provinces)
{
    // Seeded with what the plan already holds, so a key that occurs twice adds no province a
    // second time.
    std::unordered_set<const CProvince*> listed(provinces.begin(), provinces.end());
    std::vector<int> read;
    ReadIntVector(reader, read);
    const std::size_t limit = GetListLimit();
    for (const int id : read)
    {
        CProvince* province = FindProvince(id);
        // The limit is tested before the repeat, so once the list is full even a province already
        // in it is refused.
        if (province == nullptr || provinces.size() >= limit)
        {
            Refuse(reader);
            return;
        }
        // A province listed again adds nothing to an area or a line.
        if (listed.insert(province).second)
            provinces.push_back(province);
    }
}

void CUnitPlan::ReadObjective(CReader& reader)
{
    CObjective objective;
    reader.ReadBlock(objective);
    if (FindProvince(objective.GetProvince()) == nullptr || m_Objectives.size() >= GetListLimit())
        Refuse(reader);
    else
        m_Objectives.push_back(objective);
}

// The older form: groups of three numbers, province, priority and a hold
// flag; an incomplete last group is ignored.
void CUnitPlan::ReadCompactObjectives(CReader& reader)
{
    std::vector<int> numbers;
    ReadIntVector(reader, numbers);
    const std::size_t limit = GetListLimit();
    // The sum stands on the left because the size is unsigned and size - 3 would wrap for a short
    // list. Seven numbers give the groups at 0 and 3, and the seventh is left.
    for (std::size_t n = 0; n + 3 <= numbers.size(); n += 3)
    {
        if (FindProvince(numbers[n]) == nullptr || m_Objectives.size() >= limit)
        {
            Refuse(reader);
            return;
        }
        // This form carries no value for the third argument, which is set to 0; a flag other than
        // exactly 1 means no hold.
        m_Objectives.emplace_back(numbers[n], numbers[n + 1], 0, numbers[n + 2] == 1);
    }
}

void CUnitPlan::ReadForces(CReader& reader)
{
    // The forces are replaced and not extended, since an entry's index is its sub-unit type.
    m_Min.clear();
    ReadIntVector(reader, m_Min);
    const std::size_t types = static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount());
    // Surplus entries belong to no type and are cut without a refusal; a shorter list is left
    // short.
    if (m_Min.size() > types)
        m_Min.resize(types);
    for (int& count : m_Min)
    {
        if (count < 0)
        {
            // Set to 0 in place, because removing the entry would shift the later counts to other
            // types.
            count = 0;
            Refuse(reader);
        }
    }
}
