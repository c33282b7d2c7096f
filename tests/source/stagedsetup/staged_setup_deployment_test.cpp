// The staged setup's deployment stage: everything priced in IC days, the
// budget fixed as the stage begins, production the country can no longer
// build credited, the reset that rebuilds the army from its unit file, the
// end of the mode, and the purchases the stage allows.

#include "source/stagedsetup/staged_setup_fixture.h"

#include "commands/unit_construction_commands.h"
#include "country/country.h"
#include "map/building.h"
#include "map/province_building.h"
#include "rules/defines.h"
#include "stagedsetup/staged_setup_commands.h"
#include "units/brigade_construction_definition.h"
#include "units/construction.h"
#include "units/deployment.h"
#include "units/military_construction.h"
#include "units/theatre.h"
#include "persistence/id_registry.h"
#include "units/subunit.h"
#include "ai/ai_strategy.h"

#include <functional>

namespace
{
using namespace staged_setup_test;

// 2 IC for 10 days: 20 points a brigade; the tank only ENG may build.
constexpr const char* UNIT_TYPES =
    "infantry_brigade = { type = land max_strength = 3 default_organisation = 40 build_cost_ic = 2 build_time = 10 "
    "build_cost_manpower = 3 }\n"
    "hq_brigade = { type = land max_strength = 1 default_organisation = 20 build_cost_ic = 3 build_time = 4 }\n"
    "tank_brigade = { type = land max_strength = 3 default_organisation = 40 build_cost_ic = 2 build_time = 10 "
    "build_cost_manpower = 1 usable_by = { ENG } }\n"
    "destroyer = { type = naval max_strength = 100 default_organisation = 30 }\n"
    "interceptor = { type = air max_strength = 100 default_organisation = 30 }\n";

// Sets up a small world for the deployment stage and drives it through real commands. GER holds
// provinces 1 and 2, ENG 3 and SOV 4, with one building type and the unit types above. A test
// writes its template, sets what the country owns, starts the mode and confirms two stages. What
// stands at that moment becomes the baseline, so a change made before BeginDeploymentStage goes
// into the budget or the saved levels, while one made after it is spending. Amounts compared
// through GetRaw are in thousandths.
class StagedSetupDeploymentTest : public StagedSetupTest
{
protected:
    void SetUp() override
    {
        StagedSetupTest::SetUp();
        // One level of industry comes to 2 IC × 30 days = 60 points, the figure behind the
        // building costs in the tests below.
        CBuildingDataBase::GetInstance().Load(
            script_test::MakeTextReader("industry = { max_level = 10 cost = 2 time = 30 }\n"));
        for (int id = 1; id <= 5; ++id)
            Province(id).Reset();
        Hold(1, "GER");
        Hold(2, "GER");
        Hold(3, "ENG");
        Hold(4, "SOV");
        SetTexts({{"CGM_TOOLTIP_COST", "Cost: $COST$"}});
    }
    void TearDown() override
    {
        // The defines live in a singleton that outlasts the test, so each value a test here may
        // have written goes back to 0. A convoy size left at 5 would divide the ship prices of the
        // next test.
        for (EEconomyDefine define : {EEconomyDefine::CONVOY_BUILD_COST, EEconomyDefine::CONVOY_BUILD_TIME,
                                      EEconomyDefine::ESCORT_BUILD_COST, EEconomyDefine::ESCORT_BUILD_TIME,
                                      EEconomyDefine::CONVOY_CONSTRUCTION_SIZE})
            SetDefine(define, 0);
        // Undoes SetUp backwards: the mode ends while the building types it prices still exist,
        // then the types go, and the base fixture is taken down last.
        Manager().Reset();
        CBuildingDataBase::SetInstance(nullptr);
        StagedSetupTest::TearDown();
    }
    void LoadDefinitions() override
    {
        // Load gets no reader, so the types reach it through this file on disk, which must be
        // written first. The old database is dropped before loading, which keeps types of an
        // earlier test from mixing with these.
        WriteReal(m_Base / "units" / "types.txt", UNIT_TYPES);
        CSubUnitDataBase::SetInstance(nullptr);
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
    }
    static void SetDefine(EEconomyDefine define, int raw)
    {
        // The group is a plain array indexed by the enumerator. Values are raw thousandths, so
        // 2000 means 2 IC and 30000 means 30 days.
        CDefines::GetInstance().GetGroup(CDefines::GROUP_ECONOMY)[static_cast<std::size_t>(define)] = raw;
    }
    static const CSubUnitDefinition& Type(const char* name)
    {
        // The result of the lookup is dereferenced unchecked, so the name has to be one of those
        // in UNIT_TYPES.
        return *CSubUnitDataBase::GetInstance().FindByName(name);
    }
    static const CBuilding& Industry() { return *CBuildingDataBase::GetInstance().FindByName("industry"); }
    // Usable while the mode runs and for a country that takes part, GER or ENG here. SOV has no
    // entry, and the pointer is dereferenced without a check.
    static CCgmDeploymentEntry& Entry(const char* tag = "GER") { return *Manager().GetDeploymentEntry(Tag(tag)); }
    void WriteTemplate(const std::string& deployment)
    {
        // The text goes into template_default, so GER and ENG both get these points. The tests
        // call this before StartMode. A failed assertion in here leaves this helper but does not
        // stop the calling test.
        WriteData("cgm/t.txt", "template_default = { deployment = { " + deployment + " } }\n");
        ASSERT_TRUE(Manager().LoadTemplates("cgm/t.txt"));
    }
    // Both human-led countries confirm twice: the deployment stage begins.
    static void BeginDeploymentStage()
    {
        // The number in the command is the stage to move to. Each step needs the confirmation of
        // both players before the next is sent, so the countries alternate inside the loop: 1 ends
        // diplomacy and 2 ends technology.
        for (int stage : {1, 2})
        {
            CCgmSetStageCommand german(Tag("GER"), stage);
            CCgmSetStageCommand english(Tag("ENG"), stage);
            ASSERT_TRUE(Run(german, HOST_PLAYER));
            ASSERT_TRUE(Run(english, ENGLISH_PLAYER));
        }
        ASSERT_EQ(Manager().GetStage(), CStagedSetupManager::STAGE_DEPLOYMENT);
    }
    // A unit of the country's own list.
    CUnit& Own(int level, int location, const std::vector<const char*>& types, const char* owner = "GER")
    {
        // Make leaves the unit with the fixture's m_Units. Release takes it out of there and
        // AddUnit hands it to the country, so it has one owner and the returned reference is to
        // the unit in the country's list.
        CUnit& made = Make(level, location, types, owner);
        // At full strength, as units stand in a game.
        for (const std::unique_ptr<CSubUnit>& brigade : made.GetSubUnits())
            brigade->SetStrength(brigade->GetType().GetStatistic(STAT_MAX_STRENGTH));
        return Country(owner).AddUnit(m_Units.Release(made));
    }
    // Queues a GER order that is already partly built. The share done is progressDays over
    // durationDays, so 5 of 10 days makes a credit of half an item. The manpower of 3 is held for
    // each item, which gives 6 back for an order of two.
    static CMilitaryConstruction& Queue(const char* type, int size, int progressDays, int durationDays)
    {
        auto made = std::make_unique<CMilitaryConstruction>();
        made->SetCountry(Tag("GER"));
        made->SetSize(size);
        made->AddBrigade(CBrigadeConstructionDefinition(Tag("GER"), CID(), Type(type)));
        made->SetManpower(CFixedPoint(3));
        // The order has been moved into the country by now, so duration and progress are set
        // through the returned reference. The cast relies on AddConstruction returning the very
        // object it was given.
        auto& construction = static_cast<CMilitaryConstruction&>(Country("GER").AddConstruction(std::move(made)));
        construction.SetDuration(CFixedPoint(durationDays));
        construction.SetProgress(CFixedPoint(progressDays));
        return construction;
    }
    // Gives the level in thousandths, so a level of 3 reads as 3000; divide by 1000 before using
    // it as a level number.
    static int Level(int province) { return Province1(province).GetBuilding(Industry().GetIndex())->GetSize().GetRaw(); }
    static CProvince& Province1(int id) { return *CCurrentGameState::Get().GetProvinces()[static_cast<std::size_t>(id)]; }
};

// Checks each price against IC × days in thousandths: 2 × 10 gives 20000 for infantry, the same
// times 1.5 gives 30000 for the tank, and the two together 50000. The headquarters is the
// hq_brigade at 3 × 4 = 12.
TEST_F(StagedSetupDeploymentTest, ThingsArePricedInICDays)
{
    WriteData("cgm/settings.txt", "unit_cost_mult = { tank_brigade = 1.500 }\n");
    // A transport is 2 IC × 30 days = 60 points and an escort 3 IC × 10 days = 30.
    SetDefine(EEconomyDefine::CONVOY_BUILD_COST, 2000);
    SetDefine(EEconomyDefine::CONVOY_BUILD_TIME, 30000);
    SetDefine(EEconomyDefine::ESCORT_BUILD_COST, 3000);
    SetDefine(EEconomyDefine::ESCORT_BUILD_TIME, 10000);
    WriteTemplate("extra_points = 5");
    // Set before the mode starts, so that 4 escorts become the saved number that later changes are
    // measured from.
    Country("GER").SetEscorts(4);
    StartMode("cgm/settings.txt");
    BeginDeploymentStage();
    CCgmDeploymentEntry& entry = Entry();

    // The costs are kept as callables and run in the loop below, while the convoy size is still 0.
    // That size leaves the ship prices undivided.
    const struct
    {
        const char* m_What;
        std::function<CFixedPoint()> m_Cost;
        int m_Raw;
    } cases[] = {
        {"a brigade: 2 IC × 10 days", [&] { return Manager().GetUnitCost(entry, Type("infantry_brigade"), 0, false); },
         20000},
        {"the multiplier of the type", [&] { return Manager().GetUnitCost(entry, Type("tank_brigade"), 0, false); },
         30000},
        {"a division of two", [&] {
             return Manager().GetBrigadeListCost(entry, {&Type("infantry_brigade"), &Type("tank_brigade")}, false);
         }, 50000},
        {"a headquarters", [&] { return Manager().GetHeadquartersUnitCost(entry); }, 12000},
        {"a level: 2 IC × 30 days", [&] { return Manager().GetBuildingLevelCost(entry, Industry()); }, 60000},
        {"a transport with no convoy size", [&] { return Manager().GetTransportCost(entry); }, 60000},
        {"an escort with no convoy size", [&] { return Manager().GetEscortCost(entry); }, 30000},
    };
    for (const auto& item : cases)
        EXPECT_EQ(item.m_Cost().GetRaw(), item.m_Raw) << item.m_What;

    // An order now yields five ships, so one of them costs 60 / 5 = 12.
    SetDefine(EEconomyDefine::CONVOY_CONSTRUCTION_SIZE, 5000);
    EXPECT_EQ(Manager().GetTransportCost(entry).GetRaw(), 12000) << "one ship of an order of five";

    // Two escorts given up refund two; two industry levels cost twice one,
    // a level torn down where it was recorded refunds one.
    SetDefine(EEconomyDefine::CONVOY_CONSTRUCTION_SIZE, 0);
    // Two fewer than the 4 saved: -2 × 30 = -60. The size is back at 0, so an escort is at its
    // full price again, and the unchanged transports add nothing.
    Country("GER").SetEscorts(2);
    EXPECT_EQ(Manager().GetConvoyChangesCost(entry).GetRaw(), -60000);
    // No level stood here when the stage began, so both count as bought: 2 × 60 = 120.
    Province1(1).SetBuildingLevel(Industry(), CFixedPoint(2), true);
    EXPECT_EQ(Manager().GetBuildingChangesCost(entry).GetRaw(), 120000);
    // Clears province 1 and raises province 2 before saving, so that the new record holds exactly
    // one level. Taking that level away afterwards is then a change of -1, worth -60.
    Province1(1).SetBuildingLevel(Industry(), CFixedPoint(), true);
    Province1(2).SetBuildingLevel(Industry(), CFixedPoint(1), true);
    Manager().SaveBuildingLevels(entry);
    Province1(2).SetBuildingLevel(Industry(), CFixedPoint(), true);
    EXPECT_EQ(Manager().GetBuildingChangesCost(entry).GetRaw(), -60000);
    // The record keeps 1 although the level itself is now 0. Province 3 belongs to ENG, so GER's
    // entry has no record of it and the present level answers.
    EXPECT_EQ(Manager().GetSavedBuildingLevel(Industry(), Province1(2), entry), 1);
    EXPECT_EQ(Manager().GetSavedBuildingLevel(Industry(), Province1(3), entry), 0) << "not recorded: the level now";
}

// The price is 3 IC × 4 days = 12 points. With 11 left the order is refused, with exactly 12 it is
// allowed, so the comparison includes equality.
TEST_F(StagedSetupDeploymentTest, TheHeadquartersCostTurnsRedOnePointShort)
{
    WriteTemplate("extra_points = 5");
    StartMode();
    // In the diplomacy stage the order does not depend on deployment points at all; the price
    // starts to matter once the stage begins.
    EXPECT_TRUE(Manager().AllowsOrder(CStagedSetupManager::ORDER_HIGHER_COMMAND)) << "free before the stage";
    BeginDeploymentStage();
    ASSERT_EQ(Manager().GetHeadquartersCost(), 12);
    // Writes the points left directly instead of buying units to reach them. No stage update runs
    // in between, so the value stands for the checks that follow.
    Manager().SetRemainingPoints(CStagedSetupManager::STAGE_DEPLOYMENT, 11);
    // The cost is put into the text given in SetUp, wrapped in a colour code: R for red when the
    // points fall short, G for green when they suffice, and the closing code after the number.
    EXPECT_EQ(Manager().GetHeadquartersCostTooltip(), "Cost: \xA7R12\xA7!");
    EXPECT_FALSE(Manager().CanAffordHeadquarters());
    EXPECT_FALSE(Manager().AllowsOrder(CStagedSetupManager::ORDER_HIGHER_COMMAND));
    Manager().SetRemainingPoints(CStagedSetupManager::STAGE_DEPLOYMENT, 12);
    EXPECT_EQ(Manager().GetHeadquartersCostTooltip(), "Cost: \xA7G12\xA7!");
    EXPECT_TRUE(Manager().CanAffordHeadquarters());
}

// The budget is fixed once on every machine as the stage begins: units
// bought later count only against it.
TEST_F(StagedSetupDeploymentTest, TheStageCreditsProductionItCanNoLongerBuildAndFixesTheBudget)
{
    WriteTemplate("extra_points = 5");
    // Stands before the stage begins, so its 2 × 20 = 40 points go into the budget.
    Own(LEVEL_DIVISION, 1, {"infantry_brigade", "infantry_brigade"});
    // Two half-built orders with different fates: GER may build infantry, while usable_by limits
    // the tank to ENG. The second order has a size of two, which tells the credit for work apart
    // from the refund of manpower.
    Queue("infantry_brigade", 1, 5, 10);
    Queue("tank_brigade", 2, 5, 10);
    Country("GER").SetManpower(CFixedPoint(10));
    StartMode();
    BeginDeploymentStage();

    // The count is asserted first, since front() on an empty list would be undefined.
    ASSERT_EQ(Country("GER").GetConstructions().size(), 1u) << "the buildable construction stays";
    EXPECT_EQ(Country("GER").GetConstructions().front()->GetMilitary()->GetBrigades().front()->GetType().GetKey(),
              "infantry_brigade");
    // Just the item being worked on carries progress: 20 × 5 / 10 = 10. The second tank of the
    // order adds no points, though its manpower is returned, which makes 10 + 2 × 3 = 16.
    EXPECT_EQ(Entry().m_ConstructionCredit, 10) << "half of a 20-point tank";
    EXPECT_EQ(Country("GER").GetManpower(), CFixedPoint(16)) << "two items of 3 come back";
    // Credit for the lost tank, extra points from the template, and the worth of the division
    // already standing.
    EXPECT_EQ(Entry().m_TotalPoints, 10 + 5 + 40);
    EXPECT_EQ(Entry("ENG").m_TotalPoints, 5) << "a budget of 0 units is computed too";
    for (int id : {1, 2})
        EXPECT_EQ(Entry().m_SavedBuildingLevels.count(id), 1u) << "every controlled province recorded";
    EXPECT_EQ(Entry().m_SavedBuildingLevels.count(3), 0u);

    // The points left are worked out again when the refresh flag is set and UpdateStageWork runs,
    // so both calls are needed before reading them.
    Manager().SetRefreshNeeded(true);
    Manager().UpdateStageWork();
    EXPECT_EQ(Manager().GetRemainingPoints(CStagedSetupManager::STAGE_DEPLOYMENT), 55 - 40);
    // A second division bought counts as spent, never in the budget; 60 of
    // 55 spent leaves none, not less.
    Own(LEVEL_DIVISION, 2, {"infantry_brigade"});
    // This brigade adds 20, so 60 points of units now stand against the 55 fixed earlier.
    Manager().SetRefreshNeeded(true);
    Manager().UpdateStageWork();
    EXPECT_EQ(Entry().m_TotalPoints, 55);
    EXPECT_EQ(Manager().GetRemainingPoints(CStagedSetupManager::STAGE_DEPLOYMENT), 0);
}

// A country whose technology gives no escorts loses its escort orders,
// their work credited; transports are always buildable.
TEST_F(StagedSetupDeploymentTest, EscortOrdersLeaveWithoutTheTechnologyForThem)
{
    SetDefine(EEconomyDefine::ESCORT_BUILD_COST, 3000);
    SetDefine(EEconomyDefine::ESCORT_BUILD_TIME, 10000);
    // Queues one escort and one transport order, both half done, so the outcome differs by kind of
    // ship alone.
    for (const bool escort : {true, false})
    {
        auto order = std::make_unique<CConvoyConstruction>(escort);
        order->SetCountry(Tag("GER"));
        order->SetSize(1);
        CConstruction& queued = Country("GER").AddConstruction(std::move(order));
        queued.SetDuration(CFixedPoint(10));
        queued.SetProgress(CFixedPoint(5));
    }
    StartMode();
    BeginDeploymentStage();

    // The transport order remains with its work in it. Half of 3 IC × 10 days is 15, and nothing
    // is credited for the transport.
    ASSERT_EQ(Country("GER").GetConstructions().size(), 1u);
    EXPECT_FALSE(static_cast<const CConvoyConstruction&>(*Country("GER").GetConstructions().front()).IsEscort());
    EXPECT_EQ(Entry().m_ConstructionCredit, 15) << "half of a 30-point escort";
}

TEST_F(StagedSetupDeploymentTest, PurchasesAreValidOnlyInTheStageForItsCountriesFromTheirPlayers)
{
    // Points for one infantry brigade of 20 and half another.
    WriteTemplate("extra_points = 30");
    // The mode opens in the diplomacy stage, which the first check below uses before the stages
    // are confirmed.
    StartMode();
    // The identities reserved as the sender's machine reserves them.
    const auto purchase = [](const char* country, int sender) {
        // Building the command reserves identities from the registry, so the sender has to be set
        // there first. The sender on the command itself is what IsValid compares with the
        // country's player.
        CIdRegistry::GetInstance().SetMachineId(1, static_cast<std::uint16_t>(sender));
        auto command = std::make_unique<CConstructSingleUnitCommand>(
            Type("infantry_brigade"), 1, 1, GetBuildableModel(Country(country), Type("infantry_brigade"), true), true,
            Tag(country), CID());
        command->SetSender(sender);
        return command;
    };
    EXPECT_FALSE(purchase("GER", HOST_PLAYER)->IsValid()) << "the diplomacy stage";
    BeginDeploymentStage();
    const struct
    {
        const char* m_What;
        const char* m_Country;
        int m_Sender;
        bool m_Valid;
    } cases[] = {
        {"the player's own country", "GER", HOST_PLAYER, true},
        {"a country with no entry", "SOV", HOST_PLAYER, false},
        {"another player's country", "ENG", HOST_PLAYER, false},
        {"the other player's own", "ENG", ENGLISH_PLAYER, true},
    };
    // IsValid judges without carrying anything out, so the accepted cases spend nothing and the
    // full 30 points are there for the purchase below.
    for (const auto& item : cases)
        EXPECT_EQ(purchase(item.m_Country, item.m_Sender)->IsValid(), item.m_Valid) << item.m_What;

    // Bought: finished at once, waiting to be placed, never queued.
    std::unique_ptr<CCommand> bought = purchase("GER", HOST_PLAYER);
    // Takes 20 of the 30 points. The unit goes to the deployments, and from there it still counts
    // as spent, so another brigade at 20 exceeds the remaining 10.
    ASSERT_TRUE(Run(*bought, HOST_PLAYER));
    EXPECT_TRUE(Country("GER").GetConstructions().empty());
    EXPECT_EQ(Country("GER").GetDeployments().size(), 1u);
    // The unit waiting to be placed counts: 10 points are left.
    EXPECT_FALSE(purchase("GER", HOST_PLAYER)->IsValid()) << "beyond the budget";
    EXPECT_TRUE(purchase("ENG", ENGLISH_PLAYER)->IsValid()) << "each country its own points";
}

// What the deployment's buildings and convoys cost is checked against the
// points left on every machine; giving something back is always allowed.
TEST_F(StagedSetupDeploymentTest, BuildingsAndConvoysBeyondThePointsLeftAreRefused)
{
    SetDefine(EEconomyDefine::ESCORT_BUILD_COST, 3000);
    SetDefine(EEconomyDefine::ESCORT_BUILD_TIME, 10000);
    WriteTemplate("extra_points = 90");
    StartMode();
    BeginDeploymentStage();
    // The prices come from the manager instead of being written out: 60 for a level and 30 for an
    // escort, with the convoy size at 0. The assertions keep the divisions below from dividing by
    // zero.
    const CFixedPoint level = Manager().GetBuildingLevelCost(Entry(), Industry());
    const CFixedPoint escort = Manager().GetEscortCost(Entry());
    ASSERT_GT(level.GetRaw(), 0);
    ASSERT_GT(escort.GetRaw(), 0);
    const int levels = Level(1) / 1000;
    // The divisions round down to whole purchases: 90 / 60 allows one level and 90 / 30 allows
    // three escorts.
    const int affordable = static_cast<int>(std::int64_t{90000} / level.GetRaw());
    const int escorts = static_cast<int>(std::int64_t{90000} / escort.GetRaw());
    const auto build = [](int to) {
        // The last argument is the level to reach, not the number of levels to add. The convoy
        // command below likewise takes the total number of escorts, its flag choosing escorts over
        // transports.
        auto command = std::make_unique<CCgmSetBuildingLevelCommand>(&Industry(), 1, to);
        command->SetSender(HOST_PLAYER);
        return command;
    };
    const auto convoy = [](const char* tag, int sender, int count) {
        auto command = std::make_unique<CCgmSetConvoyEscortCommand>(Tag(tag), true, count);
        command->SetSender(sender);
        return command;
    };
    // Counted from the level the province already has. Targets above the maximum are skipped,
    // because a refusal there would say nothing about the points.
    if (levels + affordable <= Industry().GetMaxLevel())
        EXPECT_TRUE(build(levels + affordable)->IsValid()) << affordable << " levels";
    if (levels + affordable + 1 <= Industry().GetMaxLevel())
        EXPECT_FALSE(build(levels + affordable + 1)->IsValid()) << "a level more";
    if (levels > 0)
        EXPECT_TRUE(build(levels - 1)->IsValid()) << "a level given back";
    const int held = Country("ENG").GetEscorts();
    EXPECT_TRUE(convoy("ENG", ENGLISH_PLAYER, held + escorts)->IsValid());
    EXPECT_FALSE(convoy("ENG", ENGLISH_PLAYER, held + escorts + 1)->IsValid()) << "an escort more";
    // Spends all 90 points of ENG. One more escort is then refused, while going back to the number
    // held at the start is a refund and passes.
    ASSERT_TRUE(Run(*convoy("ENG", ENGLISH_PLAYER, held + escorts), ENGLISH_PLAYER));
    EXPECT_FALSE(convoy("ENG", ENGLISH_PLAYER, held + escorts + 1)->IsValid()) << "nothing left";
    EXPECT_TRUE(convoy("ENG", ENGLISH_PLAYER, held)->IsValid()) << "the escorts given back";
}

// Covers everything a reset of this stage touches: units, manpower, theatres, transports and
// buildings. The changes are made after the stage has begun, so each of them has to be undone.
TEST_F(StagedSetupDeploymentTest, TheResetRefundsTheArmyAndRebuildsItFromItsFile)
{
    // The reset loads units from this file, but its manpower line must not reach the country: the
    // total expected below is 7, not 999.
    WriteReal(m_Base / "history" / "units" / "GER.txt",
              "manpower = 999\n"
              "division = { name = \"File Division\" location = 2 regiment = { type = infantry_brigade } }\n");
    Country("GER").SetOrderOfBattleFile("GER.txt");
    WriteTemplate("extra_points = 5");
    StartMode();
    BeginDeploymentStage();
    Country("GER").SetManpower(CFixedPoint(1));
    Own(LEVEL_DIVISION, 1, {"infantry_brigade", "infantry_brigade"});
    // Two theatre units that differ in one respect: the first gets a theatre holding province 1,
    // the second a theatre without provinces. The reset keeps the first, cut down to one brigade,
    // and removes the second with its theatre.
    CUnit& kept = Own(LEVEL_THEATRE, 1, {"hq_brigade", "hq_brigade"});
    CUnit& lost = Own(LEVEL_THEATRE, 2, {"hq_brigade"});
    auto holding = std::make_unique<CTheatre>(Tag("GER"));
    // The theatre and its unit are tied by the unit's identity, which is how the reset can tell
    // which unit belongs to a theatre with provinces.
    holding->SetUnitId(kept.GetId());
    holding->AddProvince(Province1(1));
    Country("GER").GetAIStrategy().AddTheatre(std::move(holding));
    auto empty = std::make_unique<CTheatre>(Tag("GER"));
    empty->SetUnitId(lost.GetId());
    Country("GER").GetAIStrategy().AddTheatre(std::move(empty));
    // Neither value was there when the stage began. The reset puts transports back to the saved
    // number and the industry back to its recorded level of 0.
    Country("GER").SetTransports(9);
    Province1(1).SetBuildingLevel(Industry(), CFixedPoint(3), true);

    CCgmResetCurrentStageCommand reset(Tag("GER"));
    ASSERT_TRUE(Run(reset, HOST_PLAYER));

    // Two full infantry brigades (3 each) and the second brigade of the
    // kept theatre; the headquarters type costs no manpower.
    EXPECT_EQ(Country("GER").GetManpower(), CFixedPoint(1 + 6));
    ASSERT_EQ(Country("GER").GetUnits().GetCount(), 2);
    std::vector<std::string> names;
    // A theatre is listed under a fixed word, as its own name is not under test. The comparison
    // also covers the order of the units.
    for (const std::unique_ptr<CUnit>& unit : Country("GER").GetUnits().GetUnits())
        names.push_back(unit->GetLevel() == LEVEL_THEATRE ? "theatre" : unit->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"File Division", "theatre"}));
    // The reference is still good because the reset shrinks this unit in place and does not
    // rebuild it. The one to the lost theatre must not be used any more.
    EXPECT_EQ(kept.GetSubUnitCount(), 1);
    EXPECT_EQ(Country("GER").GetAIStrategy().GetTheatres().size(), 1u) << "the empty theatre went";
    EXPECT_EQ(Country("GER").GetTransports(), Entry().m_SavedTransports);
    EXPECT_EQ(Level(1), 0);
}

TEST_F(StagedSetupDeploymentTest, TheEndSettlesOfficersWithTheSavedRatio)
{
    // Takes one officer away, 1000 in raw terms, which is the amount subtracted from the need
    // below.
    WriteTemplate("officers = -1");
    Own(LEVEL_DIVISION, 1, {"infantry_brigade", "infantry_brigade"});
    StartMode();
    BeginDeploymentStage();
    for (const char* country : {"GER", "ENG"})
    {
        // Confirming stage 3, past the deployment stage, closes the mode once both players have
        // sent it. The first letter of the tag picks the matching sender.
        CCgmSetStageCommand end(Tag(country), 3);
        ASSERT_TRUE(Run(end, country[0] == 'G' ? HOST_PLAYER : ENGLISH_PLAYER));
    }
    EXPECT_FALSE(Manager().IsActive());
    const CCountry& german = Country("GER");
    // The need at a ratio of 1.000 (both saved and set), less the one whole
    // officer, never below 0.
    const int need = german.GetOfficerNeed().GetRaw();
    EXPECT_EQ(german.GetOfficers().GetRaw(), std::max(0, need - 1000));
    EXPECT_EQ(Country("ENG").GetOfficers().GetRaw(), 0) << "nothing needed, nothing owed";
    EXPECT_EQ(Country("ENG").GetTransports(), 0) << "no transports kept as none";
}
} // namespace
