// Military constructions: pricing a design of brigades, weighing experience
// over the build, and completing units into the owner's deployment list.

#include "units/military_construction.h"

#include "country/country.h"
#include "map/map.h"
#include "map/map_province.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "units/brigade_construction_definition.h"
#include "units/construction_owners.h"
#include "units/deployment.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <limits>

namespace
{
// Prices an order of brigades and turns it into units for the owner's deployment list, one per
// completion. RecalculateCost sets the cost, the duration and the practical factor; OnProgress
// gathers experience while the build runs; Complete tops that up, makes the unit, resets the
// totals and prepares the next one. Identities are set aside ahead of time: m_Unit for the next
// unit, the number after it for its deployment, and one in each brigade for its sub-unit. They
// move on with every item, even one that could not be made. For reserves, m_Factor scales
// experience, strength and completion ability alike.
constexpr std::int64_t MAX_EXPERIENCE = 100000;

std::int64_t Define(EMilitaryDefine define)
{
    // Defines are used as raw values here, so a product with one has to be divided by 1000 again.
    return CDefines::GetInstance().Get(define).GetRaw();
}

CFixedPoint ReservesPenalty(const CCountry* owner)
{
    return owner != nullptr ? owner->GetCumulativeModifier().GetValue(MODIFIER_RESERVES_PENALTY_SIZE) : CFixedPoint();
}

// A sub-unit of the kind that suits the type: regiments for land types,
// ships for naval ones, wings for the rest.
std::unique_ptr<CSubUnit> MakeSubUnitFor(const CSubUnitDefinition& type)
{
    if (type.IsLand())
        return std::make_unique<CRegiment>();
    if (type.IsNaval())
        return std::make_unique<CShip>();
    return std::make_unique<CWing>();
}

// The sum of the brigade's levels and its effective type, through a
// sub-unit made for the pricing alone.
struct SPricedBrigade
{
    int m_LevelSum = 0;
    CSubUnitDefinition m_Working;
};

void PriceBrigade(const CBrigadeConstructionDefinition& brigade, SPricedBrigade& priced)
{
    std::unique_ptr<CSubUnit> sample = MakeSubUnitFor(brigade.GetType());
    brigade.ApplyTo(*sample, priced.m_LevelSum, priced.m_Working);
}
} // namespace

CMilitaryConstruction::CMilitaryConstruction() = default;

CMilitaryConstruction::~CMilitaryConstruction()
{
    // The target unit keeps a list of the constructions upgrading it, and without this it would go
    // on naming one that no longer exists. The target is looked up by identity because it may be
    // gone by now.
    if (IsUpgrade() && !m_Target.IsNull())
        if (CUnit* target = FindObjectById(m_Target))
            target->RemoveUpgradeConstruction(GetId());
}

void CMilitaryConstruction::WriteMembers(CWriter& writer) const
{
    CConstruction::WriteMembers(writer);
    if (m_Name.size() > 1)
        writer.WriteStringMember(TOKEN_name, m_Name);
    writer.WriteMemberName(TOKEN_unit);
    writer.WriteId(m_Unit);
    writer.WriteFixedPoint(m_Manpower, TOKEN_manpower);
    if (!m_Target.IsNull())
    {
        writer.WriteMemberName(TOKEN_target);
        writer.WriteId(m_Target);
    }
    // The factor is saved for reserves only, as RefreshFactor changes it for no others.
    if (m_IsReserve)
    {
        writer.WriteBool(TOKEN_is_reserve, true);
        writer.WriteFixedPoint(m_Factor, TOKEN_factor);
    }
    for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : m_Brigades)
        writer.WriteMember(brigade->GetType().GetKey(), *brigade);
    writer.WriteFixedPoint(m_AccumulatedExperience, TOKEN_accumulated_experiance);
    writer.WriteFixedPoint(m_AccumulatedProgress, TOKEN_accumulated_progress);
}

bool CMilitaryConstruction::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    // The name goes through SetName so that the owner also counts it as used when a game is
    // loaded.
    case TOKEN_name: SetName(reader.ReadString()); return true;
    case TOKEN_unit: reader.ReadId(m_Unit); return true;
    case TOKEN_manpower: reader.ReadFixedPoint(m_Manpower); return true;
    case TOKEN_target: reader.ReadId(m_Target); return true;
    case TOKEN_is_reserve: reader.ReadBool(m_IsReserve); return true;
    case TOKEN_factor: reader.ReadFixedPoint(m_Factor); return true;
    case TOKEN_accumulated_experiance: reader.ReadFixedPoint(m_AccumulatedExperience); return true;
    case TOKEN_accumulated_progress: reader.ReadFixedPoint(m_AccumulatedProgress); return true;
    default: break;
    }
    // Any other key that names a sub-unit type opens a brigade block, and several blocks with the
    // same key make several brigades. This comes before the base class, so a type's name wins over
    // a base keyword of the same spelling.
    if (const CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName(reader.GetKeyText()))
    {
        auto brigade = std::make_unique<CBrigadeConstructionDefinition>(GetCountry(), CID(), *type);
        reader.ReadBlock(*brigade);
        m_Brigades.push_back(std::move(brigade));
        return true;
    }
    return CConstruction::ReadMember(reader, token);
}

void CMilitaryConstruction::PostRead()
{
    // A construction that already has a unit identity keeps all its numbers; new ones are given
    // only to an order that came without.
    if (!m_Unit.IsNull() || IsRefused())
    {
        CConstruction::PostRead();
        return;
    }
    // n for the construction, n + 1 for the unit, n + 2 for its deployment;
    // n + 3 is not used.
    const CID own = CUnit::TakeNewId();
    // Each brigade gets a single identity below, which is enough for one unit and no more, so the
    // size is set to match.
    SetSize(1);
    m_Unit = CUnit::TakeNewId();
    // This number is taken and not stored because Complete will give it to the deployment, as the
    // one after m_Unit. Without the call another object could receive it.
    CUnit::TakeNewId();
    CUnit::TakeNewId();
    for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : m_Brigades)
        brigade->SetId(CUnit::TakeNewId());
    RegisterId(own);
    CConstruction::PostRead();
}

bool CMilitaryConstruction::Refresh()
{
    RefreshFactor();
    return true;
}

void CMilitaryConstruction::RefreshFactor()
{
    // A reserve unit's factor is one plus the modifier: -0.600 gives 0.400. Regular constructions
    // keep the factor they have.
    if (m_IsReserve)
        m_Factor = SaturatedRaw(1000 + std::int64_t{ReservesPenalty(GetOwnerCountry()).GetRaw()});
}

int CMilitaryConstruction::GetKeyword() const
{
    return TOKEN_military_construction;
}

std::string CMilitaryConstruction::GetName() const
{
    if (m_Name.size() >= 2)
        return m_Name;
    if (!m_Brigades.empty())
        return m_Brigades.front()->GetName();
    return "TODO name the division construction";
}

void CMilitaryConstruction::GetReservedIds(std::vector<SReservedIds>& ranges) const
{
    if (GetSize() < 1)
        return;
    // Each item still to build uses two numbers, one for the unit and one for its deployment. With
    // a size of 3 and m_Unit at 100 the range ends at 100 + 6 - 1 = 105, while a brigade at 200
    // ends at 202. The sums are made in 64 bits so that high identities do not overflow.
    if (!m_Unit.IsNull())
        ranges.push_back({m_Unit.GetType(), m_Unit.GetId(), std::int64_t{m_Unit.GetId()} + 2 * std::int64_t{GetSize()} - 1});
    for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : m_Brigades)
        if (!brigade->GetId().IsNull())
            ranges.push_back({brigade->GetId().GetType(), brigade->GetId().GetId(),
                              std::int64_t{brigade->GetId().GetId()} + GetSize() - 1});
}

void CMilitaryConstruction::AddBrigade(const CBrigadeConstructionDefinition& brigade)
{
    // The construction keeps a copy of its own, so the caller still owns the brigade it passed in.
    auto copy = std::make_unique<CBrigadeConstructionDefinition>(brigade.GetCountry());
    brigade.CopyTo(*copy);
    m_Brigades.push_back(std::move(copy));
}

void CMilitaryConstruction::SetName(const std::string& name)
{
    m_Name = name;
    if (CCountry* owner = GetOwnerCountry())
        owner->AddUsedUnitName(name);
}

CFixedPoint CMilitaryConstruction::GetExperienceRate() const
{
    const CCountry* owner = GetOwnerCountry();
    const std::int64_t rate =
        owner != nullptr ? owner->GetCumulativeModifier().GetValue(MODIFIER_UNIT_START_EXPERIENCE).GetRaw() : 0;
    // Reserves gain experience in proportion to their factor: a rate of 10.000 with a factor of
    // 0.400 gives 4.000.
    return SaturatedRaw(m_IsReserve ? rate * m_Factor.GetRaw() / 1000 : rate);
}

void CMilitaryConstruction::RelinkUpgradeTarget()
{
    if (m_Target.IsNull() || !IsUpgrade())
        return;
    if (CUnit* target = FindObjectById(m_Target))
        if (!target->HasUpgradeConstruction(GetId()))
            target->AddUpgradeConstruction(GetId());
}

bool CMilitaryConstruction::IsLand() const
{
    // The first brigade stands for the whole construction here and in the two methods that follow;
    // with no brigades all three answer false.
    return !m_Brigades.empty() && m_Brigades.front()->GetType().IsLand();
}

bool CMilitaryConstruction::IsAir() const
{
    return !m_Brigades.empty() && m_Brigades.front()->GetType().IsAir();
}

bool CMilitaryConstruction::IsNaval() const
{
    return !m_Brigades.empty() && m_Brigades.front()->GetType().IsNaval();
}

bool CMilitaryConstruction::IsUpgrade() const
{
    return std::any_of(m_Brigades.begin(), m_Brigades.end(),
                       [](const auto& brigade) { return brigade->GetUpgradingFrom() != nullptr; });
}

void CMilitaryConstruction::OnProgress(CFixedPoint share)
{
    const std::int64_t rate = GetExperienceRate().GetRaw();
    // Each share of the build is weighted by the rate in force at that moment. Half the build at a
    // rate of 10 and half at 20 gives 5 + 10 = 15, so a later change of the modifier does not
    // alter what was already earned.
    m_AccumulatedExperience = SaturatedRaw(m_AccumulatedExperience.GetRaw() + std::int64_t{share.GetRaw()} * rate / 1000);
    m_AccumulatedProgress = SaturatedRaw(std::int64_t{m_AccumulatedProgress.GetRaw()} + share.GetRaw());
}

void CMilitaryConstruction::RecalculateCost()
{
    const CCountry* owner = GetOwnerCountry();
    // Without an owner or a brigade there is nothing to price by. Cost and duration become zero,
    // and the practical factor keeps its last value.
    if (owner == nullptr || m_Brigades.empty())
    {
        SetCost(CFixedPoint());
        SetDuration(CFixedPoint());
        return;
    }
    if (m_Brigades.front()->GetUpgradingFrom() != nullptr)
        PriceUpgrade(*owner);
    else
        PriceNewUnits(*owner);
}

// Only the first brigade is priced: the new type's cost less what the
// replaced brigade's strength is still worth, and its time less a share of
// the old type's.
void CMilitaryConstruction::PriceUpgrade(const CCountry& owner)
{
    const CBrigadeConstructionDefinition& brigade = *m_Brigades.front();
    const CSubUnitDefinition& from = *brigade.GetUpgradingFrom();
    SPricedBrigade priced;
    PriceBrigade(brigade, priced);
    const int levels = priced.m_LevelSum;
    // This is the part of the old brigade that is credited. With a strength of 1.000, a define of
    // 0.500, an old cost of 8 and a new cost of 10, the credit is 4 and the upgrade costs 6.
    const std::int64_t strength = std::int64_t{brigade.GetUpgradingFromStrength().GetRaw()} *
                                  Define(EMilitaryDefine::UNIT_UPGRADE_COST) / 1000;
    const std::int64_t old = std::int64_t{owner.GetBuildCostIC(from, levels, m_IsReserve).GetRaw()} * strength / 1000;
    const std::int64_t fresh = owner.GetBuildCostIC(priced.m_Working, levels, m_IsReserve).GetRaw();
    // When the credit exceeds the new price the upgrade is free; it never pays anything back.
    const std::int64_t cost = std::max<std::int64_t>(fresh - old, 0);
    SetCost(SaturatedRaw(cost));
    // The practical gain shrinks with the share of the full price really paid: 6 of 10 gives
    // 0.600, times the define. A new type that costs nothing would divide by zero, so it gets a
    // factor of one.
    m_PracticalFactor =
        fresh != 0 ? SaturatedRaw(cost * 1000 / fresh * Define(EMilitaryDefine::UNIT_UPGRADE_PRACTICAL_MOD) / 1000)
                   : CFixedPoint(1);
    // Time is credited without regard to the old brigade's strength. A new type of 100 days
    // replacing one of 80, with a define of 0.500, takes 100 - 40 = 60 days.
    const std::int64_t time = std::int64_t{owner.GetBuildTime(priced.m_Working, levels)} * 1000 -
                              std::int64_t{owner.GetBuildTime(from, levels)} * 1000 *
                                  Define(EMilitaryDefine::UNIT_UPGRADE_TIME) / 1000;
    SetDuration(SaturatedRaw(std::max<std::int64_t>(time, 0)));
}

// A division is paid at the rate that spreads the whole IC of its brigades
// over its slowest brigade.
void CMilitaryConstruction::PriceNewUnits(const CCountry& owner)
{
    std::int64_t sum = 0;
    std::int64_t duration = 0;
    const bool several = m_Brigades.size() >= 2;
    for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : m_Brigades)
    {
        SPricedBrigade priced;
        PriceBrigade(*brigade, priced);
        const std::int64_t days = std::int64_t{owner.GetBuildTime(priced.m_Working, priced.m_LevelSum)} * 1000;
        const std::int64_t cost = owner.GetBuildCostIC(priced.m_Working, priced.m_LevelSum, m_IsReserve).GetRaw();
        // With several brigades the sum is cost times days, with one it is the plain cost.
        // Brigades of 100 days at 2 and 50 days at 4 sum to 400, and spread over the longest time,
        // 100 days, that is a cost of 4.
        sum += several ? days * cost / 1000 : cost;
        duration = std::max(duration, days);
    }
    // The test of the duration keeps build times of zero from causing a division by zero.
    SetCost(SaturatedRaw(several && duration > 0 ? sum * 1000 / duration : sum));
    SetDuration(SaturatedRaw(duration));
    m_PracticalFactor = CFixedPoint(1);
}

bool CMilitaryConstruction::IsNextUnitTaken() const
{
    const CIdRegistry& registry = CIdRegistry::GetInstance();
    // The unit and its deployment need two neighbouring free numbers. A null identity counts as
    // taken, since nothing can be registered under it.
    if (m_Unit.IsNull() || registry.FindById(m_Unit) != nullptr ||
        registry.FindById(CID(m_Unit.GetType(), m_Unit.GetId() + 1)) != nullptr)
        return true;
    return std::any_of(m_Brigades.begin(), m_Brigades.end(), [&registry](const auto& brigade) {
        return brigade->GetId().IsNull() || registry.FindById(brigade->GetId()) != nullptr;
    });
}

void CMilitaryConstruction::AdvanceIdentities()
{
    // This is the same step of two that Complete takes after making a unit. There MakeSubUnit
    // moves the brigades' identities on; here no sub-unit is made, so they are moved in the loop.
    m_Unit = CID(m_Unit.GetType(), m_Unit.GetId() + 2);
    for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : m_Brigades)
        brigade->AdvanceId();
}

bool CMilitaryConstruction::Complete()
{
    CCountry* owner = GetOwnerCountry();
    // True tells the caller that the construction is over, false that more items follow. A country
    // that no longer exists gets nothing, but rebels are exempt from that test.
    if (owner == nullptr || m_Brigades.empty() || (!GetCountry().IsRebel() && !owner->Exists()))
        return true;
    // Progress that never reached OnProgress is made up at the present rate. With 0.900 recorded
    // and a rate of 10, the missing 0.100 adds 1.000.
    if (m_AccumulatedProgress.GetRaw() < 1000)
        m_AccumulatedExperience = SaturatedRaw(m_AccumulatedExperience.GetRaw() +
                                            (1000 - std::int64_t{m_AccumulatedProgress.GetRaw()}) *
                                                GetExperienceRate().GetRaw() / 1000);
    // A clash costs the owner this item: no unit is made, but the code below still finishes it, so
    // the construction moves past the taken numbers instead of meeting them again.
    if (IsNextUnitTaken())
    {
        LOG(LOG_CATEGORY_ERROR) << "Military construction " << GetId().GetId() << " of " << GetCountry().ToString()
                                << ": an identity of its next unit is taken, nothing is made" << std::endl;
        AdvanceIdentities();
    }
    else
    {
        std::unique_ptr<CUnit> unit = MakeUnit(*owner);
        // The deployment's number must be worked out before m_Unit moves on, and MakeUnit must
        // have registered the unit under the old value by then.
        const CID deployment(m_Unit.GetType(), m_Unit.GetId() + 1);
        m_Unit = CID(m_Unit.GetType(), m_Unit.GetId() + 2);
        auto waiting = std::make_unique<CUnitDeployment>(GetCountry(), std::move(unit));
        waiting->RegisterId(deployment);
        // The reference is taken before the pointer is handed to the owner, because the deployment
        // is still needed below.
        CUnitDeployment& placed = *waiting;
        owner->AddDeployment(std::move(waiting));
        // A finished unit with a target is sent straight to it if the target can take its first
        // sub-unit or, for a theatre, the whole unit. The deployment is removed only once that has
        // succeeded; in all other cases it stays in the owner's list to be placed by hand.
        if (!m_Target.IsNull())
            if (CUnit* target = FindObjectById(m_Target))
                if (placed.GetUnit()->GetSubUnitCount() > 0 &&
                    (owner->CanAttachSubUnit(*target, *placed.GetUnit()->GetSubUnits().front(), false) ||
                     (target->GetLevel() == LEVEL_THEATRE && target->CanAttachChild(*placed.GetUnit(), false))))
                    if (GetConstructionOwners().DeployAtUnit(placed, *target))
                        owner->RemoveDeployment(placed);
    }
    m_AccumulatedExperience = CFixedPoint();
    m_AccumulatedProgress = CFixedPoint();
    // The name comes before FinishItem because PrepareNextName reads the size while it still
    // counts the item just made: a size of 2 means that one more follows.
    PrepareNextName(*owner);
    FinishItem();
    MarkSetupChanged();
    if (GetSize() < 1)
        return true;
    // The next item is priced afresh, since the owner's costs, build times and modifiers may have
    // changed during this one.
    RecalculateCost();
    RefreshFactor();
    return false;
}

std::unique_ptr<CUnit> CMilitaryConstruction::MakeUnit(CCountry& owner)
{
    const CSubUnitDefinition& first = m_Brigades.front()->GetType();
    // The first brigade's type decides the kind of unit, and MakeSubUnit then follows the unit and
    // not each brigade's own type.
    const int level = first.IsNaval() ? LEVEL_NAVY : first.IsAir() ? LEVEL_AIR : LEVEL_DIVISION;
    std::unique_ptr<CUnit> unit = CUnit::Create(level);
    unit->RegisterId(m_Unit);
    unit->SetOwner(GetCountry());
    unit->SetGraphicsOwner(GetConstructionOwners().GetUnitGraphics());
    CProvince* home = GetLocation();
    // Without a location the home falls back to province 0, and it stays null if there is no map.
    if (home == nullptr)
        if (CMap* map = CMap::GetInstance())
            home = map->GetProvince(0);
    std::string name = unit->IsLand() ? m_Name : std::string();
    for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : m_Brigades)
    {
        // Fleets and air units start without a name, and so does a division whose own name is
        // shorter than two characters. Each brigade in turn is tried until one supplies a name
        // that is long enough.
        if (name.size() < 2)
            name = brigade->GetName();
        unit->AddSubUnit(MakeSubUnit(owner, *brigade, *unit, home));
    }
    unit->SetName(name);
    // A regiment without a name is numbered as a loaded unit numbers it.
    int position = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
    {
        // Named sub-units are counted as well, so the number gives the place in the unit: a
        // nameless third regiment becomes "3." even if the first two have names.
        ++position;
        if (subUnit->GetName().empty() && subUnit->IsRegiment())
            subUnit->SetName(std::to_string(position) + ". " + name);
    }
    unit->RecalculateStats(true);
    return unit;
}

std::unique_ptr<CSubUnit> CMilitaryConstruction::MakeSubUnit(CCountry& owner, CBrigadeConstructionDefinition& brigade,
                                                              const CUnit& unit, CProvince* home)
{
    std::unique_ptr<CSubUnit> subUnit =
        unit.IsNaval() ? std::unique_ptr<CSubUnit>(std::make_unique<CShip>())
                       : unit.IsAir() ? std::unique_ptr<CSubUnit>(std::make_unique<CWing>())
                                      : std::unique_ptr<CSubUnit>(std::make_unique<CRegiment>());
    subUnit->RegisterId(brigade.GetId());
    subUnit->SetOwner(GetCountry());
    subUnit->SetName(brigade.GetName());
    subUnit->SetDefinition(brigade.GetType());
    subUnit->SetHome(home);
    subUnit->SetReserve(m_IsReserve);
    // The brigade's own experience is a lower bound, not an addition: 15 gathered and 20 brought
    // along give 20. The result is limited to 100.
    subUnit->SetExperience(SaturatedRaw(std::min<std::int64_t>(
        std::max(m_AccumulatedExperience.GetRaw(), brigade.GetExperience().GetRaw()), MAX_EXPERIENCE)));
    // The builder is recorded only when it is a different country from the one that receives the
    // unit.
    if (GetBuilder().GetIndex() != GetCountry().GetIndex())
        subUnit->SetBuilder(GetBuilder());
    // The identity moves on only after the sub-unit has been registered under it, which leaves the
    // brigade ready for the next item.
    brigade.AdvanceId();

    std::vector<SSubUnitUpgrade>& upgrades = subUnit->GetUpgrades();
    const std::vector<int>& model = brigade.GetModel();
    // The two lists may differ in length. Upgrades beyond the model keep their level, and surplus
    // model entries are ignored.
    for (std::size_t i = 0; i < std::min(upgrades.size(), model.size()); ++i)
        upgrades[i].m_Level = model[i];
    subUnit->SetOrganisation(CFixedPoint());
    subUnit->RecalculateStats(false);

    const CTechnologyCategory& category = brigade.GetType().GetOnCompletion();
    if (category.IsValid())
    {
        // The completion ability is reduced for reserves and for upgrades in turn. A size of 2.000
        // with a reserve factor of 0.400 and a practical factor of 0.500 adds 0.400.
        std::int64_t ability = subUnit->GetType().GetStatistic(STAT_COMPLETION_SIZE).GetRaw();
        if (m_IsReserve)
            ability = ability * m_Factor.GetRaw() / 1000;
        ability = ability * m_PracticalFactor.GetRaw() / 1000;
        owner.AddAbility(category.GetIndex(), SaturatedRaw(ability));
    }

    subUnit->SetHighest(CFixedPoint());
    // Starting strength is the type's maximum times the factor, held between zero and the
    // sub-unit's own maximum. A maximum of 30 with a factor of 0.400 starts at 12.
    const std::int64_t full = std::int64_t{subUnit->GetType().GetStatistic(STAT_MAX_STRENGTH).GetRaw()} *
                              m_Factor.GetRaw() / 1000;
    const std::int64_t strength =
        std::max<std::int64_t>(std::min<std::int64_t>(full, subUnit->GetMaxStrength(false, false).GetRaw()), 0);
    subUnit->SetStrength(SaturatedRaw(strength));
    subUnit->SetHighest(SaturatedRaw(strength));
    // The sub-unit waits with full organisation, but CUnitDeployment::Place sets it anew when the
    // unit reaches its province.
    subUnit->SetOrganisation(std::max(subUnit->GetMaxOrganisation(true, true), CFixedPoint()));
    return subUnit;
}

// The name of a following unit, whether one follows or not: a formation
// name for a division of several brigades still to build, else a new name
// for the first brigade, which the construction takes too.
void CMilitaryConstruction::PrepareNextName(CCountry& owner)
{
    const CSubUnitDefinition& first = m_Brigades.front()->GetType();
    if (IsLand() && GetSize() > 1 && m_Brigades.size() >= 2)
    {
        // Only the division gets a new name in this case; its brigades keep the names they have.
        SetName(owner.GenerateFormationName(first, LEVEL_DIVISION, GetLocation()));
        return;
    }
    const std::string name = owner.GenerateSubUnitName(first, GetLocation(), nullptr);
    m_Brigades.front()->SetName(name);
    SetName(name);
}
