// The land, naval and air sides: their members, sizes and saved keys.

#include "combat/combatant_kinds.h"

#include "combat/combat.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "units/subunit.h"
#include "units/unit.h"
#include "units/unit_services.h"

#include <algorithm>
#include <set>

namespace
{
constexpr std::int64_t DISORGANISED_FRONT = 1000;

bool Contains(const std::vector<CUnit*>& line, const CUnit* unit)
{
    return std::find(line.begin(), line.end(), unit) != line.end();
}

void Erase(std::vector<CUnit*>& line, const CUnit* unit)
{
    line.erase(std::remove(line.begin(), line.end(), unit), line.end());
}
} // namespace

void CLandCombatant::WriteMembers(CWriter& writer) const
{
    CCombatant::WriteMembers(writer);
    WriteUnitIds(writer, TOKEN_front, m_Front);
    WriteUnitIds(writer, TOKEN_reserves, m_Reserves);
    WriteUnitIds(writer, TOKEN_retreat, m_Retreating);
}

bool CLandCombatant::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_front: ReadLineUnit(reader, m_Front); return true;
    case TOKEN_reserves: ReadLineUnit(reader, m_Reserves); return true;
    case TOKEN_retreat: ReadLineUnit(reader, m_Retreating); return true;
    default: return CCombatant::ReadMember(reader, token);
    }
}

void CLandCombatant::ReadLineUnit(CReader& reader, std::vector<CUnit*>& line)
{
    // An id that resolves to no unit is skipped, so the lines never hold null and the loops over
    // them dereference without a check.
    if (CUnit* unit = ReadUnitId(reader))
        line.push_back(unit);
    // Set even when the id gave no unit: m_Deployed has no saved key, so a line entry is what
    // shows that the side had been deployed. FinishReading takes the flag back if nothing usable
    // remains.
    m_Deployed = true;
}

void CLandCombatant::FinishReading()
{
    // Shared by all three lines, so their order in the loop decides which entry wins: a unit
    // listed in front and retreat stays in the front. A repeat within one line is dropped too.
    std::set<const CUnit*> placed;
    for (std::vector<CUnit*>* line : {&m_Front, &m_Reserves, &m_Retreating})
    {
        std::vector<CUnit*> kept;
        for (CUnit* unit : *line)
        {
            if (!HasUnit(*unit) || !placed.insert(unit).second)
            {
                LOG(LOG_CATEGORY_ERROR) << "battle side: line entry " << unit->GetId().GetId()
                                        << " is no unit of the side or is placed already; dropped" << std::endl;
                continue;
            }
            kept.push_back(unit);
        }
        line->swap(kept);
    }
    // Withdraws the flag set by ReadLineUnit when every entry was dropped. A side without units
    // keeps its flag, as it has nothing to place.
    if (!GetUnits().IsEmpty() && m_Front.empty() && m_Reserves.empty() && m_Retreating.empty())
        m_Deployed = false;
}

void CLandCombatant::AddUnit(CUnit& unit)
{
    CCombatant::AddUnit(unit);
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
        AddSize(*subUnit, subUnit->GetStrength());
    // Before deployment the lines are left alone, because Deploy places the whole side. The check
    // keeps a unit from standing in the reserves twice.
    if (m_Deployed && !Contains(m_Reserves, &unit))
        m_Reserves.push_back(&unit);
}

void CLandCombatant::RemoveUnit(CUnit& unit)
{
    CCombatant::RemoveUnit(unit);
    // The lines hold plain pointers beside the base's unit list, so a unit leaving the side must
    // leave them as well.
    RemoveFromLines(unit);
}

void CLandCombatant::RemoveFromLines(const CUnit& unit)
{
    Erase(m_Front, &unit);
    Erase(m_Reserves, &unit);
    Erase(m_Retreating, &unit);
}

int CLandCombatant::GetAttackDirections() const
{
    // Counted without a list, so that the hourly preparation allocates nothing.
    int count = 0;
    for (auto unit = GetUnits().begin(); unit != GetUnits().end(); ++unit)
    {
        bool seen = false;
        // A unit counts only if no earlier one shares its location: units in provinces A, B and A
        // give 2, the third being matched by the first.
        for (auto earlier = GetUnits().begin(); earlier != unit && !seen; ++earlier)
            seen = (*earlier)->GetLocation() == (*unit)->GetLocation();
        if (!seen)
            ++count;
    }
    return count;
}

CFixedPoint CLandCombatant::GetAverageOrganisation() const
{
    std::int64_t sum = 0;
    std::int64_t count = 0;
    for (const CUnit* unit : m_Front)
    {
        // Each unit weighs by its sub-units: four at 30.000 and one at 10.000 give (30000 * 4 +
        // 10000) / 5 = 26000, that is 26.000. The product is taken in 64 bits so that it cannot
        // overflow the raw type.
        sum += std::int64_t{unit->GetAverageOrganisation().GetRaw()} * unit->GetSubUnitCount();
        count += unit->GetSubUnitCount();
    }
    return count > 0 ? CFixedPoint::FromRaw(static_cast<std::int32_t>(sum / count)) : CFixedPoint();
}

bool CLandCombatant::IsDisorganised() const
{
    if (GetBattle().GetKind() != CCombat::KIND_LAND)
        return CCombatant::IsDisorganised();
    // Retreating units alone do not hold the battle. This return also keeps count above zero for
    // the division below.
    if (m_Front.empty())
        return true;
    std::int64_t sum = 0;
    std::int64_t count = 0;
    // A plain mean per unit, not weighted by sub-units as in GetAverageOrganisation, and with the
    // retreating units included. Raw values 1500 and 400 give 950, which is disorganised; a mean
    // of exactly 1000 is as well.
    for (const std::vector<CUnit*>* line : {&m_Front, &m_Retreating})
        for (const CUnit* unit : *line)
        {
            sum += unit->GetAverageOrganisation().GetRaw();
            ++count;
        }
    return sum / count <= DISORGANISED_FRONT;
}

void CNavalCombatant::WriteMembers(CWriter& writer) const
{
    CCombatant::WriteMembers(writer);
    writer.WriteFixedPoint(m_Positioning, TOKEN_positioning);
    // Without the key, reading leaves the bonus as constructed, so a zero need not be saved.
    if (m_PositioningBonus.GetRaw() != 0)
        writer.WriteFixedPoint(m_PositioningBonus, TOKEN_positioning_bonus);
}

bool CNavalCombatant::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_positioning: reader.ReadFixedPoint(m_Positioning); return true;
    case TOKEN_positioning_bonus: reader.ReadFixedPoint(m_PositioningBonus); return true;
    default: return CCombatant::ReadMember(reader, token);
    }
}

void CNavalCombatant::AddUnit(CUnit& unit)
{
    CCombatant::AddUnit(unit);
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
        AddSize(*subUnit, CFixedPoint(1));
    UpdatePositioning();
    PlaceShips(unit);
}

bool CAirCombatant::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_positioning)
    {
        // The value has to be consumed although it is not kept, or the reader would take it for
        // the next key.
        reader.ReadFixedPoint();
        return true;
    }
    return CCombatant::ReadMember(reader, token);
}

void CAirCombatant::AddUnit(CUnit& unit)
{
    CCombatant::AddUnit(unit);
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
        AddSize(*subUnit, CFixedPoint(1));
}
