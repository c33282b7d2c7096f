// The unit and province effects.

#include "script/unit_province_effects.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "map/building.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_building.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "script/effect_targets.h"
#include "script/event_scope.h"
#include "script/sub_unit_effect.h"
#include "text/colour_codes.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_owners.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

namespace
{
// Raises a negative limit to zero, so a new sub-unit never starts with negative strength or
// organisation.
CFixedPoint FullNotBelowZero(CFixedPoint value)
{
    return std::max(CFixedPoint(), value);
}
} // namespace

bool CAddDivisionEffect::ReadMember(CReader& reader, int keyToken)
{
    if (reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return true;
    }
    // The two fixed keys are tested before the database, so a sub-unit type with either name could
    // not be entered. A repeated "name" replaces the earlier one, while a repeated type adds
    // another entry, and so another sub-unit.
    if (keyToken == TOKEN_name)
        m_Name = reader.ReadString();
    else if (keyToken == TOKEN_where)
        ReadWhere(reader);
    else if (const CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName(reader.GetKeyText()))
        m_Entries.push_back({type, std::string(reader.GetValueText())});
    reader.SkipValue();
    return true;
}

void CAddDivisionEffect::ReadWhere(CReader& reader)
{
    const std::string text(reader.GetValueText());
    // Reset first, so every early return leaves 0; a bad "where" also cancels a good one read
    // before it.
    m_Where = 0;
    // A C integer: decimal, hexadecimal after "0x", octal after a leading "0".
    char* end = nullptr;
    // The id stays in 64 bits until its range is checked. Narrowed at once, 4294967297 could pass
    // for province 1.
    const long long id = std::strtoll(text.c_str(), &end, 0);
    if (end == text.c_str())
    {
        reader.ReportMalformed(text);
        return;
    }
    // The map is loaded before the scripts that name its provinces; without
    // one the id is checked when the effect runs.
    const bool inRange = id > 0 && id <= std::numeric_limits<std::int32_t>::max();
    // The range test comes first, so the cast to int only sees ids that fit. With no map loaded,
    // an id in range is kept for Execute to look up, and one out of range becomes 0 below without
    // a log line.
    if (CMap::GetInstance() != nullptr && (!inRange || FindEffectProvince(static_cast<int>(id)) == nullptr))
    {
        LOG(LOG_CATEGORY_ERROR) << "add_division: where = " << text << " names province " << id
                                << ", which is not on the map, in " << reader.GetPath() << " near line "
                                << reader.GetLine() << std::endl;
        return;
    }
    m_Where = inRange ? static_cast<int>(id) : 0;
}

std::string CAddDivisionEffect::GetDescription(const CEventScope&, std::string, int) const
{
    return GetLocalisedText(std::string());
}

// Needs at least one entry, since the unit is made on the first pass and dereferenced at the end.
// Execute checks this, the entries' validity and the supply of identities beforehand, because
// nothing here can back out of a half-made unit.
CUnit& CAddDivisionEffect::Raise(CCountry& country, CProvince& province) const
{
    CUnit* unit = nullptr;
    for (const SEntry& entry : m_Entries)
    {
        const CSubUnitDefinition& type = *entry.m_Type;
        const bool first = unit == nullptr;
        std::unique_ptr<CSubUnit> subUnit = MakeSubUnitOfKind(type);
        // Identities are taken in a fixed order: first sub-unit, then the unit, then the remaining
        // sub-units. Two entries therefore use three.
        subUnit->RegisterId(CUnit::TakeNewId());
        subUnit->SetOwner(country.GetTag());
        subUnit->SetName(entry.m_Name);
        country.AddUsedUnitName(subUnit->GetName());
        subUnit->SetDefinition(type);
        subUnit->SetHome(&province);
        // Full strength is the smaller of the two maximums, so neither is exceeded: 30 and 25 give
        // 25.
        const CFixedPoint strength =
            FullNotBelowZero(std::min(subUnit->GetMaxStrength(true, false), subUnit->GetMaxStrength(false, false)));
        subUnit->SetStrength(strength);
        // The highest strength is only ever raised here, so it is never left below the strength
        // just set.
        if (subUnit->GetHighest() < strength)
            subUnit->SetHighest(strength);
        subUnit->SetOrganisation(FullNotBelowZero(subUnit->GetMaxOrganisation(true, false)));
        if (first)
        {
            // Only the first entry decides the unit's kind; later entries just join it.
            std::unique_ptr<CUnit> made = MakeUnitOfKind(type);
            made->RegisterId(CUnit::TakeNewId());
            // The country takes ownership, and the raw pointer serves the later passes and the
            // returned reference.
            unit = &country.AddUnit(std::move(made));
            unit->SetLocation(&province);
        }
        // The first sub-unit joins before the unit is named, so GetUnitName is given a unit that
        // already has one.
        unit->AddSubUnit(std::move(subUnit));
        if (first)
        {
            // A unit without a name of its own takes the country's next one.
            unit->SetName(m_Name.empty() ? country.GetUnitName(*unit) : m_Name);
            country.AddUsedUnitName(unit->GetName());
        }
    }
    return *unit;
}

void CAddDivisionEffect::Execute(CEventScope& scope, int) const
{
    CProvince* province = FindEffectProvince(m_Where);
    if (province == nullptr || m_Entries.empty())
        return;
    // A country index of 0 means the scope has no country, and the province's controller is used
    // instead.
    CCountry* country =
        FindEffectCountry(scope.GetCountry().GetIndex() != 0 ? scope.GetCountry() : province->GetController());
    if (country == nullptr)
        return;
    // A single invalid type refuses the whole division. The test covers all entries before Raise,
    // so no unit is left with only some of its sub-units.
    if (std::any_of(m_Entries.begin(), m_Entries.end(), [](const SEntry& entry) { return !entry.m_Type->IsValid(); }))
        return;
    // Identities are never given twice: at the counter's end nothing is made.
    const auto needed = static_cast<std::int64_t>(m_Entries.size()) + 1;
    // The need is subtracted from the limit, in 64 bits, so the test itself cannot overflow. Three
    // entries need four identities, so a counter of 2147483643 passes and 2147483644 is refused.
    if (std::int64_t{CUnit::GetCounter()} > std::numeric_limits<std::int32_t>::max() - needed)
    {
        LOG(LOG_CATEGORY_ERROR) << "add_division: no unit made in province " << m_Where
                                << ": the unit identities are used up" << std::endl;
        return;
    }
    CUnit& unit = Raise(*country, *province);
    // Done after Raise returns, so the statistics take in every sub-unit and not just the first.
    unit.RecalculateStats(true);
    unit.SetGraphicsRefresh();
    unit.SetLocation(province);
    // What the local player sees of the unit is this machine's own.
    const int level = unit.GetLocalIntelLevel();
    // The second graphics refresh is asked for only when the level differs from the one the unit
    // already has.
    if (level != unit.GetIntelLevel())
    {
        unit.SetIntelLevel(level);
        unit.SetGraphicsRefresh();
    }
    // Arrival is handled only once the unit is complete, with its statistics and location set,
    // because it can meet an enemy straight away.
    GetUnitOwners().HandleUnitArrival(unit, *province);
    AttachLocalPlayerUnits(country->GetTag());
}

std::string CBuildingEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CProvince* province = FindEffectProvince(scope.GetProvince());
    if (province == nullptr)
        return std::string();
    const std::int32_t amount = GetValue();
    CLocalisedText text(amount < 0 ? "REMOVE_BUILDING_EFFECT" : "ADD_BUILDING_EFFECT");
    text.SetParameter("BUILDING", YellowText(m_Building->GetName()));
    text.SetParameter("PROVINCE", YellowText(province->GetName()));
    // The sign is carried by the choice of text, so VALUE is a plain size: -2000 gives the removal
    // text with 2000 thousandths, two levels. Negating in 64 bits keeps the lowest 32-bit amount
    // from overflowing, and it is then capped at the 32-bit maximum.
    const std::int64_t size = amount < 0 ? -std::int64_t{amount} : amount;
    text.SetParameter("VALUE", FixedToStringTrimmed(static_cast<std::int32_t>(
                                   std::min<std::int64_t>(size, std::numeric_limits<std::int32_t>::max()))));
    return text.Format(GetCurrentTextFormat());
}

void CBuildingEffect::Execute(CEventScope& scope, int) const
{
    CProvince* province = FindEffectProvince(scope.GetProvince());
    if (province == nullptr)
        return;
    const CProvinceBuilding* building = province->GetBuilding(m_Building->GetIndex());
    if (building == nullptr)
        return;
    // A removal takes the building down to nothing, never below.
    const std::int64_t level = std::clamp<std::int64_t>(std::int64_t{building->GetSize().GetRaw()} + GetValue(), 0,
                                                         std::numeric_limits<std::int32_t>::max());
    // The value passed is the new total level, not the change.
    province->SetBuildingLevel(*m_Building, CFixedPoint::FromRaw(static_cast<std::int32_t>(level)), true);
}

// OLD is the province's name at the time of the call, so the text shows the change only if it is
// built before Execute runs.
std::string CRenameProvinceEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CProvince* province = FindEffectProvince(scope.GetProvince());
    if (province == nullptr)
        return std::string();
    return LocalizeWithTwoParams("RENAME_PROV_EFF", "OLD", YellowText(province->GetName()), "NEW",
                                 YellowText(GetName()));
}

void CRenameProvinceEffect::Execute(CEventScope& scope, int) const
{
    CProvince* province = FindEffectProvince(scope.GetProvince());
    if (province == nullptr)
        return;
    // The name is set before the relabelling, which is handed only the province. The rename itself
    // happens with or without a player screen.
    province->SetName(GetName());
    // Without a shown map (a server, a test) there is no label to move.
    CCurrentGameState* state = CCurrentGameState::Peek();
    if (CPlayerScreen* view = state != nullptr ? state->GetInGameIdler() : nullptr)
        view->RelabelProvince(*province);
}
