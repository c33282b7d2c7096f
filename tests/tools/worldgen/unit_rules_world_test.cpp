// Units on a generated world taken up for play: their removal with what they
// carry, sunk ships, officers and the queue; where they may go and move;
// bases lost and found; what a fleet can carry; a carrier's air groups and
// the figures of units whose sub-units move; engagement by order; the
// province lists' sums; and the consistency checks of every world.

#include "area_world_fixture.h"

#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "map/building.h"
#include "map/port.h"
#include "map/unit_base_province.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_list.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// An order of a given type and patrol setting, for the engagement rules.
class CTestOrder final : public COrder
{
public:
    CTestOrder(CUnit* unit, int type, int engagement) : COrder(unit, nullptr), m_Type(type), m_Engagement(engagement) {}
    bool IsValid() const override { return true; }
    void Start() override {}
    bool Execute() override { return true; }
    std::string GetStatusText() const override { return std::string(); }
    int GetType() const override { return m_Type; }
    int GetPatrolEngagement() const override { return m_Engagement; }

private:
    int m_Type;
    int m_Engagement;
};

class UnitRulesWorldTest : public OwnerAreaWorldTest
{
protected:
    // The cases make their own wars and contradictions among countries at
    // peace.
    EWorldStart GetWorldStart() const override { return EWorldStart::PEACE; }

    // A unit of the level with one sub-unit per type name, at full strength.
    static CUnit& MakeUnit(int level, CCountry& country, CProvince* where, const std::vector<std::string>& types)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(country.GetTag());
        const int key = level == LEVEL_NAVY ? TOKEN_ship : (level == LEVEL_AIR ? TOKEN_wing : TOKEN_regiment);
        for (const std::string& name : types)
        {
            const CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName(name);
            EXPECT_NE(type, nullptr) << name;
            if (type == nullptr)
                continue;
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(key);
            subUnit->SetDefinition(*type);
            const CFixedPoint strength = type->GetStatistic(STAT_MAX_STRENGTH);
            subUnit->SetStrength(strength);
            subUnit->SetHighest(strength);
            subUnit->SetOrganisation(CFixedPoint(50));
            unit->AddSubUnit(std::move(subUnit));
        }
        unit->SetLocation(where);
        return country.GetUnits().Add(std::move(unit));
    }

    // A coastal land province its owner holds, with a port and its sea.
    static bool FindPort(CProvince*& port, CProvince*& sea)
    {
        for (CProvince* province : LandInPlay())
            if (province->GetPort() != nullptr && province->GetOwner().IsValid() &&
                province->GetOwner() == province->GetController())
            {
                port = province;
                sea = State().GetProvince(province->GetPort()->GetSeaProvince());
                return sea != nullptr;
            }
        return false;
    }

    // Two neighbouring land provinces held by different countries.
    static bool FindBorder(CProvince*& from, CProvince*& to)
    {
        for (CProvince* province : LandInPlay())
            for (const SAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
            {
                CProvince* other = State().GetProvince(adjacency.m_Neighbour);
                if (other != nullptr && IsLandInPlay(*other) && province->GetController().IsValid() &&
                    other->GetController().IsValid() && other->GetController() != province->GetController())
                {
                    from = province;
                    to = other;
                    return true;
                }
            }
        return false;
    }

    static CCountry& OwnerOf(const CProvince& province) { return *province.GetOwner().GetCountry(); }

    static CCountry& SomeoneElse(const CCountry& country)
    {
        for (CCountry* other : Countries())
            if (other != &country && other->Exists() && !country.IsFriend(other->GetTag(), true))
                return *other;
        return *Countries().back();
    }

    static bool Exists(const CID& id) { return CIdRegistry::GetInstance().FindById(id) != nullptr; }

    static void SetNavalBase(CProvince& province, int level)
    {
        province.SetBuildingLevel(CBuildingDataBase::GetInstance().GetNavalBase(), CFixedPoint(level), false);
    }

};

class UnitRulesEveryWorldTest : public OwnerAreaWorldTest
{
};
} // namespace

// The new game's set-up ran the checks: no line on any world.
TEST_P(UnitRulesEveryWorldTest, ANewGameIsConsistent)
{
    EXPECT_EQ(Errors(), "");
    m_Log.clear();
    State().CheckConsistency();
    EXPECT_EQ(Errors(), "");
}

TEST_P(UnitRulesWorldTest, ConsistencyChecksReportOnlyContradictions)
{
    CProvince* port = nullptr;
    CProvince* sea = nullptr;
    ASSERT_TRUE(FindPort(port, sea));
    CCountry& owner = OwnerOf(*port);
    CCountry& other = SomeoneElse(owner);
    const CBuilding& industry = CBuildingDataBase::GetInstance().GetIndustry();
    ASSERT_TRUE(industry.IsValid());
    const auto lines = [this] {
        m_Log.clear();
        State().CheckConsistency();
        return ErrorLines();
    };

    port->SetBuildingLevel(industry, CFixedPoint(industry.GetMaxLevel()), false);
    EXPECT_TRUE(lines().empty());
    port->SetBuildingLevel(industry, CFixedPoint(industry.GetMaxLevel()) + CFixedPoint::FromRaw(1), false);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_NE(lines().front().find("There is too much IC defined for " + std::to_string(port->GetProvinceID())),
              std::string::npos);
    port->SetBuildingLevel(industry, CFixedPoint(), false);

    // Occupied without war is reported; at war, or by the rebels, it is not.
    port->ChangeController(other.GetTag());
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_NE(lines().front().find("Inconsistency in owner/controller for #"), std::string::npos);
    MakeWar(owner, other);
    EXPECT_TRUE(lines().empty());
    port->ChangeController(CCountryDataBase::GetInstance().GetTag("REB"));
    EXPECT_TRUE(lines().empty());
    port->ChangeController(owner.GetTag());
}

TEST_P(UnitRulesWorldTest, ATransportTakesItsArmiesAlongOrLeavesThem)
{
    CProvince* port = nullptr;
    CProvince* sea = nullptr;
    ASSERT_TRUE(FindPort(port, sea));
    CCountry& owner = OwnerOf(*port);
    for (const bool destroyCarried : {true, false})
    {
        CUnit& fleet = MakeUnit(LEVEL_NAVY, owner, sea, {"transport_ship"});
        CUnit& army = MakeUnit(LEVEL_DIVISION, owner, sea, {"infantry_brigade", "infantry_brigade"});
        ASSERT_TRUE(fleet.AsNavy()->CanLoadArmy(*army.AsArmy()));
        fleet.AsNavy()->LoadArmy(*army.AsArmy());
        const CID fleetId = fleet.GetId();
        const CID armyId = army.GetId();
        const std::size_t sunk = State().GetSunkShips().size();
        State().DestroyUnit(fleet, true, destroyCarried);
        EXPECT_FALSE(Exists(fleetId));
        EXPECT_EQ(State().GetSunkShips().size(), sunk + 1);
        EXPECT_EQ(Exists(armyId), !destroyCarried);
        if (!destroyCarried)
        {
            EXPECT_FALSE(army.IsCarried());
            EXPECT_EQ(army.GetLocation(), sea);
            State().DestroyUnit(army, true, true);
        }
    }
    EXPECT_EQ(Errors(), "");
}

TEST_P(UnitRulesWorldTest, QueuedUnitsGoOnceAndSunkShipsAreSaved)
{
    CProvince* port = nullptr;
    CProvince* sea = nullptr;
    ASSERT_TRUE(FindPort(port, sea));
    CCountry& owner = OwnerOf(*port);
    CUnit& fleet = MakeUnit(LEVEL_NAVY, owner, sea, {"destroyer", "destroyer"});
    const CID id = fleet.GetId();
    State().QueueUnitForRemoval(fleet);
    State().QueueUnitForRemoval(fleet);
    const std::size_t sunk = State().GetSunkShips().size();
    State().HourlyTick(State().GetChecksums());
    EXPECT_FALSE(Exists(id));
    ASSERT_EQ(State().GetSunkShips().size(), sunk + 2);

    // The sunk ships are saved and read back; from the second save on the
    // game reads back to the same bytes.
    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(State().WriteSavedGame(false), "sunk", error)) << error;
    EXPECT_EQ(State().GetSunkShips().size(), sunk + 2);
    EXPECT_EQ(State().GetSunkShips().back()->GetOwner(), owner.GetTag());
    const std::vector<std::uint8_t> second = State().WriteSavedGame(false);
    ASSERT_TRUE(State().LoadSavedGameBytes(second, "sunk", error)) << error;
    const std::vector<std::uint8_t> third = State().WriteSavedGame(false);
    EXPECT_EQ(std::string(third.begin(), third.end()), std::string(second.begin(), second.end()));
}

TEST_P(UnitRulesWorldTest, OfficersAreLostUnlessKept)
{
    CProvince* land = LandInPlay().front();
    CCountry& owner = *Countries().front();
    for (const bool keep : {true, false})
    {
        owner.SetOfficers(CFixedPoint(100000));
        CUnit& army = MakeUnit(LEVEL_DIVISION, owner, land, {"infantry_brigade"});
        const CSubUnitDefinition& type = army.GetSubUnits().front()->GetType();
        const std::int64_t officers = type.GetStatistic(STAT_OFFICERS).GetRaw();
        // At half strength half the officers go.
        army.GetSubUnits().front()->SetStrength(CFixedPoint::FromRaw(type.GetStatistic(STAT_MAX_STRENGTH).GetRaw() / 2));
        State().DestroyUnit(army, keep, true);
        // Weighed by the country's officer ratio, which the headquarters
        // play starts with lower.
        const std::int64_t lost = keep ? 0 : officers / 2 * owner.GetOfficerRatio().GetRaw() / 1000;
        EXPECT_NEAR(100000000 - owner.GetOfficers().GetRaw(), lost, 1) << keep;
    }
    // The pool never goes below 0.
    owner.SetOfficers(CFixedPoint());
    State().DestroyUnit(MakeUnit(LEVEL_DIVISION, owner, land, {"infantry_brigade"}), false, true);
    EXPECT_EQ(owner.GetOfficers(), CFixedPoint());
}

TEST_P(UnitRulesWorldTest, ASunkCarriersAirGroupsStayWithTheNullOrder)
{
    CProvince* port = nullptr;
    CProvince* sea = nullptr;
    ASSERT_TRUE(FindPort(port, sea));
    CCountry& owner = OwnerOf(*port);
    CUnit& fleet = MakeUnit(LEVEL_NAVY, owner, sea, {"carrier"});
    CUnit& air = MakeUnit(LEVEL_AIR, owner, sea, {"cag"});
    air.AttachTo(fleet);
    CShip* carrier = static_cast<CShip*>(fleet.GetSubUnits().front().get());
    air.AsAir()->SetCarrierShip(carrier);
    air.SetOrder(std::make_unique<CTestOrder>(&air, TOKEN_carrier_protection, 0));
    EXPECT_TRUE(air.IsAtBase());
    EXPECT_TRUE(air.IsCarrierAirGroup());

    State().DestroyUnit(fleet, true, true);
    EXPECT_EQ(air.AsAir()->GetCarrierShip(), nullptr);
    EXPECT_EQ(air.GetOrder().GetType(), TOKEN_none);
    EXPECT_EQ(air.GetLocation(), sea);
    EXPECT_EQ(air.GetParent(), nullptr);
    State().DestroyUnit(air, true, true);
}

// An air group on a carrier belongs to the fleet with that ship: no
// headquarters takes it, a merged fleet brings it along, and a saved game
// writes it.
TEST_P(UnitRulesWorldTest, ACarriersAirGroupStaysWithTheFleetOfItsShip)
{
    CProvince* port = nullptr;
    CProvince* sea = nullptr;
    ASSERT_TRUE(FindPort(port, sea));
    CCountry& owner = OwnerOf(*port);
    CUnit& fleet = MakeUnit(LEVEL_NAVY, owner, sea, {"carrier"});
    CUnit& other = MakeUnit(LEVEL_NAVY, owner, sea, {"carrier"});
    CUnit& headquarters = MakeUnit(LEVEL_THEATRE, owner, sea, {});
    CUnit& air = MakeUnit(LEVEL_AIR, owner, sea, {"cag"});
    air.AttachTo(fleet);
    const CShip* carrier = static_cast<const CShip*>(fleet.GetSubUnits().front().get());
    air.AsAir()->SetCarrierShip(carrier);

    EXPECT_FALSE(headquarters.CanAttachChild(air, true));
    air.AttachTo(headquarters);
    EXPECT_EQ(air.GetParent(), &fleet);
    EXPECT_FALSE(other.CanAttachChild(air, true));

    other.MergeFrom(fleet);
    EXPECT_EQ(air.GetParent(), &other);
    EXPECT_EQ(air.AsAir()->GetCarrierShip(), carrier);
    State().WriteSavedGame(false);
    EXPECT_TRUE(air.IsWritten());

    for (CUnit* unit : {&air, &fleet, &other, &headquarters})
        State().DestroyUnit(*unit, true, true);
}

// A unit's figures follow its sub-units when one moves between units, as a
// game taken up from a save figures them.
TEST_P(UnitRulesWorldTest, AUnitsFiguresFollowASubUnitThatMoves)
{
    CProvince* land = LandInPlay().front();
    CCountry& owner = OwnerOf(*land);
    CUnit& receiver = MakeUnit(LEVEL_DIVISION, owner, land, {"infantry_brigade", "infantry_brigade"});
    CUnit& giver = MakeUnit(LEVEL_DIVISION, owner, land, {"infantry_brigade", "infantry_brigade"});
    const std::int32_t two = receiver.GetStatistics().GetStatistic(STAT_SOFT_ATTACK).GetRaw();
    ASSERT_GT(two, 0);
    receiver.AddSubUnit(giver.RemoveSubUnit(*giver.GetSubUnits().front()));
    EXPECT_EQ(receiver.GetStatistics().GetStatistic(STAT_SOFT_ATTACK).GetRaw() * 2, two * 3);
    EXPECT_EQ(giver.GetStatistics().GetStatistic(STAT_SOFT_ATTACK).GetRaw() * 2, two);
    for (CUnit* unit : {&receiver, &giver})
        State().DestroyUnit(*unit, true, true);
}

TEST_P(UnitRulesWorldTest, WeightsCountInWholePointsAndExcessIsDropped)
{
    CProvince* port = nullptr;
    CProvince* sea = nullptr;
    ASSERT_TRUE(FindPort(port, sea));
    CCountry& owner = OwnerOf(*port);
    CUnit& fleet = MakeUnit(LEVEL_NAVY, owner, sea, {"transport_ship"});
    const int capability = fleet.GetTransportCapability();
    CUnit& army = MakeUnit(LEVEL_DIVISION, owner, sea, {"infantry_brigade"});
    const int weight = army.GetTransportWeight();
    ASSERT_GT(weight, 0);
    // Enough brigades to fill the transport exactly can board; one more cannot.
    const int fits = capability / weight;
    std::vector<std::string> brigades(static_cast<std::size_t>(fits), "infantry_brigade");
    CUnit& full = MakeUnit(LEVEL_DIVISION, owner, sea, brigades);
    EXPECT_TRUE(fleet.AsNavy()->CanLoadArmy(*full.AsArmy()));
    fleet.AsNavy()->LoadArmy(*army.AsArmy());
    EXPECT_FALSE(fleet.AsNavy()->CanLoadArmy(*full.AsArmy()));

    // Overloaded at sea, the first army aboard sheds its brigades until the
    // load fits; emptied, it waits in the queue and goes with the next drain.
    fleet.AsNavy()->LoadArmy(*full.AsArmy());
    fleet.AsNavy()->UnloadExcess();
    EXPECT_EQ(army.GetSubUnitCount(), 0);
    EXPECT_EQ(full.GetSubUnitCount(), fits);
    const CID armyId = army.GetId();
    State().HourlyTick(State().GetChecksums());
    EXPECT_FALSE(Exists(armyId));
    ASSERT_EQ(fleet.AsNavy()->GetCarriedUnits().size(), 1u);

    // A fleet moving, retreating or of another owner takes nobody aboard.
    CUnit& small = MakeUnit(LEVEL_DIVISION, SomeoneElse(owner), sea, {"infantry_brigade"});
    EXPECT_FALSE(fleet.AsNavy()->CanLoadArmy(*small.AsArmy()));
    fleet.SetRetreating(true);
    EXPECT_FALSE(fleet.AsNavy()->CanLoadArmy(*full.AsArmy()));
    fleet.SetRetreating(false);
    State().DestroyUnit(small, true, true);
    State().DestroyUnit(fleet, true, true);
}

TEST_P(UnitRulesWorldTest, AFleetLosingItsPortRebasesOrIsQueued)
{
    CProvince* port = nullptr;
    CProvince* sea = nullptr;
    ASSERT_TRUE(FindPort(port, sea));
    CCountry& owner = OwnerOf(*port);
    CCountry& enemy = SomeoneElse(owner);
    SetNavalBase(*port, 2);
    owner.RefreshRelations();
    CUnit& fleet = MakeUnit(LEVEL_NAVY, owner, sea, {"destroyer"});
    fleet.SetBase(&port->GetNavalBase());
    fleet.ValidateBase();
    EXPECT_EQ(fleet.GetBase(), &port->GetNavalBase());

    // Taken by an enemy: another own port if there is one, else nothing and,
    // without a naval-base port, the queue.
    MakeWar(owner, enemy);
    port->ChangeController(enemy.GetTag());
    owner.RefreshRelations();
    fleet.ValidateBase();
    EXPECT_NE(fleet.GetBase(), &port->GetNavalBase());
    if (fleet.GetBase() == nullptr && owner.GetNumOfPorts() == 0)
    {
        const CID id = fleet.GetId();
        State().HourlyTick(State().GetChecksums());
        EXPECT_FALSE(Exists(id));
    }
    else if (fleet.GetBase() != nullptr)
        EXPECT_NE(fleet.GetBase()->GetProvince()->GetController(), enemy.GetTag());
    port->ChangeController(owner.GetTag());
}

// A captured air base sends the enemy's wings to their nearest other base;
// the wings standing in the province are ordered to fly there. With no base
// left a wing that is neither under way nor fighting leaves the game at the
// end of the hour, and one under way stays.
TEST_P(UnitRulesWorldTest, ACapturedAirBaseSendsItsWingsAway)
{
    CCountry* owner = nullptr;
    std::vector<CProvince*> held;
    for (CCountry* country : Countries())
    {
        held.clear();
        for (CProvince* province : country->GetControlledProvinces())
            if (IsLandInPlay(*province))
                held.push_back(province);
        if (held.size() >= 3)
        {
            owner = country;
            break;
        }
    }
    ASSERT_NE(owner, nullptr);
    CCountry& enemy = SomeoneElse(*owner);
    MakeWar(*owner, enemy);
    const CBuilding& airBase = CBuildingDataBase::GetInstance().GetAirBase();
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr)
            province->SetBuildingLevel(airBase, CFixedPoint(), false);
    CProvince& lost = *held[0];
    CProvince& kept = *held[1];
    CProvince& away = *held[2];
    lost.SetBuildingLevel(airBase, CFixedPoint(2), false);
    kept.SetBuildingLevel(airBase, CFixedPoint(2), false);
    owner->RefreshRelations();
    CUnit& here = MakeUnit(LEVEL_AIR, *owner, &lost, {"interceptor"});
    CUnit& elsewhere = MakeUnit(LEVEL_AIR, *owner, &away, {"interceptor"});
    for (CUnit* wing : {&here, &elsewhere})
        wing->SetBase(&lost.GetAirBase());
    const int elsewhereOrder = elsewhere.GetOrder().GetType();

    lost.ChangeController(enemy.GetTag(), State().GetDate(), true, false, true);
    EXPECT_EQ(here.GetBase(), &kept.GetAirBase());
    EXPECT_EQ(elsewhere.GetBase(), &kept.GetAirBase());
    EXPECT_EQ(here.GetOrder().GetType(), TOKEN_rebase_air);
    EXPECT_EQ(here.GetOrder().GetTargetProvince(), &kept);
    EXPECT_EQ(elsewhere.GetOrder().GetType(), elsewhereOrder);

    // No base left.
    lost.ChangeController(owner->GetTag());
    kept.SetBuildingLevel(airBase, CFixedPoint(), false);
    owner->RefreshRelations();
    CUnit& idle = MakeUnit(LEVEL_AIR, *owner, &lost, {"interceptor"});
    CUnit& underWay = MakeUnit(LEVEL_AIR, *owner, &lost, {"interceptor"});
    underWay.SetPath({kept.GetProvinceID()}, true);
    for (CUnit* wing : {&idle, &underWay})
        wing->SetBase(&lost.GetAirBase());
    lost.ChangeController(enemy.GetTag(), State().GetDate(), true, false, true);
    EXPECT_EQ(idle.GetBase(), nullptr);
    EXPECT_EQ(underWay.GetBase(), nullptr);
    EXPECT_TRUE(lost.GetAirBase().GetUnits().IsEmpty());
    const CID idleId = idle.GetId();
    const CID underWayId = underWay.GetId();
    State().HourlyTick(State().GetChecksums());
    EXPECT_FALSE(Exists(idleId));
    EXPECT_TRUE(Exists(underWayId));
    lost.ChangeController(owner->GetTag());
}

// A province changing owner and controller marks the units standing in it
// whose owner may no longer enter it; the new owner's units stay unmarked.
TEST_P(UnitRulesWorldTest, AChangeOfHandsMarksUnitsWithoutAccess)
{
    // A province of one country and one of another it may not enter.
    CProvince* from = nullptr;
    CProvince* to = nullptr;
    for (CProvince* a : LandInPlay())
        for (CProvince* b : LandInPlay())
            if (from == nullptr && a->GetController().GetCountry() != nullptr &&
                b->GetController().GetCountry() != nullptr && a->GetController() != b->GetController() &&
                !a->GetController().GetCountry()->CanEnterProvince(*b, false))
            {
                from = a;
                to = b;
            }
    ASSERT_NE(from, nullptr);
    const CCountryTag owner = from->GetOwner();
    CCountry& guest = *from->GetController().GetCountry();
    CCountry& host = *to->GetController().GetCountry();
    CUnit& army = MakeUnit(LEVEL_DIVISION, guest, from, {"infantry_brigade"});
    CUnit& hostArmy = MakeUnit(LEVEL_DIVISION, host, from, {"infantry_brigade"});
    ASSERT_FALSE(army.IsOutsideAccess());
    from->ChangeOwnerAndController(host.GetTag(), State().GetDate(), true, false, true);
    EXPECT_TRUE(army.IsOutsideAccess());
    EXPECT_FALSE(hostArmy.IsOutsideAccess());
    from->ChangeOwnerAndController(guest.GetTag(), State().GetDate(), false, false, true);
    from->ChangeOwner(owner);
    State().DestroyUnit(army, true, true);
    State().DestroyUnit(hostArmy, true, true);
}

TEST_P(UnitRulesWorldTest, MovesIntoEnemyGroundNeedStrengthAndSupplies)
{
    CProvince* from = nullptr;
    CProvince* to = nullptr;
    ASSERT_TRUE(FindBorder(from, to));
    CCountry& owner = *from->GetController().GetCountry();
    CCountry& enemy = *to->GetController().GetCountry();
    CUnit& army = MakeUnit(LEVEL_DIVISION, owner, from, {"infantry_brigade", "infantry_brigade"});
    MakeWar(owner, enemy);
    ASSERT_TRUE(army.CanEnter(*to));
    EXPECT_TRUE(army.CanMoveTo(*to));

    // 40% of its highest strength under a required ratio near 0.500: its
    // country is short of officers.
    const CFixedPoint officerRatio = owner.GetOfficerRatio();
    owner.SetOfficerRatio(CFixedPoint::FromRaw(50));
    for (const std::unique_ptr<CSubUnit>& subUnit : army.GetSubUnits())
        subUnit->SetStrength(CFixedPoint::FromRaw(subUnit->GetHighest().GetRaw() * 4 / 10));
    ASSERT_GT(army.GetRequiredOrganisationRatio(), CFixedPoint::FromRaw(400));
    EXPECT_FALSE(army.CanMoveTo(*to));
    EXPECT_TRUE(army.CanMoveTo(*from));
    owner.SetOfficerRatio(officerRatio);
    for (const std::unique_ptr<CSubUnit>& subUnit : army.GetSubUnits())
        subUnit->SetStrength(subUnit->GetHighest());

    // Out of supplies it stays out; a thousandth is enough.
    if (army.GetSupplyConsumption() > CFixedPoint())
    {
        army.SetSupplies(CFixedPoint());
        EXPECT_FALSE(army.CanMoveTo(*to));
        army.SetSupplies(CFixedPoint::FromRaw(1));
        EXPECT_TRUE(army.CanMoveTo(*to));
    }
    State().DestroyUnit(army, true, true);
}

TEST_P(UnitRulesWorldTest, AirUnitsStayUnderThickCloud)
{
    CProvince* land = LandInPlay().front();
    CCountry& owner = *land->GetController().GetCountry();
    CUnit& air = MakeUnit(LEVEL_AIR, owner, land, {"interceptor"});
    const struct
    {
        int cloud;
        bool allowed;
    } cases[] = {{799, true}, {800, false}, {1000, false}};
    for (const auto& c : cases)
    {
        land->GetWeather().SetCloudCoverage(CFixedPoint::FromRaw(c.cloud));
        EXPECT_EQ(air.CanMoveTo(*land), c.allowed) << c.cloud;
    }
    land->GetWeather().SetCloudCoverage(CFixedPoint());
    State().DestroyUnit(air, true, true);
}

TEST_P(UnitRulesWorldTest, EngagementFollowsTheOrder)
{
    CProvince* port = nullptr;
    CProvince* sea = nullptr;
    ASSERT_TRUE(FindPort(port, sea));
    CCountry& owner = OwnerOf(*port);
    CUnit& fleet = MakeUnit(LEVEL_NAVY, owner, sea, {"destroyer"});
    CUnit& enemy = MakeUnit(LEVEL_NAVY, SomeoneElse(owner), sea, {"destroyer"});
    ASSERT_EQ(fleet.GetCombatValue(), enemy.GetCombatValue());
    const struct
    {
        int type;
        int setting;
        bool engages;
    } cases[] = {{TOKEN_patrol, 0, true},         {TOKEN_patrol, 2, false}, {TOKEN_patrol, 1, false},
                 {TOKEN_convoy_raid, 0, false}, {TOKEN_transport, 0, false}, {TOKEN_none, 0, true}};
    for (const auto& c : cases)
    {
        fleet.SetOrder(std::make_unique<CTestOrder>(&fleet, c.type, c.setting));
        EXPECT_EQ(fleet.WillEngage(enemy), c.engages) << c.type << " " << c.setting;
    }
    // Weaker, the enemy is engaged under setting 1.
    enemy.GetSubUnits().front()->SetOrganisation(CFixedPoint(1));
    fleet.SetOrder(std::make_unique<CTestOrder>(&fleet, TOKEN_patrol, 1));
    EXPECT_TRUE(fleet.WillEngage(enemy));
    State().DestroyUnit(fleet, true, true);
    State().DestroyUnit(enemy, true, true);
}

TEST_P(UnitRulesWorldTest, ListSums)
{
    CUnitList empty;
    EXPECT_EQ(empty.GetTotalAmountOfArmies(), 0);
    EXPECT_EQ(empty.GetTotalStrength(), CFixedPoint());
    EXPECT_EQ(empty.GetAverageOrganisation(), CFixedPoint());
    EXPECT_EQ(empty.GetAverageMaxSpeed(), CFixedPoint());
    EXPECT_EQ(empty.GetNavalStackPenalty(), CFixedPoint());

    CProvince* port = nullptr;
    CProvince* sea = nullptr;
    ASSERT_TRUE(FindPort(port, sea));
    CCountry& owner = OwnerOf(*port);
    CUnitList list;
    CUnit& army = MakeUnit(LEVEL_DIVISION, owner, port, {"infantry_brigade"});
    CUnit& hq = MakeUnit(LEVEL_CORPS, owner, port, {});
    list.AddTail(&army);
    list.AddTail(&hq);
    EXPECT_EQ(list.GetTotalAmountOfArmies(), 2);
    EXPECT_EQ(list.GetTotalAmountOfDivisions(), 0);
    EXPECT_EQ(list.GetTotalNumOfRegiments(), 1);
    // A unit without sub-units is at least 1.000 wide.
    EXPECT_GE(list.GetTotalCombatWidth(), CFixedPoint(1) + army.GetSubUnits().front()->GetType().GetStatistic(STAT_COMBAT_WIDTH) -
                                              CFixedPoint::FromRaw(1));

    // Stacked ships: no penalty up to the hull limit, the cap for a huge stack.
    CUnitList ships;
    CUnit& one = MakeUnit(LEVEL_NAVY, owner, sea, {"destroyer"});
    ships.AddTail(&one);
    const CFixedPoint cap = CDefines::GetInstance().Get(EMilitaryDefine::NAVAL_STACK_POS_PENALTY_MAX);
    EXPECT_GE(cap, CFixedPoint());
    if (one.GetSubUnits().front()->GetType().GetStatistic(STAT_HULL) <=
        CDefines::GetInstance().Get(EMilitaryDefine::NAVAL_STACK_POS_HULL_LIMIT))
        EXPECT_EQ(ships.GetNavalStackPenalty(), CFixedPoint());
    CUnit& huge = MakeUnit(LEVEL_NAVY, owner, sea, std::vector<std::string>(200, "battleship"));
    ships.AddTail(&huge);
    EXPECT_EQ(ships.GetNavalStackPenalty(), cap);
    for (CUnit* unit : {&army, &hq, &one, &huge})
        State().DestroyUnit(*unit, true, true);
}

TEST_P(UnitRulesWorldTest, TargetNamesAreJoinedOrTheWeightiestNamed)
{
    std::vector<CProvince*> land = LandInPlay();
    ASSERT_GE(land.size(), 4u);
    std::vector<const CProvince*> targets;
    const auto name = [&](std::size_t i) { return land[i]->GetName(); };
    EXPECT_EQ(CUnit::FormatTargetProvinces(targets), "");
    targets = {land[0], land[1]};
    EXPECT_EQ(CUnit::FormatTargetProvinces(targets), name(0) + " & " + name(1));
    targets.push_back(land[2]);
    EXPECT_EQ(CUnit::FormatTargetProvinces(targets), name(0) + ", " + name(1) + " & " + name(2));
    EXPECT_EQ(CUnit::FormatPlanProvinces(targets), name(0) + ", " + name(1) + ", " + name(2));
    // Four or more: the one of most victory points, the first of equals.
    ASSERT_TRUE(CTextDatabase::Load(STextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
    const auto more = [](const std::string& province) {
        CLocalisedText text("OBJ_AND_MORE");
        text.SetParameter("NAME", province);
        return text.Format(GetCurrentTextFormat());
    };
    ASSERT_NE(more(name(2)), more(name(1)));
    targets.push_back(land[3]);
    for (CProvince* province : land)
        province->SetVictoryPoints(0);
    land[2]->SetVictoryPoints(5);
    EXPECT_EQ(CUnit::FormatTargetProvinces(targets), more(name(2)));
    land[1]->SetVictoryPoints(5);
    EXPECT_EQ(CUnit::FormatTargetProvinces(targets), more(name(1)));
    CTextDatabase::SetInstance(nullptr);
}

TEST_P(UnitRulesWorldTest, FallingBackAndLeavingAFight)
{
    CProvince* from = nullptr;
    CProvince* to = nullptr;
    ASSERT_TRUE(FindBorder(from, to));
    CCountry& owner = *from->GetController().GetCountry();
    CCountry& enemy = *to->GetController().GetCountry();
    CUnit& army = MakeUnit(LEVEL_DIVISION, owner, from, {"infantry_brigade"});
    MakeWar(owner, enemy);
    // An idle army threatens the ground of those its owner is at war with.
    EXPECT_TRUE(to->IsThreatenedBy(army));
    EXPECT_FALSE(from->IsThreatenedBy(army));
    CUnit& hostile = MakeUnit(LEVEL_DIVISION, enemy, to, {"infantry_brigade"});
    EXPECT_TRUE(from->IsThreatenedBy(hostile));

    // Hostile armies of strength 1 or more bar the way; a disorganised army
    // may not go into enemy ground.
    EXPECT_FALSE(army.CanDisengageTo(*to));
    hostile.SetLocation(from);
    army.GetSubUnits().front()->SetOrganisation(CFixedPoint::FromRaw(999));
    EXPECT_FALSE(army.CanDisengageTo(*to));
    army.GetSubUnits().front()->SetOrganisation(CFixedPoint(1));
    EXPECT_TRUE(army.CanDisengageTo(*to));

    // The rebels' units fall back nowhere without a resilient faction.
    CUnit& rebel = MakeUnit(LEVEL_DIVISION, *CCountryDataBase::GetInstance().GetTag("REB").GetCountry(), from,
                            {"infantry_brigade"});
    EXPECT_EQ(rebel.ChooseRebelMoveTarget(), nullptr);
    // An army chooses some neighbour it may enter, never enemy-surrounded ground.
    if (CProvince* choice = army.ChooseRebelMoveTarget())
    {
        EXPECT_TRUE(army.CanEnter(*choice));
        EXPECT_TRUE(from->GetTemplate()->IsAdjacentTo(choice->GetProvinceID()));
    }
    for (CUnit* unit : {&army, &hostile, &rebel})
        State().DestroyUnit(*unit, true, true);
}

INSTANTIATE_TEST_SUITE_P(Tiny, UnitRulesWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
// The large world's new game is checked by the owner areas' test, which
// takes it up without an error line.
INSTANTIATE_TEST_SUITE_P(Sizes, UnitRulesEveryWorldTest, ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT),
                         WorldSizeTestName);
