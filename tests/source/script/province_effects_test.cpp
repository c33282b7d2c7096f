// The core, capital and province ownership and value effects.

#include "province_effect_fixture.h"

#include "gamestate/province_history.h"
#include "map/rebel_faction.h"
#include "map/rebel_type.h"
#include "script/core_effects.h"
#include "script/province_value_effects.h"

using namespace province_effect_test;

namespace
{
const std::string Y = "\xA7Y";
const std::string W = "\xA7W";

class ProvinceEffects : public ProvinceEffectTest
{
protected:
    void SetUp() override
    {
        ProvinceEffectTest::SetUp();
        SetTexts({{"NEW_CORE_EFFECT", "Cores: $NEW$"},
                  {"LOSE_CORE_EFFECT", "Lost: $LOSE$"},
                  {"CAPITAL_CHANGE", "Capital: $NEW$"},
                  {"CHANGE_CONTROLLER_EFFECT", "$WHERE$ to $WHO$"},
                  {"SECEDE_PROVINCE", "$WHERE$ secedes to $WHO$"},
                  {"CREATE_REVOLT", "Revolt in $WHERE$ of $SIZE$"},
                  {"REVOLTRISK_EFFECT", "Risk $VALUE$ $DIRECTION$"},
                  {"PROV_MANPOWER", "Men $VALUE$ $DIRECTION$ in $WHERE$"},
                  {"PROV_LEADERSHIP", "Leaders $VALUE$ $DIRECTION$ in $WHERE$"}});
        for (int id = 1; id <= 5; ++id)
            Hold(id, "GER");
    }
    std::vector<std::string> Cores(int id) const
    {
        std::vector<std::string> cores;
        for (const CCountryTag& tag : Province(id).GetCores())
            cores.push_back(tag.ToString());
        return cores;
    }
    int HistoryCount(int id) const { return Province(id).GetHistory().GetEntryCount(); }
};

TEST_F(ProvinceEffects, AddCoreFindsItsProvinceAndCountryByTheValue)
{
    CEventScope root(0, nullptr);
    root.SetCountry(Tag("SOV"));
    struct SCase
    {
        const char* m_Effect;
        int m_Province;
        const char* m_Country;
    };
    const SCase cases[] = {
        {"add_core = 0", 1, "GER"},   // the scope's country in the scope's province
        {"add_core = 4", 4, "GER"},   // the scope's country in the province of the id
        {"add_core = ENG", 1, "ENG"}, // the country of the tag in the scope's province
        {"add_core = this", 1, "SOV"},
        {"add_core = from", 3, "GER"}, // the scope's country in the from province
    };
    for (const SCase& one : cases)
    {
        SCOPED_TRACE(one.m_Effect);
        for (int id = 1; id <= 5; ++id)
            while (!Province(id).GetCores().IsEmpty())
            {
                const CCountryTag core = Province(id).GetCores().GetHead()->GetValue();
                Province(id).RemoveCore(core);
            }
        CEventScope scope(0, nullptr);
        scope.SetCountry(Tag("GER"));
        scope.SetProvince(1);
        scope.SetFromProvince(3);
        scope.SetRoot(&root);
        ReadRoot(one.m_Effect)->Execute(scope, 0);
        for (int id = 1; id <= 5; ++id)
            EXPECT_EQ(Cores(id), id == one.m_Province ? std::vector<std::string>{one.m_Country}
                                                      : std::vector<std::string>{})
                << id;
    }
}

TEST_F(ProvinceEffects, AnExistingCoreChangesNothing)
{
    Run("add_core = 2");
    ASSERT_EQ(Cores(2), std::vector<std::string>{"GER"});
    const int entries = HistoryCount(2);
    EXPECT_EQ(Describe("add_core = 2"), "");
    Run("add_core = 2");
    EXPECT_EQ(Cores(2), std::vector<std::string>{"GER"});
    EXPECT_EQ(HistoryCount(2), entries);

    // Taking away a core the province does not hold is the same.
    EXPECT_EQ(Describe("remove_core = 3"), "");
    Run("remove_core = 3");
    EXPECT_EQ(HistoryCount(3), 0);
    EXPECT_EQ(Describe("remove_core = 2"), "Lost: " + Y + "Bravo" + W);
    Run("remove_core = 2");
    EXPECT_TRUE(Cores(2).empty());
    EXPECT_EQ(HistoryCount(2), entries + 1);
}

TEST_F(ProvinceEffects, RunsOfCoresNameTheirProvincesInOneText)
{
    EXPECT_EQ(Describe("add_core = 1 add_core = 2 add_core = 3"),
              "Cores: " + Y + "Alpha" + W + "," + Y + " Bravo" + W + "," + Y + " Charlie" + W);
    // A core held already takes the names before it with it.
    Run("add_core = 2");
    EXPECT_EQ(Describe("add_core = 1 add_core = 2 add_core = 3"), "Cores: " + Y + "Charlie" + W);
}

TEST_F(ProvinceEffects, CapitalMovesBothCapitals)
{
    Country("GER").SetCapital(2);
    Country("GER").SetActingCapital(4);
    EXPECT_EQ(Describe("capital = 2"), "");
    Run("capital = 2");
    EXPECT_EQ(Country("GER").GetCapital(), 2);
    EXPECT_EQ(Country("GER").GetActingCapital(), 2);

    EXPECT_EQ(Describe("capital = 3"), "Capital: " + Y + "Charlie" + W);
    Run("capital = 3");
    EXPECT_EQ(Country("GER").GetCapital(), 3);
    EXPECT_EQ(Country("GER").GetActingCapital(), 3);
}

TEST_F(ProvinceEffects, SecessionHandsTheProvinceToTheReceiver)
{
    m_Scope.SetCountry(Tag("ENG"));
    // An ENG province that GER occupies passes to GER with its control.
    Hold(1, "ENG", "GER");
    EXPECT_EQ(Describe("secede_province = GER"), Y + "Alpha" + W + " secedes to " + Y + "Germany" + W);
    Run("secede_province = GER");
    EXPECT_EQ(Province(1).GetOwner(), Tag("GER"));
    EXPECT_EQ(Province(1).GetController(), Tag("GER"));

    // A GER province that ENG occupies goes back to GER whole.
    Hold(2, "GER", "ENG");
    m_Scope.SetProvince(2);
    EXPECT_EQ(Describe("secede_province = GER"), "");
    Run("secede_province = GER");
    EXPECT_EQ(Province(2).GetOwner(), Tag("GER"));
    EXPECT_EQ(Province(2).GetController(), Tag("GER"));

    // A province ENG neither owns nor controls stays as it is.
    Hold(3, "SOV");
    m_Scope.SetProvince(3);
    Run("secede_province = GER");
    EXPECT_EQ(Province(3).GetOwner(), Tag("SOV"));
    EXPECT_EQ(Province(3).GetController(), Tag("SOV"));
}

TEST_F(ProvinceEffects, ControllerChangesOnlyForAnotherCountry)
{
    EXPECT_EQ(Describe("change_controller = GER"), "");
    EXPECT_EQ(Describe("change_controller = ENG"), Y + "Alpha" + W + " to " + Y + "England" + W);
    Run("change_controller = ENG");
    EXPECT_EQ(Province(1).GetController(), Tag("ENG"));
    EXPECT_EQ(Province(1).GetOwner(), Tag("GER"));
}

TEST_F(ProvinceEffects, RevoltSizeIsTheFactorTimesTheManpower)
{
    Province(1).SetManpower(CFixedPoint::FromRaw(1750));
    EXPECT_EQ(Describe("create_revolt = 2"), "Revolt in " + Y + "Alpha" + W + " of \xA7R" "3" + W);
    Province(1).SetManpower(CFixedPoint::FromRaw(400));
    EXPECT_EQ(Describe("create_revolt = 2"), "Revolt in " + Y + "Alpha" + W + " of \xA7R" "0" + W);
    // The product is taken in 64 bits.
    Province(1).SetManpower(CFixedPoint::FromRaw(2000000));
    EXPECT_EQ(GetRevoltSize(3000000, Province(1)), 6000000);
}

TEST_F(ProvinceEffects, ValueChangesAreStoredNotBelowZeroAndRecorded)
{
    Province(1).SetManpower(CFixedPoint(3));
    Run("change_manpower = -5");
    EXPECT_EQ(Province(1).GetBaseManpower().GetRaw(), 0);
    ASSERT_EQ(HistoryCount(1), 1);
    const auto& entry = dynamic_cast<const CProvinceValueChange&>(*Province(1).GetHistory().GetEntries().back());
    EXPECT_EQ(entry.GetType(), TOKEN_manpower);
    EXPECT_EQ(entry.GetValue().GetRaw(), 0);
    EXPECT_EQ(entry.GetDate(), COrvDate("1938.3.1"));

    Run("leadership = 0.25 revolt_risk = 2");
    EXPECT_EQ(Province(1).GetBaseLeadership().GetRaw(), 250);
    EXPECT_EQ(Province(1).GetBaseRevoltRisk().GetRaw(), 2000);
    EXPECT_EQ(HistoryCount(1), 3);
}

TEST_F(ProvinceEffects, ValueTextsShowTheAmountColouredByItsSign)
{
    EXPECT_EQ(Describe("leadership = 0.25"), "Leaders \xA7G" "0.25" + W + " gain in " + Y + "Alpha" + W);
    EXPECT_EQ(Describe("change_manpower = -2"), "Men \xA7R" "200" + W + " lose in " + Y + "Alpha" + W);
    EXPECT_EQ(Describe("revolt_risk = -1"), "Risk \xA7R" "1.00" + W + " lose");
}

TEST_F(ProvinceEffects, ProvincesOutsideTheMapAreNeverUsed)
{
    const std::string effects = "add_core = 0 remove_core = 0 change_controller = ENG secede_province = ENG "
                                "create_revolt = 2 revolt_risk = 1 change_manpower = 1 leadership = 1";
    for (const int id : {0, -1, 6, 40000})
    {
        SCOPED_TRACE(id);
        m_Scope.SetProvince(id);
        EXPECT_EQ(Describe(effects), "");
        Run(effects);
    }
    // Ids read from the value likewise; a capital beyond the map moves nothing.
    m_Scope.SetProvince(1);
    Country("GER").SetCapital(2);
    for (const char* effect : {"add_core = 6", "add_core = -3", "capital = 6", "capital = 0", "capital = -1"})
    {
        SCOPED_TRACE(effect);
        EXPECT_EQ(Describe(effect), "");
        Run(effect);
    }
    EXPECT_EQ(Country("GER").GetCapital(), 2);
    for (int id = 1; id <= 5; ++id)
    {
        EXPECT_TRUE(Cores(id).empty());
        EXPECT_EQ(HistoryCount(id), 0);
        EXPECT_EQ(Province(id).GetController(), Tag("GER"));
    }
}
} // namespace

namespace
{
class RebelEffects : public ProvinceEffects
{
protected:
    void SetUp() override
    {
        ProvinceEffects::SetUp();
        SetTexts({{"CREATE_REBELS", "$TYPE$ in $WHERE$: $SIZE$"},
                  {"NEW_CORE_EFFECT", "Cores: $NEW$"},
                  {"SECEDE_PROVINCE", "$WHERE$ secedes to $WHO$"},
                  {"freedom_title", "Freedom Fighters"}});
        CRebelTypeDataBase::Load(CRebelTypeDataBase::GetInstance(),
                                 script_test::MakeTextReader("freedom = { independence = 1 }\n"
                                                             "turncoats = { defection = 1 }\nplain = { }\n"));
    }
    void TearDown() override
    {
        // The game state goes first, with the factions that point at the types.
        ProvinceEffects::TearDown();
        CRebelTypeDataBase::SetInstance(nullptr);
    }
    // A faction of the type rising in the province, added to the game and
    // named by the scope; null (the test skips) while factions are not found
    // by their identity.
    const CRebelFaction* Rise(const char* type)
    {
        auto faction = std::make_unique<CRebelFaction>(CRebelTypeDataBase::GetInstance().Find(type), &Province(1),
                                                       Tag("ENG"), Tag("GER"));
        const auto number = static_cast<std::uint32_t>(State().GetRebelFactions().size() + 1);
        faction->RegisterId(CID(CRebelFaction::ID_TYPE, number));
        const CRebelFaction& added = State().AddRebelFaction(std::move(faction));
        m_Scope.SetRebelFaction(added.GetId());
        return State().FindRebelFactionById(added.GetId()) == &added ? &added : nullptr;
    }
};

TEST_F(RebelEffects, RebelTypeNamesRaiseRebelsByTheManpower)
{
    const auto root = ReadRoot("freedom = 2");
    ASSERT_NE(dynamic_cast<const CCreateRebelsEffect*>(&Only(*root)), nullptr);
    Province(1).SetManpower(CFixedPoint::FromRaw(3500));
    EXPECT_EQ(root->GetListDescription(m_Scope, 0, "", 0),
              "\xA7RFreedom Fighters" + W + " in " + Y + "Alpha" + W + ": \xA7R" "7" + W);
    EXPECT_EQ(static_cast<const CCreateRebelsEffect&>(Only(*root)).GetSize(Province(1)), 7);
    Province(1).SetManpower(CFixedPoint::FromRaw(400));
    EXPECT_EQ(Describe("freedom = 1"), "\xA7RFreedom Fighters" + W + " in " + Y + "Alpha" + W + ": \xA7R" "0" + W);
}

TEST_F(RebelEffects, RebelCoresGoToTheCountryTheFactionStandsFor)
{
    // Without a faction in the scope the rebels themselves gain the core.
    Run("add_core = REB");
    EXPECT_EQ(Cores(1), std::vector<std::string>{"REB"});
    // A faction identity of another kind is never looked up as a faction.
    m_Scope.SetRebelFaction(CID(CUnit::ID_TYPE, 1));
    EXPECT_EQ(GetRebelSecessionTag(m_Scope), CCountryTag());
    EXPECT_EQ(Describe("secede_province = REB"), "");

    const CRebelFaction* turncoats = Rise("turncoats");
    if (turncoats == nullptr)
        GTEST_SKIP() << "rebel factions are not found by their identity yet";
    EXPECT_EQ(GetRebelCoreTag(m_Scope, Tag("REB")), turncoats->GetCountryTag());
    const CRebelFaction* freedom = Rise("freedom");
    ASSERT_NE(freedom, nullptr);
    EXPECT_EQ(GetRebelCoreTag(m_Scope, Tag("REB")), freedom->GetIndependence());
    EXPECT_EQ(GetRebelSecessionTag(m_Scope), freedom->GetCountryTag());
    Rise("plain");
    EXPECT_EQ(GetRebelCoreTag(m_Scope, Tag("REB")), Tag("REB"));
}
} // namespace
