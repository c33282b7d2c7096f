// The core, capital and province ownership and value effects.

#include "province_effect_fixture.h"

#include "gamestate/province_history.h"
#include "map/rebel_faction.h"
#include "map/rebel_type.h"
#include "script/core_effects.h"
#include "script/province_value_effects.h"
#include "source/script/colour_letters.h"

using namespace province_effect_test;

namespace
{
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
    Province(1).SetManpower(CFixedPoint::FromRaw(1750), false);
    EXPECT_EQ(Describe("create_revolt = 2"), "Revolt in " + Y + "Alpha" + W + " of \xA7R" "3" + W);
    Province(1).SetManpower(CFixedPoint::FromRaw(400), false);
    EXPECT_EQ(Describe("create_revolt = 2"), "Revolt in " + Y + "Alpha" + W + " of \xA7R" "0" + W);
    // The product is taken in 64 bits.
    Province(1).SetManpower(CFixedPoint::FromRaw(2000000), false);
    EXPECT_EQ(GetRevoltSize(3000000, Province(1)), 6000000);
}

TEST_F(ProvinceEffects, ValueChangesAreStoredNotBelowZeroAndRecorded)
{
    Province(1).SetManpower(CFixedPoint(3), false);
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
// Alpha (1) rises. SOV holds no land and has a core there: the country an
// independence faction frees. ENG holds Echo (5) and has a core in Alpha
// behind SOV's: the country Alpha defects to.
class RebelEffects : public ProvinceEffects
{
protected:
    void SetUp() override
    {
        ProvinceEffects::SetUp();
        SetTexts({{"CREATE_REBELS", "$TYPE$ in $WHERE$: $SIZE$"},
                  {"NEW_CORE_EFFECT", "Cores: $NEW$"},
                  {"LOSE_CORE_EFFECT", "Lost: $LOSE$"},
                  {"SECEDE_PROVINCE", "$WHERE$ secedes to $WHO$"},
                  {"freedom_title", "Freedom Fighters"}});
        CRebelTypeDataBase::Load(CRebelTypeDataBase::GetInstance(),
                                 script_test::MakeTextReader(
                                     "freedom = { independence = 1 spawn_chance = { factor = 1 } }\n"
                                     "turncoats = { defection = 1 spawn_chance = { factor = 2 } }\n"
                                     "plain = { unit = infantry_brigade spawn_chance = { factor = 3 } }\n"
                                     "partisans = { is_triggered_only = yes spawn_chance = { factor = 9 } }\n"));
        Hold(5, "ENG");
        Province(1).AddCore(Tag("SOV"), false);
        Province(1).AddCore(Tag("ENG"), false);
    }
    void TearDown() override
    {
        // The game state goes first, with the factions that point at the types.
        ProvinceEffects::TearDown();
        CRebelTypeDataBase::SetInstance(nullptr);
    }
    static const CRebelType* Type(const char* name) { return CRebelTypeDataBase::GetInstance().Find(name); }
    // The faction of the type rising in Alpha as a revolt raises it, named by
    // the scope.
    const CRebelFaction& Rise(const char* type)
    {
        const std::size_t before = State().GetRebelFactions().size();
        Province(1).StartRevolt(Type(type), 1, false, CCountryTag());
        EXPECT_EQ(State().GetRebelFactions().size(), before + 1);
        const CRebelFaction& risen = *State().GetRebelFactions().back();
        m_Scope.SetRebelFaction(risen.GetId());
        return risen;
    }
    // The regiments of each army the factions raised, in order.
    std::vector<int> Raised() const
    {
        std::vector<int> regiments;
        for (const auto& faction : State().GetRebelFactions())
            for (const CID& id : faction->GetArmies())
            {
                const auto* army = dynamic_cast<const CUnit*>(CIdRegistry::GetInstance().FindById(id));
                regiments.push_back(army != nullptr ? army->GetSubUnitCount() : -1);
            }
        return regiments;
    }
};

TEST_F(RebelEffects, RebelTypeNamesRaiseRebelsByTheManpower)
{
    const auto root = ReadRoot("freedom = 2");
    ASSERT_NE(dynamic_cast<const CCreateRebelsEffect*>(&Only(*root)), nullptr);
    Province(1).SetManpower(CFixedPoint::FromRaw(3500), false);
    EXPECT_EQ(root->GetListDescription(m_Scope, 0, "", 0),
              "\xA7RFreedom Fighters" + W + " in " + Y + "Alpha" + W + ": \xA7R" "7" + W);
    EXPECT_EQ(static_cast<const CCreateRebelsEffect&>(Only(*root)).GetSize(Province(1)), 7);
    root->Execute(m_Scope, 0);
    ASSERT_EQ(State().GetRebelFactions().size(), 1u);
    EXPECT_EQ(State().GetRebelFactions().front()->GetType(), Type("freedom"));
    EXPECT_EQ(State().GetRebelFactions().front()->GetIndependence(), Tag("SOV"));
    // The revolt asks for 7; one rebel army holds at most 4 regiments.
    EXPECT_EQ(Raised(), std::vector<int>{4});

    // 1 at 0.4 shows 0 and still raises the smallest army, here reinforcing
    // the faction that frees the same country.
    Province(1).SetManpower(CFixedPoint::FromRaw(400), false);
    EXPECT_EQ(Describe("freedom = 1"), "\xA7RFreedom Fighters" + W + " in " + Y + "Alpha" + W + ": \xA7R" "0" + W);
    Run("freedom = 1");
    EXPECT_EQ(State().GetRebelFactions().size(), 1u);
    EXPECT_EQ(Raised(), (std::vector<int>{4, 1}));
}

TEST_F(RebelEffects, CreateRevoltRaisesTheChosenTypeWhereTheProvinceCanRevolt)
{
    // The heaviest type that may rise on its own: "partisans" is triggered-only.
    Province(1).SetManpower(CFixedPoint::FromRaw(1750), false);
    Run("create_revolt = 2");
    ASSERT_EQ(State().GetRebelFactions().size(), 1u);
    EXPECT_EQ(State().GetRebelFactions().front()->GetType(), Type("plain"));
    EXPECT_EQ(Raised(), std::vector<int>{3});

    // A province without an owner area gets no revolt, though the text still
    // announces one.
    m_Scope.SetProvince(2);
    Province(2).SetOwnerArea(GetNullOwnerArea());
    Run("create_revolt = 2 turncoats = 2");
    EXPECT_EQ(State().GetRebelFactions().size(), 1u);
}

TEST_F(ProvinceEffects, CreateRevoltRaisesNothingWithoutARebelType)
{
    Province(1).SetManpower(CFixedPoint::FromRaw(1750), false);
    Run("create_revolt = 2");
    EXPECT_TRUE(State().GetRebelFactions().empty());
}

TEST_F(RebelEffects, RebelCoresGoToTheCountryTheFactionStandsFor)
{
    // Without a faction in the scope the rebels themselves gain the core.
    Run("add_core = REB");
    EXPECT_EQ(Cores(1), (std::vector<std::string>{"SOV", "ENG", "REB"}));
    Province(1).RemoveCore(Tag("REB"));
    // A faction identity of another kind is never looked up as a faction.
    m_Scope.SetRebelFaction(CID(CUnit::ID_TYPE, 1));
    EXPECT_EQ(GetRebelSecessionTag(m_Scope, Province(1)), CCountryTag());
    EXPECT_EQ(Describe("secede_province = REB"), "");

    // Defecting rebels stand for the country the province would defect to:
    // ENG (SOV, first among the cores, holds no land).
    const CRebelFaction& turncoats = Rise("turncoats");
    EXPECT_EQ(GetRebelCoreTag(m_Scope, Province(1), Tag("REB")), Tag("ENG"));
    EXPECT_EQ(Describe("add_core = REB"), ""); // ENG's core is there already
    EXPECT_EQ(Describe("remove_core = REB"), "Lost: " + Y + "Alpha" + W);
    EXPECT_EQ(Describe("secede_province = REB"), Y + "Alpha" + W + " secedes to " + Y + "England" + W);
    // Bravo has no core to defect to: no target, nothing done, nothing said.
    m_Scope.SetProvince(2);
    EXPECT_EQ(Describe("add_core = REB remove_core = REB secede_province = REB"), "");
    Run("add_core = REB secede_province = REB");
    EXPECT_TRUE(Cores(2).empty());
    EXPECT_EQ(Province(2).GetOwner(), Tag("GER"));
    m_Scope.SetProvince(1);
    Run("secede_province = REB");
    EXPECT_EQ(Province(1).GetOwner(), Tag("ENG"));
    EXPECT_EQ(Province(1).GetController(), Tag("ENG"));
    // Now that ENG owns Alpha, Alpha has nowhere to defect to.
    EXPECT_EQ(GetRebelCoreTag(m_Scope, Province(1), Tag("REB")), CCountryTag());
    Hold(1, "GER");
    Run("remove_core = REB");
    EXPECT_EQ(Cores(1), std::vector<std::string>{"SOV"});
    // The faction's own country is the one it rose in, not the one it stands for.
    EXPECT_EQ(turncoats.GetCountryTag(), Tag("GER"));
    Province(1).AddCore(Tag("ENG"), false);

    // Independence rebels stand for the country they free, wherever the
    // effect acts; they never take a province by secession.
    Rise("freedom");
    EXPECT_EQ(GetRebelCoreTag(m_Scope, Province(1), Tag("REB")), Tag("SOV"));
    EXPECT_EQ(GetRebelSecessionTag(m_Scope, Province(1)), CCountryTag());
    EXPECT_EQ(Describe("secede_province = REB"), "");
    m_Scope.SetProvince(2);
    EXPECT_EQ(Describe("add_core = REB"), "Cores: " + Y + "Bravo" + W);
    Run("add_core = REB");
    EXPECT_EQ(Cores(2), std::vector<std::string>{"SOV"});

    // Any other faction leaves the core to the rebels.
    Rise("plain");
    Run("add_core = REB secede_province = REB");
    EXPECT_EQ(Cores(2), (std::vector<std::string>{"SOV", "REB"}));
    EXPECT_EQ(Province(2).GetOwner(), Tag("GER"));
}
} // namespace
