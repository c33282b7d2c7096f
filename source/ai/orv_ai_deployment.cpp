// Units production has finished, placed on the map: a single brigade, ship or
// wing merged into a unit it fits, a carrier air group put on a carrier, any
// other unit placed in the best province of the capital's area.

#include "ai/orv_ai.h"

#include "ai/ai_unit.h"
#include "commands/queue_commands.h"
#include "country/country.h"
#include "map/building.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "persistence/keywords.h"
#include "unitcommands/organisation_commands.h"
#include "units/deployment.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace
{
namespace deploying
{
// A target must score below this to take the sub-unit.
constexpr float NO_TARGET_SCORE = 100000.0F;
// A capital-area province must score above this.
constexpr float NO_PROVINCE_SCORE = -1.0F;
constexpr float CAPITAL_BONUS = 10.0F;
constexpr float FORT_WEIGHT = 2.0F;
// The building level read as a third measure of a province, by position.
constexpr int PROVINCE_VALUE_BUILDING = 16;
constexpr std::string_view LAND_FORT = "land_fort";
constexpr std::string_view COASTAL_FORT = "coastal_fort";

bool IsWide(const CSubUnitDefinition& type)
{
    return type.GetStatistic(STAT_COMBAT_WIDTH).GetRaw() >= RAW_ONE;
}

bool IsFirstCag(const CUnit& unit)
{
    return !unit.GetSubUnits().empty() && unit.GetSubUnits().front()->GetType().IsCag();
}

// A unit of the country's list as a merge target, with what this call has
// already sent to it.
struct STarget
{
    CUnit* m_Unit;
    // An army's role (CAIUnit::GetArmyRole), read once a call.
    int m_Role;
    int m_Wide;
    int m_Narrow;
    int m_SentWide = 0;
    int m_SentNarrow = 0;
};

// The country's units that may take a sub-unit at all: its own, not lent to
// it, standing somewhere, in list order.
std::vector<STarget> CollectTargets(const CCountry& country)
{
    std::vector<STarget> targets;
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
    {
        if (unit->GetOwner() != country.GetTag() || unit->GetExpeditionaryOwner().GetIndex() != 0 ||
            unit->GetLocation() == nullptr)
            continue;
        STarget target{unit.get(), CAIUnit::GetArmyRole(*unit), 0, 0};
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            ++(IsWide(subUnit->GetType()) ? target.m_Wide : target.m_Narrow);
        targets.push_back(target);
    }
    return targets;
}

// The wings of every air unit based on the ship.
int CountPlanesOn(const CShip& ship)
{
    const CUnit* fleet = ship.GetUnit();
    if (fleet == nullptr)
        return 0;
    int planes = 0;
    for (const CUnit* child : fleet->GetChildren())
        if (const CAir* air = child->AsAir(); air != nullptr && air->GetCarrierShip() == &ship)
            planes += child->GetSubUnitCount();
    return planes;
}

bool FitsAir(const CUnit& target, const CSubUnitDefinition& type)
{
    const CAir* air = target.AsAir();
    if (air == nullptr)
        return false;
    const CShip* carrier = air->GetCarrierShip();
    if (!type.IsCag())
        return carrier == nullptr && !IsFirstCag(target);
    if (target.GetSubUnitCount() > 0 && !IsFirstCag(target))
        return false;
    return carrier != nullptr && CountPlanesOn(*carrier) * RAW_ONE <
                                     carrier->GetType().GetStatistic(STAT_CARRIER_SIZE).GetRaw();
}

bool FitsNavy(const CUnit& target, const CSubUnitDefinition& type)
{
    if (!target.IsNaval())
        return false;
    if (target.GetTransportCapability() > 0 && type.GetStatistic(STAT_TRANSPORT_CAPABILITY).GetRaw() < RAW_ONE)
        return false;
    if (!type.IsSub())
        return true;
    for (const std::unique_ptr<CSubUnit>& ship : target.GetSubUnits())
        if (!ship->GetType().IsSub())
            return false;
    return true;
}

// The land test's weight factor; 0 when the army's kind (its role) refuses
// the division kind of the type.
float LandFactor(int kind, int division)
{
    switch (kind)
    {
    case CAIUnit::ROLE_ARMOUR:
        return division == CAIUnit::ROLE_FAST ? 3.0F : division == CAIUnit::ROLE_ARMOUR ? 0.5F : 0.0F;
    case CAIUnit::ROLE_FAST:
        return division == CAIUnit::ROLE_ARMOUR ? 3.0F : division == CAIUnit::ROLE_FAST ? 0.5F : 0.0F;
    // Headquarters never take one; nor does an army without sub-units, nor
    // anything but an army.
    case CAIUnit::ROLE_HEADQUARTERS:
    case CAIUnit::ROLE_NONE:
        return 0.0F;
    default:
        break;
    }
    if (kind >= CAIUnit::ROLE_SECURITY && kind <= CAIUnit::ROLE_PARATROOPERS)
        return division == kind ? 1.0F : 0.0F;
    return 1.0F;
}

// The weight factor of the target for a sub-unit of the type; 0 when the
// target's kind cannot take it.
float TargetFactor(const STarget& target, const CSubUnitDefinition& type, int division)
{
    if (type.IsAir())
        return FitsAir(*target.m_Unit, type) ? 1.0F : 0.0F;
    if (type.IsNaval())
        return FitsNavy(*target.m_Unit, type) ? 1.0F : 0.0F;
    if (type.IsLand())
        return LandFactor(target.m_Role, division);
    return 0.0F;
}

// Whether the target's size, with what this call sent it, leaves room.
bool HasRoom(const STarget& target, const CSubUnitDefinition& type)
{
    const int wide = target.m_Wide + target.m_SentWide;
    const int narrow = target.m_Narrow + target.m_SentNarrow;
    const int count = wide + narrow;
    if (target.m_Unit->AsArmy() != nullptr)
        return count <= 3 && !(narrow > 0 && !IsWide(type)) &&
               !(wide >= 3 && type.GetStatistic(STAT_COMBAT_WIDTH).GetRaw() > 0);
    if (target.m_Unit->IsAir() && !type.IsCag())
        return count <= 2;
    return true;
}

float WantOf(const CUnit& target, const CSubUnitDefinition& type)
{
    const std::vector<int>* wants = target.GetWantList();
    const auto index = static_cast<std::size_t>(type.GetIndex());
    return wants != nullptr && index < wants->size() ? static_cast<float>((*wants)[index]) : 0.0F;
}

// The lowest scoring target where the deployment may be placed; null for none.
STarget* ChooseTarget(std::vector<STarget>& targets, const CUnitDeployment& deployment,
                      const CSubUnitDefinition& type)
{
    const int division = type.IsLand() ? type.GetLandRoleClass() : 0;
    STarget* best = nullptr;
    float bestScore = NO_TARGET_SCORE;
    for (STarget& target : targets)
    {
        const float factor = TargetFactor(target, type, division);
        if (factor <= 0.0F || !HasRoom(target, type))
            continue;
        const int count = target.m_Wide + target.m_SentWide + target.m_Narrow + target.m_SentNarrow;
        const float score = static_cast<float>(count) * 10.0F * factor - WantOf(*target.m_Unit, type);
        if (score < bestScore && deployment.CanPlaceAt(*target.m_Unit->GetLocation()))
        {
            best = &target;
            bestScore = score;
        }
    }
    return best;
}

// A carrier of the fleet with no air group on its deck.
bool HasFreeCarrier(const CUnit& fleet)
{
    for (const std::unique_ptr<CSubUnit>& ship : fleet.GetSubUnits())
    {
        if (ship->GetType().GetStatistic(STAT_CARRIER_SIZE).GetRaw() <= 0)
            continue;
        bool carries = false;
        for (const CUnit* child : fleet.GetChildren())
            if (const CAir* air = child->AsAir(); air != nullptr && air->GetCarrierShip() == ship.get())
                carries = true;
        if (!carries)
            return true;
    }
    return false;
}

std::int32_t BuildingLevel(const CProvince& province, const CBuilding* type)
{
    const CProvinceBuilding* building = type != nullptr ? province.GetBuilding(type->GetIndex()) : nullptr;
    return building != nullptr ? building->GetSize().GetRaw() : 0;
}

// The buildings a capital-area province is measured by.
struct SProvinceMeasure
{
    const CBuilding* m_LandFort;
    const CBuilding* m_CoastalFort;
    int m_Capital;
};

float ScoreProvince(const CProvince& province, const SProvinceMeasure& measure)
{
    const CProvinceBuilding* valued = province.GetBuilding(PROVINCE_VALUE_BUILDING);
    const std::int32_t value = valued != nullptr ? valued->GetSize().GetRaw() : 0;
    float score = static_cast<float>(value) / 1000.0F;
    score += FORT_WEIGHT * static_cast<float>(BuildingLevel(province, measure.m_LandFort) / RAW_ONE);
    score += FORT_WEIGHT * static_cast<float>(BuildingLevel(province, measure.m_CoastalFort) / RAW_ONE);
    if (province.GetProvinceID() == measure.m_Capital)
        score += CAPITAL_BONUS;
    return score;
}

// One call's placements, posted as commands. What it sent to each target
// and whether a carrier air group went out hold for this call only.
class CDeploymentPass
{
public:
    using TPost = std::function<void(std::unique_ptr<CCommand>)>;

    CDeploymentPass(const CCountry& country, TPost post) : m_Country(country), m_Post(std::move(post)) {}

    // Places the deployment or leaves it for a later hour; the province of
    // the capital's area it was placed in as a unit of its own, else null.
    CProvince* Deploy(const CUnitDeployment& deployment)
    {
        const CUnit& unit = *deployment.GetUnit();
        const CSubUnitDefinition& type = unit.GetSubUnits().front()->GetType();
        if (unit.GetSubUnitCount() == 1)
        {
            if (m_CagPlaced && type.IsCag())
                return nullptr;
            if (DeployIntoTarget(deployment, type))
                return nullptr;
        }
        if (type.IsCag())
        {
            DeployOnCarrier(deployment);
            return nullptr;
        }
        return DeployInCapitalArea(deployment);
    }

private:
    void PostDeploy(const CProvince& province, const CUnitDeployment& deployment, const CID& target)
    {
        m_Post(std::make_unique<CDeployUnitCommand>(province.GetProvinceID(), m_Country.GetTag(),
                                                    deployment.GetId(), target));
    }

    bool DeployIntoTarget(const CUnitDeployment& deployment, const CSubUnitDefinition& type)
    {
        if (!m_TargetsCollected)
        {
            m_Targets = CollectTargets(m_Country);
            m_TargetsCollected = true;
        }
        STarget* target = ChooseTarget(m_Targets, deployment, type);
        if (target == nullptr)
            return false;
        PostDeploy(*target->m_Unit->GetLocation(), deployment, target->m_Unit->GetId());
        m_CagPlaced = m_CagPlaced || type.IsCag();
        ++(IsWide(type) ? target->m_SentWide : target->m_SentNarrow);
        return true;
    }

    // At the first fleet with a free carrier deck, as a unit of its own.
    // Once a carrier air group went out, a fleet without one ends the search.
    void DeployOnCarrier(const CUnitDeployment& deployment)
    {
        for (const std::unique_ptr<CUnit>& fleet : m_Country.GetUnits().GetUnits())
        {
            if (!fleet->IsNaval())
                continue;
            if (fleet->GetLocation() != nullptr && HasFreeCarrier(*fleet))
            {
                PostDeploy(*fleet->GetLocation(), deployment, CID());
                m_CagPlaced = true;
                return;
            }
            if (m_CagPlaced)
                return;
        }
    }

    CProvince* DeployInCapitalArea(const CUnitDeployment& deployment)
    {
        const CProvince* capital = m_Country.GetActingCapitalLocation();
        if (capital == nullptr || !capital->GetOwnerArea().IsValid())
            return nullptr;
        const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
        const SProvinceMeasure measure{buildings.FindByName(LAND_FORT), buildings.FindByName(COASTAL_FORT),
                                       m_Country.GetCapital()};
        CProvince* best = nullptr;
        float bestScore = NO_PROVINCE_SCORE;
        for (CProvince* province : capital->GetOwnerArea().GetProvinces())
        {
            const float score = ScoreProvince(*province, measure);
            if (score > bestScore && deployment.CanPlaceAt(*province))
            {
                best = province;
                bestScore = score;
            }
        }
        if (best != nullptr)
            PostDeploy(*best, deployment, CID());
        return best;
    }

    const CCountry& m_Country;
    TPost m_Post;
    std::vector<STarget> m_Targets;
    bool m_TargetsCollected = false;
    bool m_CagPlaced = false;
};
} // namespace deploying
} // namespace

void COrvAI::DeployUnits()
{
    if (m_Country == nullptr)
        return;
    const bool attach = IsLocalCountry();
    deploying::CDeploymentPass pass(*m_Country,
                                    [this](std::unique_ptr<CCommand> command) { PostUnitCommand(std::move(command)); });
    for (const std::unique_ptr<CDeployment>& waiting : m_Country->GetDeployments())
    {
        if (waiting->GetKeyword() != TOKEN_unit_deployment)
            continue;
        const auto& deployment = static_cast<const CUnitDeployment&>(*waiting);
        CUnit* unit = deployment.GetUnit();
        if (unit == nullptr || unit->GetSubUnits().empty())
            continue;
        const CProvince* placed = pass.Deploy(deployment);
        if (placed == nullptr || !attach)
            continue;
        // The local player's own deployment joins its theatre's command.
        const CTheatre* theatre = FindOwnTheatre(placed);
        if (CUnit* headquarters = theatre != nullptr ? theatre->GetUnit() : nullptr)
            PostUnitCommand(std::make_unique<CAttachUnitCommand>(*unit, *headquarters));
    }
}
