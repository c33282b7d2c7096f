// Deployments on a generated world: where units and buildings may be placed,
// what placing them does, building levels at their maximum, and a saved game
// holding constructions and deployments that loads and writes again byte for
// byte without handing out a reserved identity.

#include "gamestate/current_game_state.h"

#include "commands/command_registry.h"
#include "country/country.h"
#include "country/deploy_into_unit.h"
#include "institutions/goods_pool.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"
#include "support/test_screen.h"
#include "tools/worldgen/local_session_world_fixture.h"
#include "units/brigade_construction_definition.h"
#include "units/construction.h"
#include "units/deployment.h"
#include "units/military_construction.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class DeploymentWorldTest : public LocalSessionWorldTest
{
protected:
    void SetUp() override
    {
        LocalSessionWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        CUnit::SetCounter(1);
        NewGameFromHistory();
        State().SetDate(COrvDate("1936.1.1"));
        BuildOwnerAreas();
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->Exists() && !country->GetTag().IsRebel())
            {
                country->SetActingCapital(country->GetCapital());
                const CProvince* capital = country->GetActingCapitalLocation();
                if (capital != nullptr && IsLandProvince(*capital) && capital->GetController() == country->GetTag() &&
                    &capital->GetOwnerArea() != &GetNullOwnerArea())
                {
                    m_Country = country;
                    break;
                }
            }
        ASSERT_NE(m_Country, nullptr);
    }
    void TearDown() override
    {
        ClearOwnerAreas();
        LocalSessionWorldTest::TearDown();
    }

    CProvince& Capital() const { return *m_Country->GetActingCapitalLocation(); }
    static const CSubUnitDefinition& FirstType(bool naval)
    {
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            if (type->IsValid() && (naval ? type->IsNaval() : type->IsLand()))
                return *type;
        return *CSubUnitDataBase::GetInstance().GetTypes().front();
    }
    // A construction of the country with one brigade per type, its
    // identities reserved as a command reserves them.
    CMilitaryConstruction& Order(const std::vector<const CSubUnitDefinition*>& types, int size)
    {
        CIdRegistry& registry = CIdRegistry::GetInstance();
        auto construction = std::make_unique<CMilitaryConstruction>();
        const CID own = registry.ReserveIds(1);
        construction->SetUnitId(registry.ReserveIds(static_cast<std::uint32_t>(2 * size)));
        construction->SetSize(size);
        for (const CSubUnitDefinition* type : types)
            construction->AddBrigade(CBrigadeConstructionDefinition(
                m_Country->GetTag(), registry.ReserveIds(static_cast<std::uint32_t>(size)), *type));
        auto& added = static_cast<CMilitaryConstruction&>(m_Country->AddConstruction(std::move(construction)));
        added.RegisterId(own);
        added.RecalculateCost();
        return added;
    }
    CUnitDeployment& Finish(CMilitaryConstruction& construction)
    {
        const bool done = construction.Complete();
        if (done)
            m_Country->RemoveConstruction(construction);
        return dynamic_cast<CUnitDeployment&>(*m_Country->GetDeployments().back());
    }
    static std::string Save(bool binary)
    {
        const std::vector<std::uint8_t> bytes = State().WriteSavedGame(binary);
        return std::string(bytes.begin(), bytes.end());
    }

    CCountry* m_Country = nullptr;
};
} // namespace

// A land unit goes where the acting capital's owner area lies, a fleet only
// to a naval base; placed, it joins the country and the province without
// organisation.
TEST_P(DeploymentWorldTest, UnitsArePlacedWhereTheyMayStand)
{
    const CSubUnitDefinition& land = FirstType(false);
    const CSubUnitDefinition& naval = FirstType(true);
    ASSERT_TRUE(land.IsLand());
    ASSERT_TRUE(naval.IsNaval());
    CProvince& capital = Capital();
    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    capital.SetBuildingLevel(buildings.GetNavalBase(), CFixedPoint(), true);

    CUnitDeployment& fleet = Finish(Order({&naval}, 1));
    EXPECT_FALSE(fleet.CanPlaceAt(capital));
    CUnitDeployment& division = Finish(Order({&land, &land}, 1));
    EXPECT_TRUE(division.CanPlaceAt(capital));
    for (const CProvince* province : State().GetProvinces())
        if (province != nullptr && &province->GetOwnerArea() != &capital.GetOwnerArea())
        {
            EXPECT_FALSE(division.CanPlaceAt(*province)) << province->GetProvinceID();
            break;
        }

    const CID id = division.GetUnit()->GetId();
    const int before = m_Country->GetUnits().GetCount();
    division.Place(capital);
    m_Country->RemoveDeployment(division);
    ASSERT_EQ(m_Country->GetUnits().GetCount(), before + 1);
    const CUnit* placed = FindObjectById(id);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetLocation(), &capital);
    EXPECT_EQ(placed->GetOwner(), m_Country->GetTag());
    for (const std::unique_ptr<CSubUnit>& subUnit : placed->GetSubUnits())
        EXPECT_EQ(subUnit->GetOrganisation(), CFixedPoint());
}

// A unit waiting to be deployed stands in no province: its day's supplies
// come out of the acting capital's store, and an empty store leaves it
// without. A waiting building draws nothing.
TEST_P(DeploymentWorldTest, WaitingUnitsDrawTheirSuppliesAtTheCapital)
{
    const CSubUnitDefinition& land = FirstType(false);
    CProvince& capital = Capital();
    CUnitDeployment& division = Finish(Order({&land, &land}, 1));
    m_Country->AddDeployment(std::make_unique<CBuildingDeployment>(m_Country->GetTag(),
                                                                   CBuildingDataBase::GetInstance().GetNavalBase()));
    const CFixedPoint need = division.GetUnit()->GetSupplyConsumption();
    ASSERT_GT(need, CFixedPoint());

    capital.GetPool().Set(GOODS_SUPPLIES, CFixedPoint(100000));
    m_Country->DrawDeploymentSupplies();
    EXPECT_EQ(division.GetUnit()->GetSupplyRatio(), CFixedPoint(1));
    EXPECT_EQ(capital.GetPool().Get(GOODS_SUPPLIES), CFixedPoint(100000) - need);

    capital.GetPool().Set(GOODS_SUPPLIES, CFixedPoint());
    m_Country->DrawDeploymentSupplies();
    EXPECT_EQ(division.GetUnit()->GetSupplyRatio(), CFixedPoint());
    EXPECT_EQ(capital.GetPool().Get(GOODS_SUPPLIES), CFixedPoint());
}

// A new unit dropped on a division: one brigade joins it and the emptied
// unit leaves the game; two brigades are attached (where the target may hold
// them) and keep their brigades. A target outside
// the home owner area takes the unit all the same, placed at the nearest
// province that takes it; a target of another country takes nothing.
TEST_P(DeploymentWorldTest, NewUnitsJoinOrAttachToATargetUnit)
{
    const CSubUnitDefinition& land = FirstType(false);
    CProvince& capital = Capital();
    CUnitDeployment& first = Finish(Order({&land}, 1));
    CUnit& target = *first.GetUnit();
    first.Place(capital);
    m_Country->RemoveDeployment(first);

    CUnitDeployment& single = Finish(Order({&land}, 1));
    const CID singleId = single.GetUnit()->GetId();
    ASSERT_TRUE(DeployIntoUnit(single, *m_Country, target, false));
    m_Country->RemoveDeployment(single);
    EXPECT_EQ(target.GetSubUnitCount(), 2);
    EXPECT_EQ(FindObjectById(singleId), nullptr);

    CUnitDeployment& pair = Finish(Order({&land, &land}, 1));
    CUnit& attached = *pair.GetUnit();
    ASSERT_TRUE(DeployIntoUnit(pair, *m_Country, target, true));
    m_Country->RemoveDeployment(pair);
    // Not merged: the unit keeps its brigades and stands beside the target.
    EXPECT_EQ(attached.GetSubUnitCount(), 2);
    EXPECT_EQ(attached.GetLocation(), &capital);
    EXPECT_EQ(target.GetSubUnitCount(), 2);

    // A target standing outside the home owner area.
    CProvince* away = nullptr;
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && IsLandProvince(*province) && &province->GetOwnerArea() != &capital.GetOwnerArea())
        {
            away = province;
            break;
        }
    ASSERT_NE(away, nullptr);
    target.SetLocation(away);
    CUnitDeployment& far = Finish(Order({&land}, 1));
    ASSERT_FALSE(far.CanPlaceAt(*away));
    const CID farId = far.GetUnit()->GetId();
    ASSERT_TRUE(DeployIntoUnit(far, *m_Country, target, false));
    m_Country->RemoveDeployment(far);
    EXPECT_EQ(target.GetSubUnitCount(), 3);
    EXPECT_EQ(FindObjectById(farId), nullptr);

    // Another country's unit takes nothing, and the deployment waits.
    CUnitDeployment& refused = Finish(Order({&land}, 1));
    CCountry* other = nullptr;
    for (CCountry* country : State().GetCountries())
        if (country != nullptr && country != m_Country && country->Exists() && !country->GetTag().IsRebel())
        {
            other = country;
            break;
        }
    ASSERT_NE(other, nullptr);
    const std::size_t waiting = m_Country->GetDeployments().size();
    EXPECT_FALSE(DeployIntoUnit(refused, *other, target, false));
    EXPECT_EQ(m_Country->GetDeployments().size(), waiting);
    EXPECT_NE(refused.GetUnit(), nullptr);
}

// Choosing the best receiver in a corps' tree: a single brigade joins the
// corps' own brigades while it has room, a larger unit is attached under the
// corps beside its division (the one place below level 4).
TEST_P(DeploymentWorldTest, ChooseBestPlacesNewUnitsInTheTargetsTree)
{
    const CSubUnitDefinition& land = FirstType(false);
    CProvince& capital = Capital();
    std::unique_ptr<CUnit> made = CUnit::Create(LEVEL_CORPS);
    made->SetOwner(m_Country->GetTag());
    made->SetLocation(&capital);
    made->RegisterId(CUnit::TakeNewId());
    CUnit& corps = m_Country->AddUnit(std::move(made));
    CUnitDeployment& first = Finish(Order({&land, &land}, 1));
    CUnit& division = *first.GetUnit();
    first.Place(capital);
    m_Country->RemoveDeployment(first);
    division.AttachTo(corps);

    CUnitDeployment& single = Finish(Order({&land}, 1));
    ASSERT_TRUE(DeployIntoUnit(single, *m_Country, corps, true));
    m_Country->RemoveDeployment(single);
    EXPECT_EQ(corps.GetSubUnitCount(), 1) << "the corps had the room";
    EXPECT_EQ(division.GetSubUnitCount(), 2);

    CUnitDeployment& pair = Finish(Order({&land, &land}, 1));
    CUnit& attached = *pair.GetUnit();
    ASSERT_TRUE(DeployIntoUnit(pair, *m_Country, corps, true));
    m_Country->RemoveDeployment(pair);
    EXPECT_EQ(attached.GetParent(), &corps);
    EXPECT_EQ(corps.GetChildren().size(), 2u);
}

// The statistics a country's type has today are those of a brigade it
// builds today.
TEST_P(DeploymentWorldTest, EffectiveStatisticsEqualABrigadeBuiltToday)
{
    const CSubUnitDefinition* upgraded = nullptr;
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (type->IsValid() && type->IsLand() && !type->GetUpgradeTechnologies().empty())
        {
            upgraded = type;
            break;
        }
    ASSERT_NE(upgraded, nullptr);
    for (const CTechnology* technology : upgraded->GetUpgradeTechnologies())
        m_Country->GetTechnologyStatus().SetLevel(*technology, 1, false);
    m_Country->GetTechnologyStatus().Recalculate();
    CSubUnitDefinition effective;
    m_Country->GetEffectiveSubUnitDefinition(*upgraded, effective);
    // The brigade is ordered at the country's levels, as the build command
    // orders it.
    CMilitaryConstruction& order = Order({upgraded}, 1);
    std::vector<int> levels;
    for (const CTechnology* technology : upgraded->GetUpgradeTechnologies())
        levels.push_back(m_Country->GetTechnologyStatus().GetLevel(*technology));
    order.GetBrigades().front()->SetModel(levels);
    CUnitDeployment& built = Finish(order);
    const CSubUnitDefinition& real = built.GetUnit()->GetSubUnits().front()->GetType();
    for (int statistic = 0; statistic < STAT_COUNT; ++statistic)
        EXPECT_EQ(effective.GetStatistic(static_cast<EUnitStatistic>(statistic)),
                  real.GetStatistic(static_cast<EUnitStatistic>(statistic)))
            << statistic;
    CSubUnitDefinition base;
    upgraded->CopyTo(base);
    EXPECT_NE(effective.GetStatistic(STAT_SOFT_ATTACK), base.GetStatistic(STAT_SOFT_ATTACK));
}

// An air base is placed only where no whole level stands, a naval base only
// where none does; a building construction never raises a level past the
// building's maximum.
TEST_P(DeploymentWorldTest, BuildingsArePlacedAndBuiltWithinTheirLimits)
{
    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    CProvince& capital = Capital();
    const CBuilding& air = buildings.GetAirBase();
    if (const CTechnology* technology = air.GetActivatingTechnology())
    {
        m_Country->GetTechnologyStatus().SetLevel(*technology, 1, false);
        m_Country->GetTechnologyStatus().Recalculate();
    }
    ASSERT_TRUE(m_Country->GetTechnologyStatus().IsBuildingAvailable(air));
    CBuildingDeployment airBase(m_Country->GetTag(), air);
    capital.SetBuildingLevel(air, CFixedPoint(1), true);
    EXPECT_FALSE(airBase.CanPlaceAt(capital));
    capital.SetBuildingLevel(air, CFixedPoint::FromRaw(500), true);
    EXPECT_TRUE(airBase.CanPlaceAt(capital));
    airBase.Place(capital);
    EXPECT_EQ(capital.GetAirBaseBuilding()->GetSize().GetRaw(), 1500);

    auto construction = std::make_unique<CBuildingConstruction>(air);
    CConstruction& held = m_Country->AddConstruction(std::move(construction));
    held.SetLocation(&capital);
    held.SetSize(2);
    EXPECT_EQ(capital.GetCurrentConstructionLevel(air), 2);
    capital.SetBuildingLevel(air, CFixedPoint(air.GetMaxLevel()), true);
    EXPECT_FALSE(m_Country->IsBuildingAllowed(air, capital));
    EXPECT_FALSE(held.Complete());
    EXPECT_EQ(capital.GetAirBaseBuilding()->GetSize().GetRaw(), air.GetMaxLevel() * 1000);
    EXPECT_EQ(held.GetSize(), 1);
}

// A game with constructions under way and products waiting is written,
// loaded and written again alike in both forms; after the load, new
// identities start above every reserved range.
TEST_P(DeploymentWorldTest, ASaveWithProductionRoundTrips)
{
    const CSubUnitDefinition& land = FirstType(false);
    const CSubUnitDefinition& naval = FirstType(true);
    CMilitaryConstruction& division = Order({&land, &land, &land}, 3);
    division.AddProgress(CFixedPoint::FromRaw(400));
    Finish(Order({&naval}, 1));
    Finish(Order({&land}, 2));
    const CBuilding* capitalBuilding = nullptr;
    for (const CBuilding* building : CBuildingDataBase::GetInstance().GetEntries())
        if (building->IsValid() && building->IsCapital())
            capitalBuilding = building;
    ASSERT_NE(capitalBuilding, nullptr);
    auto radar = std::make_unique<CBuildingConstruction>(*capitalBuilding);
    radar->SetSize(2);
    CConstruction& held = m_Country->AddConstruction(std::move(radar));
    held.RegisterId(CIdRegistry::GetInstance().ReserveIds(3));
    ASSERT_FALSE(held.Complete());
    m_Country->AddConstruction(std::make_unique<CConvoyConstruction>(true))
        .RegisterId(CIdRegistry::GetInstance().CreateId());
    std::vector<SReservedIds> ranges;
    for (const std::unique_ptr<CConstruction>& construction : m_Country->GetConstructions())
        construction->GetReservedIds(ranges);
    std::int64_t top = 0;
    for (const SReservedIds& range : ranges)
        top = std::max(top, range.m_Last);

    for (const bool binary : {false, true})
    {
        const std::string first = Save(binary);
        CIdRegistry::GetInstance().SetMachineId(1, 1);
        std::string error;
        ASSERT_TRUE(State().LoadSavedGameBytes(std::vector<std::uint8_t>(first.begin(), first.end()), "production",
                                               error))
            << error;
        EXPECT_EQ(Save(binary), first) << binary;
        EXPECT_GT(std::int64_t{CIdRegistry::GetInstance().GetCounter()}, top - 1) << binary;
    }
    const CCountry& loaded = *State().GetCountry(m_Country->GetTag().GetIndex());
    EXPECT_EQ(loaded.GetConstructions().size(), 4u);
    EXPECT_EQ(loaded.GetDeployments().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Worlds, DeploymentWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
