// Constructions in production and what they complete into: pricing, the
// day's progress, identities of history constructions, units made by
// military constructions, building deployments of capital buildings, brigade
// definitions, and the country's production queue and deployment list with
// their saved blocks.

#include "country/country.h"

#include "institutions/technology.h"
#include "map/building.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "source/institutions/institutions_fixture.h"
#include "source/units/subunit_fixture.h"
#include "units/brigade_construction_definition.h"
#include "units/construction.h"
#include "units/construction_owners.h"
#include "units/deployment.h"
#include "units/military_construction.h"
#include "units/subunit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// The costs and times differ from type to type so that mixed divisions have a clear slowest
// brigade: infantry takes 90 days, militia 60. Of these types only infantry names a practical
// category for its completion.
const char* const TYPES =
    "infantry_brigade = { type = land max_strength = 100 default_organisation = 30 build_cost_ic = 2\n"
    "  build_time = 90 completion_size = 1 on_completion = infantry_practical }\n"
    "militia_brigade = { type = land max_strength = 50 default_organisation = 20 build_cost_ic = 1 build_time = 60 }\n"
    "destroyer = { type = naval max_strength = 100 default_organisation = 50 build_cost_ic = 5 build_time = 300 }\n"
    "interceptor = { type = air max_strength = 100 default_organisation = 40 build_cost_ic = 4 build_time = 120 }\n";

// Historical models answer for model 1 only: every technology at level 2.
class CModelOwners : public CConstructionOwners
{
public:
    // Returning false leaves the caller's levels untouched, while returning true replaces them
    // with one entry for each upgrade technology of the type. Infantry has one such technology in
    // these tests, so its answer is {2}.
    bool GetHistoricalModelLevels(const CCountry&, const CSubUnitDefinition& type, int model,
                                  std::vector<int>& levels) const override
    {
        if (model != 1)
            return false;
        levels.assign(type.GetUpgradeTechnologies().size(), 2);
        return true;
    }
};

// Builds a small world in order of dependence: the technology categories, the unit types that name
// them, the technologies that name a unit type, the buildings, and the countries last. The tests
// mostly work on country 3, the rebels, which need no province to build.
class ConstructionTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        // The unit counter is shared by the whole program, so each test starts it from the same
        // number.
        CUnit::SetCounter(1);
        GetTechnologies().LoadStructure(Reader("practical = { infantry_practical }"));
        ASSERT_TRUE(m_Folder.IsMade());
        std::filesystem::create_directories(m_Folder.GetPath() / "units");
        // The stream is a temporary that is closed at the end of the statement, so the file is
        // complete before the folder is mounted below.
        std::ofstream(m_Folder.GetPath() / "units" / "types.txt") << TYPES;
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::Mount(m_Folder.GetPath().string()));
        // Both readers are empty, so the types can come only from the mounted units folder.
        CSubUnitDataBase::GetInstance().Load(Reader(""), Reader(""));
        std::vector<std::unique_ptr<CReader>> files;
        // This gives infantry its single upgrade technology, up to level 3. Model lists for
        // infantry therefore have one meaningful entry, which BrigadeModelsAndLevels relies on.
        files.push_back(Reader("tech_rifles = { id = 1 max_level = 3 infantry_brigade = { soft_attack = 0.5 } }\n"));
        GetTechnologies().LoadTechnologies(std::move(files));
        // Blocks in HostileBlocksAreRefused name buildings by number: 1 is accepted with these two
        // loaded, while 0 and 17 are not.
        CBuildingDataBase::GetInstance().Load(
            Reader("radar_station = { capital = yes max_level = 10 cost = 3 time = 100 }\n"
                   "bt_fort = { fort_level = 1 max_level = 2 cost = 1 time = 10 }\n"));
        m_Countries = std::make_unique<subunit_test::CCountries>();
        SetUnitServices(&m_Services);
        // The modifier arrays have to reach the key count before SetModifier writes into them.
        for (int index = 1; index <= 3; ++index)
            Country(index).GetCumulativeModifier().GrowToKeyCount();
        SetCountryDefine(ECountryDefine::MAX_TECH_ABILITY, 30000);
        // Comes last so that ErrorLines reports what the test did and nothing from the loading
        // above.
        ClearLog();
    }
    void TearDown() override
    {
        // BrigadeModelsAndLevels installs an object that lives on its own stack. The pointer has
        // to be dropped here, since that object is gone once the test body ends.
        SetConstructionOwners(nullptr);
        SetCountryDefine(ECountryDefine::MAX_TECH_ABILITY, 0);
        // Defines outlive a test. Resetting them here rather than in the price test puts them back
        // even when an assertion ends that test early.
        for (const EMilitaryDefine define : {EMilitaryDefine::UNIT_UPGRADE_COST, EMilitaryDefine::UNIT_UPGRADE_TIME,
                                             EMilitaryDefine::UNIT_UPGRADE_PRACTICAL_MOD})
            SetMilitary(define, 0);
        SetUnitServices(nullptr);
        // The countries go before the building and sub-unit databases, because their constructions
        // and deployments were made from those definitions.
        m_Countries.reset();
        CBuildingDataBase::SetInstance(nullptr);
        CSubUnitDataBase::DeleteInstance();
        // TearDown also runs after a failed ASSERT in SetUp, possibly before the file system was
        // initialised, hence the question.
        if (CVirtualFileSystem::IsInitialised())
            CVirtualFileSystem::Shutdown();
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CInstitutionsTest::TearDown();
    }

    // Takes the raw number in thousandths, so 500 stands for a factor of 0.500.
    static void SetMilitary(EMilitaryDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(define)] = raw;
    }
    static void SetCountryDefine(ECountryDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(define)] = raw;
    }
    static const CSubUnitDefinition& Type(const char* name)
    {
        // Dereferences the result without a check, so the name has to be one of those in TYPES.
        return *CSubUnitDataBase::GetInstance().FindByName(name);
    }
    CCountry& Country(int index) const { return *m_Countries->GetCountryByIndex(index); }
    // The rebels build without owning a province.
    CCountry& Rebels() const { return Country(3); }
    CCountryTag RebelTag() const { return Rebels().GetTag(); }

    // A military construction of the rebels with brigades of the types,
    // their identities numbered from brigadeIds under type 4713, the unit's
    // from unitId.
    CMilitaryConstruction& MakeMilitary(const std::vector<const char*>& types, int size, std::uint32_t unitId = 50,
                                        std::uint32_t brigadeIds = 100, bool reserve = false)
    {
        auto construction = std::make_unique<CMilitaryConstruction>();
        construction->SetUnitId(CID(4713, unitId));
        construction->SetSize(size);
        construction->SetReserve(reserve);
        std::uint32_t next = brigadeIds;
        for (const char* type : types)
        {
            CBrigadeConstructionDefinition brigade(RebelTag(), CID(4713, next), Type(type));
            // Each brigade needs one number for every item of the construction. Two brigades in a
            // construction of size 3 starting at 600 take 600 to 602 and 603 to 605.
            next += static_cast<std::uint32_t>(size);
            construction->AddBrigade(brigade);
        }
        // Ownership passes to the country, and the local pointer is empty afterwards. The returned
        // reference is the stored object, whose type is known because it was made a few lines
        // above.
        auto& added = static_cast<CMilitaryConstruction&>(Rebels().AddConstruction(std::move(construction)));
        // The identity is drawn from the registry, unlike those of the unit and brigades. The
        // "taken identity" row of HostileBlocksAreRefused expects the first one made here to be
        // number 1.
        added.RegisterId(CIdRegistry::GetInstance().CreateId());
        // The price follows from the brigades and the reserve flag, so it is worked out once these
        // are set. A test that wants its own cost or duration sets it after this call.
        added.RecalculateCost();
        return added;
    }
    void SetModifier(CCountry& country, int key, int raw) const
    {
        country.GetCumulativeModifier().SetValue(key, Fixed(raw));
    }
    const CUnitDeployment& UnitDeploymentAt(std::size_t index) const
    {
        // A wrong index throws from at, and a deployment of another kind throws from the cast to a
        // reference. Either one fails the test instead of reading a wrong object.
        return dynamic_cast<const CUnitDeployment&>(*Rebels().GetDeployments().at(index));
    }

    CTempFolder m_Folder{"construction_test"};
    // Held by pointer so that TearDown can destroy the countries at a chosen moment, before the
    // databases.
    std::unique_ptr<subunit_test::CCountries> m_Countries;
    subunit_test::CTestServices m_Services;
};
} // namespace

// A single brigade pays its own daily cost; a division spreads the whole IC
// of its brigades over its slowest; an upgrade pays the new type less what
// the replaced strength is worth, in less time.
TEST_F(ConstructionTest, PricesOfNewUnitsAndUpgrades)
{
    SetMilitary(EMilitaryDefine::UNIT_UPGRADE_COST, 500);
    SetMilitary(EMilitaryDefine::UNIT_UPGRADE_TIME, 500);
    SetMilitary(EMilitaryDefine::UNIT_UPGRADE_PRACTICAL_MOD, 800);
    const CCountry& owner = Rebels();
    // Works on raw thousandths in 64 bits, since cost is multiplied by time and by 1000 below and
    // could leave the range of an int.
    const auto ic = [&owner](const char* type, bool reserve) {
        return std::int64_t{owner.GetBuildCostIC(Type(type), 0, reserve).GetRaw()};
    };
    // The build time comes in whole days and is scaled by 1000 to match the raw form of the
    // durations.
    const auto days = [&owner](const char* type) { return std::int64_t{owner.GetBuildTime(Type(type), 0)} * 1000; };
    // The IC of the brigade over its whole build time. If no modifier changes the type file's
    // figures, infantry gives 90000 * 2000 / 1000 = 180000 and militia 60000. The three brigades
    // then cost (360000 + 60000) * 1000 / 90000 = 4666 a day, that is 4.666.
    const std::int64_t infantry = days("infantry_brigade") * ic("infantry_brigade", false) / 1000;
    const std::int64_t militia = days("militia_brigade") * ic("militia_brigade", false) / 1000;
    const struct
    {
        const char* name;
        std::vector<const char*> types;
        bool reserve;
        std::int64_t cost;
        std::int64_t duration;
    } cases[] = {
        {"one brigade", {"infantry_brigade"}, false, ic("infantry_brigade", false), days("infantry_brigade")},
        {"reserve brigade", {"infantry_brigade"}, true, ic("infantry_brigade", true), days("infantry_brigade")},
        {"three brigades",
         {"infantry_brigade", "infantry_brigade", "militia_brigade"},
         false,
         (2 * infantry + militia) * 1000 / days("infantry_brigade"),
         days("infantry_brigade")},
        {"no brigades", {}, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        const CMilitaryConstruction& construction = MakeMilitary(c.types, 1, 50, 100, c.reserve);
        EXPECT_EQ(construction.GetCost().GetRaw(), c.cost) << c.name;
        EXPECT_EQ(construction.GetDuration().GetRaw(), c.duration) << c.name;
        EXPECT_EQ(construction.GetPracticalFactor().GetRaw(), 1000) << c.name;
        // Taken out again so that the next case can use the same unit and brigade numbers.
        Rebels().RemoveConstruction(construction);
    }
    // A price of zero would let the comparisons above pass without meaning, and it would be a
    // divisor in the upgrade's expected practical factor below.
    ASSERT_GT(ic("infantry_brigade", false), 0);

    // Upgrading a militia brigade of 0.800 strength to infantry.
    auto upgrade = std::make_unique<CMilitaryConstruction>();
    CBrigadeConstructionDefinition brigade(RebelTag(), CID(4713, 100), Type("infantry_brigade"));
    brigade.SetUpgradingFrom(Type("militia_brigade"));
    brigade.SetUpgradingFromStrength(Fixed(800));
    upgrade->AddBrigade(brigade);
    // This construction is not added to a country, so it has to be told whose prices apply before
    // the cost is worked out.
    upgrade->SetCountry(RebelTag());
    upgrade->RecalculateCost();
    const std::int64_t fresh = ic("infantry_brigade", false);
    // The old brigade counts for its strength times the upgrade cost factor, 0.800 * 0.500 =
    // 0.400. With unmodified figures that is 400 of militia's 1000, leaving 2000 - 400 = 1600 to
    // pay. The practical factor becomes 1600 / 2000 * 0.800 = 0.640.
    const std::int64_t old = ic("militia_brigade", false) * (800 * 500 / 1000) / 1000;
    EXPECT_EQ(upgrade->GetCost().GetRaw(), fresh - old);
    EXPECT_EQ(upgrade->GetPracticalFactor().GetRaw(), (fresh - old) * 1000 / fresh * 800 / 1000);
    // The time saved depends on the upgrade time factor and not on the strength. With unmodified
    // figures it is 90000 - 60000 * 500 / 1000 = 60000, or 60 days.
    EXPECT_EQ(upgrade->GetDuration().GetRaw(), days("infantry_brigade") - days("militia_brigade") * 500 / 1000);
}

// The share booked, the status it leaves and the completion text.
TEST_F(ConstructionTest, ProgressOfADay)
{
    // The figures are thousandths. The amount paid is a share of the day and not IC: 500 paid
    // books 0.500 day whatever the cost. The accumulated share is progress over duration, so 1000
    // of 10000 gives 100. A free construction advances but keeps status 0, and one without a
    // duration reports -1.
    const struct
    {
        const char* name;
        int cost;
        int duration;
        int paid;
        int progress;
        int status;
        int accumulated;
    } cases[] = {
        {"full day", 2000, 10000, 1000, 1000, 1000, 100},
        {"half paid", 2000, 10000, 500, 500, 500, 50},
        {"nothing paid", 2000, 10000, 0, 0, 0, 0},
        {"free construction", 0, 10000, 400, 400, 0, 40},
        {"no duration", 2000, 0, 1000, 1000, 1000, -1},
    };
    for (const auto& c : cases)
    {
        CMilitaryConstruction& construction = MakeMilitary({"infantry_brigade"}, 1);
        // Replaces the price that MakeMilitary worked out from the brigades, so that the table
        // alone decides the outcome.
        construction.SetCost(Fixed(c.cost));
        construction.SetDuration(Fixed(c.duration));
        construction.AddProgress(Fixed(c.paid));
        EXPECT_EQ(construction.GetProgress().GetRaw(), c.progress) << c.name;
        EXPECT_EQ(construction.GetStatus().GetRaw(), c.status) << c.name;
        EXPECT_EQ(construction.GetAccumulatedProgress().GetRaw(), c.accumulated) << c.name;
        Rebels().RemoveConstruction(construction);
    }

    CConvoyConstruction convoy;
    convoy.SetDuration(Fixed(10000));
    EXPECT_NE(GetCompletionDateText(convoy), "---");
    convoy.AddProgress(Fixed(1000));
    // A day with nothing paid sets the status back to zero. The progress of the day before is
    // kept, yet there is no rate from which to give a date, so the text becomes "---".
    convoy.AddProgress(CFixedPoint());
    EXPECT_EQ(GetCompletionDateText(convoy), "---");
}

// Progress beyond one item carries over: 2.5 durations complete two items
// and leave half of the third.
TEST_F(ConstructionTest, SurplusProgressCarriesOver)
{
    // The raw 5000 makes each completed item worth 5 convoys. TearDown does not restore this
    // define, so the test sets it back to 0 itself.
    CDefines::GetInstance().GetGroup(CDefines::GROUP_ECONOMY)[static_cast<std::size_t>(
        EEconomyDefine::CONVOY_CONSTRUCTION_SIZE)] = 5000;
    auto convoy = std::make_unique<CConvoyConstruction>(true);
    convoy->SetSize(3);
    convoy->SetDuration(Fixed(10000));
    convoy->SetProgress(Fixed(25000));
    CConstruction& held = Rebels().AddConstruction(std::move(convoy));
    // Complete is called by hand, once per item. The first two calls take 10000 each from 25000
    // and leave 5000, with the size down from 3 to 1.
    EXPECT_FALSE(held.Complete());
    EXPECT_FALSE(held.Complete());
    EXPECT_EQ(held.GetProgress().GetRaw(), 5000);
    EXPECT_EQ(held.GetSize(), 1);
    // Two items of 5 went to the escorts; the transports stay at 0 because the construction was
    // made with the escort flag.
    EXPECT_EQ(Rebels().GetEscorts(), 10);
    EXPECT_EQ(Rebels().GetTransports(), 0);
    // Complete does not ask whether the duration has been reached. The last item is finished with
    // 5000 of 10000 booked, and the progress ends at 0 and not below it.
    EXPECT_TRUE(held.Complete());
    EXPECT_EQ(held.GetProgress().GetRaw(), 0);
    CDefines::GetInstance().GetGroup(CDefines::GROUP_ECONOMY)[static_cast<std::size_t>(
        EEconomyDefine::CONVOY_CONSTRUCTION_SIZE)] = 0;
}

// A construction of the history files takes n, n + 1 for its unit and
// n + 2 for the deployment from the unit counter, leaves n + 3 unused,
// numbers its brigades after, and builds one unit whatever its size.
TEST_F(ConstructionTest, HistoryConstructionTakesItsIdentitiesFromTheUnitCounter)
{
    // Starting from 10, the identities can be followed by hand: 10 for the construction, 11 for
    // its unit, 12 for the deployment, 13 left out, 14 and 15 for the two brigades, and 16 as the
    // next free number.
    CUnit::SetCounter(10);
    Read(Rebels(), "military_construction = { size = 5 infantry_brigade = { name = \"1st\" } "
                   "militia_brigade = { historical_model = 99 } }",
         CStream::TYPE_TEXT);
    ASSERT_EQ(ErrorLines(), std::vector<std::string>());
    ASSERT_EQ(Rebels().GetConstructions().size(), 1u);
    const CMilitaryConstruction& construction = *Rebels().GetConstructions().front()->GetMilitary();
    // The block asks for size 5, but a history construction is cut down to one item.
    EXPECT_EQ(construction.GetSize(), 1);
    EXPECT_EQ(construction.GetId(), CID(41, 10));
    EXPECT_EQ(construction.GetUnitId(), CID(41, 11));
    ASSERT_EQ(construction.GetBrigades().size(), 2u);
    EXPECT_EQ(construction.GetBrigades()[0]->GetId(), CID(41, 14));
    EXPECT_EQ(construction.GetBrigades()[1]->GetId(), CID(41, 15));
    EXPECT_EQ(CUnit::GetCounter(), 16);
    EXPECT_EQ(CIdRegistry::GetInstance().FindById(CID(41, 10)), &construction);
    // The ranges hold what the construction will hand out later and not its own identity: first
    // the pair 11 to 12 of unit and deployment, then a range for each brigade, ending at 15.
    std::vector<SReservedIds> ranges;
    construction.GetReservedIds(ranges);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].m_First, 11);
    EXPECT_EQ(ranges[0].m_Last, 12);
    EXPECT_EQ(ranges[2].m_Last, 15);
}

// Reserve units come at the reserve factor's strength and practical
// ability, and weigh experience at its rate; the experience is at least
// the brigade's own.
TEST_F(ConstructionTest, ReserveAndExperienceOfCompletedUnits)
{
    SetModifier(Rebels(), MODIFIER_UNIT_START_EXPERIENCE, 10000);
    // The start experience is 10.000 and the reserve factor 1 - 0.500. A reserve brigade therefore
    // gets strength 50.000, experience 5.000 and ability 0.500. The veteran's 20.000 replaces the
    // 10.000 and is not added to it, so the larger of the two counts.
    const struct
    {
        const char* name;
        bool reserve;
        int brigadeExperience;
        int strength;
        int experience;
        int ability;
    } cases[] = {
        {"regular", false, 0, 100000, 10000, 1000},
        {"regular veteran", false, 20000, 100000, 20000, 1000},
        {"reserve", true, 0, 50000, 5000, 500},
    };
    SetModifier(Rebels(), MODIFIER_RESERVES_PENALTY_SIZE, -500);
    const int category = GetTechnologies().FindCategory("infantry_practical")->GetIndex();
    for (const auto& c : cases)
    {
        // Completing adds to the practical ability, so it is set back to zero to let each row
        // start afresh.
        Rebels().SetAbility(category, CFixedPoint());
        CMilitaryConstruction& construction = MakeMilitary({"infantry_brigade"}, 1, 50, 100, c.reserve);
        construction.Refresh();
        // The builder is a different country from the owner, so the check further down can tell
        // which of the two the regiment received.
        construction.SetBuilder(Country(2).GetTag());
        auto* brigade = construction.GetBrigades().front().get();
        brigade->SetExperience(Fixed(c.brigadeExperience));
        // Half the work booked at today's rate, the other half weighed at completion.
        construction.SetDuration(Fixed(2000));
        construction.AddProgress(Fixed(1000));
        EXPECT_TRUE(construction.Complete()) << c.name;
        Rebels().RemoveConstruction(construction);
        ASSERT_EQ(Rebels().GetDeployments().size(), 1u) << c.name;
        const CUnit& unit = *UnitDeploymentAt(0).GetUnit();
        ASSERT_EQ(unit.GetSubUnitCount(), 1) << c.name;
        const CSubUnit& regiment = *unit.GetSubUnits().front();
        EXPECT_EQ(regiment.GetStrength().GetRaw(), c.strength) << c.name;
        EXPECT_EQ(regiment.GetRawExperience().GetRaw(), c.experience) << c.name;
        EXPECT_EQ(regiment.IsReserve(), c.reserve) << c.name;
        EXPECT_EQ(regiment.GetBuilder(), Country(2).GetTag()) << c.name;
        EXPECT_EQ(Rebels().GetOwnAbility(category).GetRaw(), c.ability) << c.name;
        EXPECT_EQ(unit.GetId(), CID(4713, 50)) << c.name;
        EXPECT_EQ(UnitDeploymentAt(0).GetId(), CID(4713, 51)) << c.name;
        EXPECT_EQ(regiment.GetId(), CID(4713, 100)) << c.name;
        // Destroys the unit along with its deployment and so frees identities 50, 51 and 100 for
        // the next row. The references to the unit and its regiment above must not be used after
        // this.
        Rebels().RemoveDeployment(*Rebels().GetDeployments().front());
    }
}

// Each unit of a construction takes the next pair of identities and the
// next brigade numbers; a country without provinces completes into nothing.
TEST_F(ConstructionTest, CompletionsTakeTheReservedIdentities)
{
    CMilitaryConstruction& fleet = MakeMilitary({"destroyer"}, 2, 60, 200);
    // Complete makes one item for each call and returns true with the last one, so a construction
    // of two ships answers false and then true.
    EXPECT_FALSE(fleet.Complete());
    EXPECT_TRUE(fleet.Complete());
    ASSERT_EQ(Rebels().GetDeployments().size(), 2u);
    const struct
    {
        std::uint32_t unit;
        std::uint32_t deployment;
        // The pairs advance by two for each item and the brigade numbers by one: 60 and 61 with
        // ship 200, then 62 and 63 with ship 201.
        std::uint32_t ship;
    } expected[] = {{60, 61, 200}, {62, 63, 201}};
    for (std::size_t i = 0; i < 2; ++i)
    {
        const CUnitDeployment& deployment = UnitDeploymentAt(i);
        EXPECT_EQ(deployment.GetUnit()->GetLevel(), LEVEL_NAVY);
        EXPECT_EQ(deployment.GetUnit()->GetId().GetId(), expected[i].unit);
        EXPECT_EQ(deployment.GetId().GetId(), expected[i].deployment);
        EXPECT_EQ(deployment.GetUnit()->GetSubUnits().front()->GetId().GetId(), expected[i].ship);
        // A fleet takes its ship's name.
        EXPECT_EQ(deployment.GetName(), deployment.GetUnit()->GetSubUnits().front()->GetName().c_str());
    }

    // A taken identity makes nothing for that item.
    CMilitaryConstruction& blocked = MakeMilitary({"interceptor"}, 2, 62, 300);
    // This construction's first unit would be 62, which the second fleet already holds. The item
    // is used up without a deployment.
    EXPECT_FALSE(blocked.Complete());
    EXPECT_EQ(Rebels().GetDeployments().size(), 2u);
    // The identities move on even though nothing was made, from 62 to 64. The second item
    // therefore finds a free pair and succeeds.
    EXPECT_EQ(blocked.GetUnitId(), CID(4713, 64));
    EXPECT_TRUE(blocked.Complete());
    EXPECT_EQ(Rebels().GetDeployments().size(), 3u);

    auto lost = std::make_unique<CMilitaryConstruction>();
    lost->AddBrigade(CBrigadeConstructionDefinition(Country(1).GetTag(), CID(4713, 400), Type("infantry_brigade")));
    CConstruction& held = Country(1).AddConstruction(std::move(lost));
    // The construction still finishes and returns true; it is just that nothing arrives. Unlike
    // the rebels, country 1 cannot build without a province.
    EXPECT_TRUE(held.Complete());
    EXPECT_TRUE(Country(1).GetDeployments().empty());
}

// A capital building without a province waits as building deployments
// {type, id + 1}, {type, id + 2}, ...; levels in a province never pass
// the building's maximum.
TEST_F(ConstructionTest, CapitalBuildingsBecomeBuildingDeployments)
{
    const CBuilding& radar = *CBuildingDataBase::GetInstance().FindByName("radar_station");
    auto construction = std::make_unique<CBuildingConstruction>(radar);
    construction->SetSize(2);
    CConstruction& held = Rebels().AddConstruction(std::move(construction));
    // The identity is given by hand because the deployments are numbered from it. With 70 and size
    // 2, the numbers 71 and 72 are reserved, which the ranges below confirm.
    held.RegisterId(CID(4713, 70));
    std::vector<SReservedIds> ranges;
    held.GetReservedIds(ranges);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].m_First, 71);
    EXPECT_EQ(ranges[0].m_Last, 72);
    EXPECT_FALSE(held.Complete());
    EXPECT_TRUE(held.Complete());
    ASSERT_EQ(Rebels().GetDeployments().size(), 2u);
    EXPECT_EQ(Rebels().GetDeployments()[0]->GetId(), CID(4713, 71));
    EXPECT_EQ(Rebels().GetDeployments()[1]->GetId(), CID(4713, 72));
    EXPECT_EQ(Rebels().GetDeployments()[1]->GetKeyword(), TOKEN_building_deployment);
    EXPECT_EQ(Rebels().GetDeployments()[1]->GetName(), radar.GetName());
}

// Brigade definitions: an unknown historical model keeps the levels; the
// model list beyond the sub-unit's upgrades is neither written nor summed.
TEST_F(ConstructionTest, BrigadeModelsAndLevels)
{
    const CModelOwners owners;
    SetConstructionOwners(&owners);
    CBrigadeConstructionDefinition brigade(RebelTag(), CID(4713, 1), Type("infantry_brigade"));
    // Model 99 is unknown to CModelOwners, so the list read just before it stays {1, 3}. The
    // unknown key is skipped together with its block, and no error is logged.
    Read(brigade, "model = { 1 3 } historical_model = 99 unknown_key = { 1 }", CStream::TYPE_TEXT);
    EXPECT_EQ(brigade.GetModel(), (std::vector<int>{1, 3}));
    Read(brigade, "historical_model = 1", CStream::TYPE_TEXT);
    // A known model replaces the list and does not fill it up: two entries become the single level
    // of infantry's one technology.
    EXPECT_EQ(brigade.GetModel(), (std::vector<int>{2}));
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());

    // Two entries more than infantry has technologies. They are left out of the sum, so the levels
    // come to 3 and not 19.
    brigade.SetModel({3, 7, 9});
    CRegiment regiment;
    CSubUnitDefinition working;
    // Starts at -1 to show that ApplyTo sets the value. If it added to it, the result would be 2
    // instead of 3.
    int levels = -1;
    brigade.ApplyTo(regiment, levels, working);
    ASSERT_EQ(regiment.GetUpgrades().size(), 1u);
    EXPECT_EQ(regiment.GetUpgrades()[0].m_Level, 3);
    EXPECT_EQ(levels, 3);
    EXPECT_EQ(working.GetKey(), "infantry_brigade");

    brigade.SetUpgradingFrom(Type("militia_brigade"));
    brigade.SetUpgradingFromStrength(Fixed(750));
    brigade.SetExperience(Fixed(2000));
    ExpectObjectRoundTrip(brigade, [this] {
        // The fresh object is given an empty identity, so the identity has to come out of the
        // block for the round trip to match.
        return std::make_unique<CBrigadeConstructionDefinition>(RebelTag(), CID(), Type("infantry_brigade"));
    });
}

// The convoy construction writes its status twice: the number is the
// status, yes or no the escort flag.
TEST_F(ConstructionTest, ConvoyConstructionKeepsStatusAndEscortFlag)
{
    // With both values of the flag run, at least one of them differs from whatever a newly made
    // copy starts with, so the flag must really be read.
    for (const bool escort : {false, true})
    {
        CConvoyConstruction convoy(escort);
        convoy.SetCost(Fixed(1500));
        convoy.SetDuration(Fixed(30000));
        convoy.AddProgress(Fixed(250));
        ExpectObjectRoundTrip(convoy, [] { return std::make_unique<CConvoyConstruction>(); });
        CConvoyConstruction copy;
        Read(copy, Write(convoy, CStream::TYPE_BINARY), CStream::TYPE_BINARY);
        EXPECT_EQ(copy.IsEscort(), escort);
        EXPECT_EQ(copy.GetStatus().GetRaw(), 250);
    }
}

// Deleting the lists destroys the units that were never placed, their
// identities leave the registry (ASan checks the rest).
TEST_F(ConstructionTest, UnplacedUnitsGoWithTheDeploymentList)
{
    CMilitaryConstruction& division = MakeMilitary({"infantry_brigade", "militia_brigade"}, 1, 80, 500);
    ASSERT_TRUE(division.Complete());
    // The construction leaves first, so the identities still registered below belong to the
    // waiting unit, its deployment and its two regiments.
    Rebels().RemoveConstruction(division);
    ASSERT_EQ(Rebels().GetDeployments().size(), 1u);
    const CUnit& unit = *UnitDeploymentAt(0).GetUnit();
    EXPECT_EQ(unit.GetSubUnitCount(), 2);
    CIdRegistry& registry = CIdRegistry::GetInstance();
    // Unit 80 and deployment 81 form the pair, 500 and 501 are the regiments. Finding them
    // beforehand gives the later null checks their meaning.
    for (const CID& id : {CID(4713, 80), CID(4713, 81), CID(4713, 500), CID(4713, 501)})
        EXPECT_NE(registry.FindById(id), nullptr) << id.GetId();
    // Destroys the unit that the reference above points to; from here on the test goes by
    // identities alone.
    Rebels().ResetFromHistory();
    EXPECT_TRUE(Rebels().GetDeployments().empty());
    for (const CID& id : {CID(4713, 80), CID(4713, 81), CID(4713, 500), CID(4713, 501)})
        EXPECT_EQ(registry.FindById(id), nullptr) << id.GetId();
}

// The country's block carries the three constructions and both deployments
// (a division with its regiments and a fleet) through both forms, byte for
// byte, together with its templates.
TEST_F(ConstructionTest, CountryBlockRoundTrip)
{
    CCountry& rebels = Rebels();
    rebels.ResetFromHistory();
    Read(rebels, "saved_templates = { \"Foot\" = { infantry_brigade militia_brigade } \"Sea\" = { destroyer } }",
         CStream::TYPE_TEXT);
    ASSERT_EQ(rebels.GetSavedTemplates().size(), 2u);
    // The identities of the constructions here are spaced so that no ranges meet. This one takes
    // units and deployments 20 to 25 and brigades 600 to 605.
    CMilitaryConstruction& division = MakeMilitary({"infantry_brigade", "militia_brigade"}, 3, 20, 600, true);
    division.SetManpower(Fixed(3000));
    division.SetName("1st Division");
    division.AddProgress(Fixed(500));
    MakeMilitary({"destroyer"}, 2, 30, 700);
    ASSERT_TRUE(MakeMilitary({"destroyer"}, 1, 40, 710).Complete());
    // A new construction goes to the end of the list, so the last one is the one just completed.
    // What it produced stays behind as a deployment.
    rebels.RemoveConstruction(*rebels.GetConstructions().back());
    ASSERT_TRUE(MakeMilitary({"infantry_brigade", "militia_brigade"}, 1, 44, 720).Complete());
    rebels.RemoveConstruction(*rebels.GetConstructions().back());
    auto fort = std::make_unique<CBuildingConstruction>(*CBuildingDataBase::GetInstance().FindByName("radar_station"));
    fort->SetSize(2);
    fort->SetCount(1);
    // Number 90 leaves 91 and 92 free for the two building deployments of this construction of
    // size 2.
    rebels.AddConstruction(std::move(fort)).RegisterId(CID(4713, 90));
    auto convoy = std::make_unique<CConvoyConstruction>(true);
    convoy->SetCost(Fixed(2000));
    rebels.AddConstruction(std::move(convoy)).RegisterId(CID(4713, 95));
    rebels.AddDeployment(
        std::make_unique<CBuildingDeployment>(RebelTag(), *CBuildingDataBase::GetInstance().FindByName("bt_fort")))
        .RegisterId(CID(4713, 96));
    ASSERT_EQ(rebels.GetDeployments().size(), 3u);

    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string first = Write(rebels, mode);
        // The country has to be emptied before its own block is read back, because identities that
        // are still registered would make the reader refuse it.
        rebels.ResetFromHistory();
        ASSERT_TRUE(rebels.GetConstructions().empty());
        ClearLog();
        Read(rebels, first, mode);
        EXPECT_EQ(ErrorLines(), std::vector<std::string>()) << mode;
        ASSERT_EQ(rebels.GetConstructions().size(), 4u) << mode;
        ASSERT_EQ(rebels.GetDeployments().size(), 3u) << mode;
        // Comparing the bytes shows that what was written survives the reading, in the same order.
        EXPECT_EQ(Write(rebels, mode), first) << mode;
    }
    const std::string text = Write(rebels, CStream::TYPE_TEXT);
    // Equal bytes would not reveal a key that is missing from both writings, so the presence of
    // each kind of entry is checked separately.
    for (const char* present : {"military_construction=", "building_construction=", "convoy_construction=",
                                "unit_deployment=", "building_deployment=", "navy=", "division=", "is_reserve=yes",
                                "saved_templates=", "Foot={infantry_brigade militia_brigade }"})
        EXPECT_NE(text.find(present), std::string::npos) << present;
}

// A hostile block is refused whole: a bad building, a taken or overlapping
// identity range, a range past 2^31 - 1 or of another type, an unknown
// country; nothing of it stays registered or listed.
TEST_F(ConstructionTest, HostileBlocksAreRefused)
{
    CCountry& rebels = Rebels();
    // Supplies the identities the rows collide with: size 2 reserves units and deployments 20 to
    // 23 and brigades 600 and 601.
    CMilitaryConstruction& held = MakeMilitary({"infantry_brigade"}, 2, 20, 600);
    (void)held;
    // The identity rows each miss by a little. A unit range from 21 runs into 20 to 23, and
    // brigades 599 to 601 run into 600. A unit range of four from 2147483646 would pass
    // 2147483647, and a building construction at 19 would put its deployments on 20 and 21.
    const struct
    {
        const char* name;
        const char* text;
    } cases[] = {
        {"bad building", "building_construction = { id = { id = 900 type = 4713 } building = 17 }"},
        {"null building", "building_construction = { id = { id = 900 type = 4713 } building = 0 }"},
        {"malformed building", "building_construction = { id = { id = 900 type = 4713 } building = radar }"},
        {"unknown country", "convoy_construction = { id = { id = 900 type = 4713 } country = \"QQQ\" }"},
        {"no province", "building_construction = { id = { id = 900 type = 4713 } building = 1 location = 77 }"},
        {"taken identity", "convoy_construction = { id = { id = 1 type = 4713 } }"},
        {"overlapping unit range",
         "military_construction = { id = { id = 900 type = 4713 } size = 2 unit = { id = 21 type = 4713 } "
         "infantry_brigade = { id = { id = 800 type = 4713 } } }"},
        {"overlapping brigades",
         "military_construction = { id = { id = 900 type = 4713 } size = 3 unit = { id = 1000 type = 4713 } "
         "infantry_brigade = { id = { id = 599 type = 4713 } } }"},
        {"past the 31-bit range",
         "military_construction = { id = { id = 900 type = 4713 } size = 2 unit = { id = 2147483646 type = 4713 } }"},
        {"another type", "military_construction = { id = { id = 900 type = 4713 } unit = { id = 5 type = 37 } }"},
        {"capital deployments taken",
         "building_construction = { id = { id = 19 type = 4713 } building = 1 size = 2 }"},
        {"bad deployment building", "building_deployment = { id = { id = 900 type = 4713 } building = -1 }"},
        {"deployment without a building", "building_deployment = { id = { id = 900 type = 4713 } }"},
        {"deployment without a unit", "unit_deployment = { id = { id = 900 type = 4713 } }"},
        {"deployment of a unit standing somewhere",
         "unit_deployment = { id = { id = 900 type = 4713 } division = { id = { id = 901 type = 4713 } "
         "location = 3 } }"},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<CReader> reader = Reader(c.text);
        // Reads into the same country each time, with nothing cleaned up between the rows.
        // Anything a refused block left behind would therefore show in the counts below.
        rebels.Read(*reader);
        EXPECT_TRUE(reader->HasErrors()) << c.name;
        EXPECT_EQ(rebels.GetConstructions().size(), 1u) << c.name;
        EXPECT_TRUE(rebels.GetDeployments().empty()) << c.name;
        EXPECT_EQ(CIdRegistry::GetInstance().FindById(CID(4713, 900)), nullptr) << c.name;
        // Number 901 is the division inside the last row's deployment: the unit within has to
        // disappear along with the deployment that carried it.
        EXPECT_EQ(CIdRegistry::GetInstance().FindById(CID(4713, 901)), nullptr) << c.name;
    }
}

// An upgrade's target lists the construction once however often it is
// linked again, keeps an empty unit while it does, and forgets it when the
// construction goes.
TEST_F(ConstructionTest, UpgradeTargetsListTheirConstructions)
{
    // The division has no sub-units, so the upgrade is the one thing that can speak for keeping
    // it.
    std::unique_ptr<CUnit> made = CUnit::Create(LEVEL_DIVISION);
    made->RegisterId(CID(4713, 40));
    CUnit& target = Rebels().AddUnit(std::move(made));
    auto upgrade = std::make_unique<CMilitaryConstruction>();
    CBrigadeConstructionDefinition brigade(RebelTag(), CID(4713, 100), Type("infantry_brigade"));
    brigade.SetUpgradingFrom(Type("militia_brigade"));
    upgrade->AddBrigade(brigade);
    upgrade->SetTarget(target.GetId());
    auto& held = static_cast<CMilitaryConstruction&>(Rebels().AddConstruction(std::move(upgrade)));
    // The target lists constructions by identity, so the links are made after the construction has
    // been registered.
    held.RegisterId(CID(4713, 41));
    held.RelinkUpgradeTarget();
    held.RelinkUpgradeTarget();
    EXPECT_TRUE(target.HasUpgradeConstruction(held.GetId()));
    // Asked through the unit owners' interface as well as on the unit itself, since this is the
    // answer that keeps an empty unit.
    EXPECT_TRUE(GetUnitOwners().HasUpgradeConstructions(target));
    Rebels().RemoveConstruction(held);
    // One removal is enough to clear the list, which would not hold if linking twice had entered
    // the construction twice.
    EXPECT_FALSE(target.HasUpgradeConstructions());
}

// The unit limits count the brigades still to come: each brigade of a
// military construction times its size, and the sub-units of units waiting
// to be placed.
TEST_F(ConstructionTest, QueuedSubUnitsCount)
{
    MakeMilitary({"infantry_brigade", "infantry_brigade", "militia_brigade"}, 3, 20, 600);
    // Completed but left in the country's list. Its infantry brigade is still counted once,
    // through the waiting unit, giving 7 and not 8.
    ASSERT_TRUE(MakeMilitary({"infantry_brigade"}, 1, 40, 700).Complete());
    EXPECT_EQ(Rebels().CountQueuedSubUnits(Type("infantry_brigade")), 2 * 3 + 1);
    EXPECT_EQ(Rebels().CountQueuedSubUnits(Type("militia_brigade")), 3);
    EXPECT_EQ(Rebels().CountQueuedSubUnits(Type("destroyer")), 0);
}

// A division construction of size 3 names each division anew; the last
// completion, with no division of several brigades to follow, prepares a
// brigade name, which the construction takes too.
TEST_F(ConstructionTest, EachDivisionTakesANewName)
{
    // The names are built from these texts, so they have to be in place before the constructions
    // are made and completed.
    SetTexts({{"DIVISION_NAME", "$NUM$. Division"}, {"REGIMENT_NAME", "$NUM$. Regiment"}});
    CMilitaryConstruction& construction = MakeMilitary({"infantry_brigade", "militia_brigade"}, 3, 20, 600);
    construction.SetName("First Division");
    std::vector<std::string> names;
    for (int item = 0; item < 3; ++item)
    {
        const bool done = construction.Complete();
        EXPECT_EQ(done, item == 2);
        // The deployments are listed in the order of completion, so the item's number is also the
        // index of its unit.
        names.push_back(UnitDeploymentAt(static_cast<std::size_t>(item)).GetUnit()->GetName());
        if (!done)
            EXPECT_GE(construction.GetName().size(), 2u);
    }
    EXPECT_EQ(names[0], "First Division");
    EXPECT_NE(names[1], names[0]);
    EXPECT_NE(names[2], names[1]);
    EXPECT_NE(names[2], names[0]);
    // With no division left to name, the name prepared last is that of the first brigade, and the
    // construction ends up carrying it too.
    EXPECT_EQ(construction.GetName(), construction.GetBrigades().front()->GetName());
}
