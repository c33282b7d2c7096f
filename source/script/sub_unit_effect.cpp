// The sub-unit creation effect.

#include "script/sub_unit_effect.h"

#include "country/country.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "persistence/token.h"
#include "platform/log.h"
#include "script/effect_targets.h"
#include "script/event_scope.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

namespace
{
// A unit with 1 to 3 sub-units can take another, which brings it to 4 at most.
constexpr int MOST_SUB_UNITS_JOINED = 3;
constexpr int FULL_UNIT_SIZE = 4;
constexpr int SCORE_PER_FREE_PLACE = 10;

// By index: a sub-unit holds its own copy of its type.
bool IsHeadquartersType(const CSubUnitDefinition& type)
{
    const CSubUnitDefinition& headquarters = CSubUnitDataBase::GetInstance().GetSlot(SLOT_HQ_BRIGADE);
    // If the headquarters slot holds no valid type, no type counts as headquarters.
    return headquarters.IsValid() && type.GetIndex() == headquarters.GetIndex();
}

bool IsOfKind(const CUnit& unit, const CSubUnitDefinition& type)
{
    // The kinds are asked in turn, land, air, naval; a type that is none of them fits any unit.
    if (type.IsLand())
        return unit.AsArmy() != nullptr;
    if (type.IsAir())
        return unit.AsAir() != nullptr;
    if (type.IsNaval())
        return unit.AsNavy() != nullptr;
    return true;
}

CFixedPoint Half(CFixedPoint value)
{
    // Halves the raw integer, dropping the remainder, and stops at zero: raw 2501 becomes 1250, a
    // negative value 0.
    return CFixedPoint::FromRaw(std::max(0, value.GetRaw() / 2));
}
} // namespace

// Whatever is neither land nor air becomes a ship. MakeUnitOfKind decides in the same order, so a
// new sub-unit and its new unit match.
std::unique_ptr<CSubUnit> MakeSubUnitOfKind(const CSubUnitDefinition& type)
{
    return CSubUnit::Create(type.IsLand() ? TOKEN_regiment : type.IsAir() ? TOKEN_wing : TOKEN_ship);
}

std::unique_ptr<CUnit> MakeUnitOfKind(const CSubUnitDefinition& type)
{
    if (type.IsLand())
        return std::make_unique<CArmy>();
    if (type.IsAir())
        return std::make_unique<CAir>();
    return std::make_unique<CNavy>();
}

void CAddSubUnitEffect::ReadValue(CToken token)
{
    SetThisFlag(token.Is(TOKEN_this));
    SetFromFlag(token.Is(TOKEN_from));
    m_Current = token.Is(TOKEN_current);
    std::int64_t id = 0;
    // The id is cut to 32 bits before the multiplication, so the product fits in 64 bits; the
    // second clamp brings it back to 32. Id 1234 is stored as 1234000, while 3000000 would give
    // 3000000000 and is held at 2147483647. Text that is no number gives 0.
    if (!IsThis() && !IsFrom() && !m_Current)
        id = std::clamp<std::int64_t>(std::atoll(token.GetString().c_str()), std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max());
    SetValue(static_cast<std::int32_t>(std::clamp<std::int64_t>(id * 1000, std::numeric_limits<std::int32_t>::min(),
                                                                std::numeric_limits<std::int32_t>::max())));
}

bool CAddSubUnitEffect::FindTarget(const CEventScope& scope, CProvince*& province, CCountry*& country) const
{
    const CEventScope& root = *scope.GetRoot();
    // Undoes the factor of 1000 from ReadValue. "this" and "from" then replace the id with one
    // from the root scope, "current" with one from the scope itself.
    int id = GetValue() / 1000;
    if (IsThis())
        id = root.GetProvince();
    else if (IsFrom())
        id = root.GetFromProvince();
    else if (m_Current)
        id = scope.GetProvince();
    province = FindEffectProvince(id);
    if (province == nullptr)
        return false;
    // With "current" the province's controller receives the sub-unit, otherwise the scope's
    // country. The out parameters are meant to be read only after true, since province may already
    // be set when this returns false.
    country = FindEffectCountry(m_Current ? province->GetController() : scope.GetCountry());
    return country != nullptr;
}

CUnit* CAddSubUnitEffect::ChooseUnit(const CProvince& province, const CCountry& country) const
{
    // Null asks Execute for a new unit. A headquarters always gets one, and the loop below also
    // keeps others from joining a unit led by a headquarters.
    if (IsHeadquartersType(*m_Type))
        return nullptr;
    CUnit* chosen = nullptr;
    int best = 0;
    for (CUnit* unit : province.GetUnits())
    {
        // The count test stands before front() in the chain, so front() is not reached on an empty
        // list.
        const int count = unit->GetSubUnitCount();
        // A unit without sub-units is about to go; it takes none.
        if (unit->GetOwner().GetIndex() != country.GetTag().GetIndex() || count < 1 ||
            count > MOST_SUB_UNITS_JOINED || !IsOfKind(*unit, *m_Type) ||
            IsHeadquartersType(unit->GetSubUnits().front()->GetType()))
            continue;
        // Fewer sub-units score higher: 1 gives 30, 2 gives 20, 3 gives 10. The strict comparison
        // lets the first of equals win, so counts of 3, 1, 1 choose the second unit.
        const int score = (FULL_UNIT_SIZE - count) * SCORE_PER_FREE_PLACE;
        if (score > best)
        {
            best = score;
            chosen = unit;
        }
    }
    return chosen;
}

void CAddSubUnitEffect::Execute(CEventScope& scope, int) const
{
    CProvince* province = nullptr;
    CCountry* country = nullptr;
    if (!FindTarget(scope, province, country) || !m_Type->IsValid())
        return;
    CUnit* unit = ChooseUnit(*province, *country);
    const bool isNew = unit == nullptr;
    // Identities are never given twice: at the counter's end nothing is made.
    if (CUnit::GetCounter() > std::numeric_limits<std::int32_t>::max() - (isNew ? 2 : 1))
    {
        LOG(LOG_CATEGORY_ERROR) << "No " << m_Type->GetKey() << " made in province " << province->GetProvinceID()
                                << ": the unit identities are used up" << std::endl;
        return;
    }
    std::unique_ptr<CSubUnit> subUnit = MakeSubUnitOfKind(*m_Type);
    std::unique_ptr<CUnit> made = isNew ? MakeUnitOfKind(*m_Type) : nullptr;
    subUnit->RegisterId(CUnit::TakeNewId());
    subUnit->SetOwner(country->GetTag());
    // The cast gives the null pointer a type for choosing the overload. The name is recorded as
    // used once set, in the form the sub-unit holds.
    const std::string name = country->GenerateSubUnitName(*m_Type, province, static_cast<const CUnit*>(nullptr));
    subUnit->SetName(name);
    country->AddUsedUnitName(subUnit->GetName());
    // Type and home are set before the maximum strength and organisation are read from the
    // sub-unit below.
    subUnit->SetDefinition(*m_Type);
    subUnit->SetHome(province);
    const CFixedPoint full = subUnit->GetMaxStrength(true, false);
    const CFixedPoint base = subUnit->GetMaxStrength(false, false);
    // Half the full strength, but no more than base and no less than zero. With raw values, full
    // 30000 and base 20000 give 15000; full 50000 and base 20000 give 20000.
    const CFixedPoint strength = std::max(CFixedPoint(), std::min(Half(full), base));
    subUnit->SetStrength(strength);
    // The highest strength is only raised here, never lowered.
    if (subUnit->GetHighest() < strength)
        subUnit->SetHighest(strength);
    subUnit->SetOrganisation(Half(subUnit->GetMaxOrganisation(true, false)));
    if (isNew)
    {
        made->RegisterId(CUnit::TakeNewId());
        // The country takes over the new unit and made is empty from here on; unit now points at
        // the stored one, so the code below serves both cases.
        unit = &country->AddUnit(std::move(made));
        unit->SetLocation(province);
    }
    unit->AddSubUnit(std::move(subUnit));
    // Follows AddSubUnit so that the new member is there when the stats are worked out.
    unit->RecalculateStats(true);
    if (isNew)
    {
        // A new unit is named only now, when it already holds its sub-unit and has its stats.
        unit->SetName(country->GetUnitName(*unit));
        country->AddUsedUnitName(unit->GetName());
    }
    unit->SetGraphicsRefresh();
    unit->SetLocation(province);
    // What the local player sees of the unit is this machine's own.
    const int level = unit->GetLocalIntelLevel();
    if (level != unit->GetIntelLevel())
    {
        unit->SetIntelLevel(level);
        unit->SetGraphicsRefresh();
    }
    // The arrival is reported last, with membership, stats, name and place settled.
    GetUnitOwners().HandleUnitArrival(*unit, *province);
}

std::string CAddSubUnitEffect::GetTargetName(const CEventScope& scope) const
{
    CProvince* province = nullptr;
    CCountry* country = nullptr;
    // Uses the same FindTarget as Execute, so the text names the province the effect would act on.
    return FindTarget(scope, province, country) ? province->GetName() : std::string();
}

std::string CAddSubUnitEffect::GetDescription(const CEventScope& scope, std::string merged, int) const
{
    const std::string name = GetTargetName(scope);
    // An empty name means that no target was found; such an effect shows no text, just as Execute
    // does nothing.
    if (!m_Type->IsValid() || name.empty())
        return std::string();
    CLocalisedText text("ADD_SUB_UNIT_EFFECT");
    text.SetParameter("WHERE", "\xA7Y" + merged + name + "\xA7W");
    text.SetParameter("UNIT", "\xA7Y" + m_Type->GetName() + "\xA7W");
    return text.Format(GetCurrentTextFormat()) + "\n";
}
