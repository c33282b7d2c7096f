// The conditions on who holds a province and what stands in it, their
// texts and the goals they hand the computer opponent's strategy.

#include "script/province_feature_triggers.h"
#include "script/province_ownership_triggers.h"

#include "ai/ai_strategy.h"
#include "map/owner_area.h"
#include "map/port.h"
#include "map/province_building.h"
#include "map/rebel_faction.h"
#include "map/rebel_type.h"
#include "persistence/id_registry.h"
#include "script/event_scope.h"
#include "source/script/province_trigger_fixture.h"
#include "source/script/colour_letters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct SCase
{
    const char* m_Text;
    int m_Province;
    bool m_Holds;
};

class ProvinceTriggersTest : public CProvinceTriggerTest
{
protected:
    void Check(const std::vector<SCase>& cases) const
    {
        for (const SCase& c : cases)
            EXPECT_EQ(Holds(c.m_Text, c.m_Province), c.m_Holds) << c.m_Text << " in " << c.m_Province;
    }
    // The conquer and building goals of the strategy, as "conquer 5 100"
    // and "build fort 5 100".
    static std::vector<std::string> Goals(const CAIStrategy& strategy)
    {
        std::vector<std::string> goals;
        for (const CAIStrategy::SProvinceGoal& goal : strategy.GetConquer())
            goals.push_back("conquer " + std::to_string(goal.m_Province) + " " + std::to_string(goal.m_Value));
        for (const CAIStrategy::SBuildingGoal& goal : strategy.GetBuildings())
            goals.push_back("build " + goal.m_Building + " " + std::to_string(goal.m_Province) + " " +
                            std::to_string(goal.m_Value));
        return goals;
    }
};
} // namespace

TEST_F(ProvinceTriggersTest, OwnershipControlCoresAndCapitals)
{
    AddUnit(1, "GER");
    AddUnit(1, "ENG");
    AddUnit(2, "GER");
    const std::string past = std::to_string(PROVINCE_COUNT + 1);
    Check({
        // A tag that names no country is the null tag: unowned, uncontrolled.
        {"owned_by = XYZ", 6, true},
        {"owned_by = XYZ", 1, false},
        {"controlled_by = XYZ", 6, true},
        {"owned_by = XYZ", 0, false},
        {"controlled_by = XYZ", 0, false},
        {"owned_by = GER", 1, true},
        {"owned_by = this", 2, true},
        {"owned_by = from", 5, true},
        {"controlled_by = owner", 1, true},
        {"controlled_by = owner", 2, false},
        {"controlled_by = from", 2, true},
        // Country conditions by id; an id outside the map is false.
        {"owns = 2", 0, true},
        {"controls = 2", 0, false},
        {"controls = 1", 0, true},
        {"owns = 5", 0, false},
        {"owns = 0", 0, false},
        {"owns = -5", 0, false},
        {"capital = 1", 0, true},
        {"capital = 5", 0, false},
        {"province_id = 2", 2, true},
        {"province_id = 3", 2, false},
        // "REB" tests the scope's rebel faction, none here; "reb" is the tag.
        {"is_core = REB", 3, false},
        {"is_core = reb", 3, true},
        // An id tests that province against the scope's country in any scope.
        {"is_core = 5", 0, true},
        {"is_core = 5", 6, true},
        {"is_core = 1234", 0, false},
        {"is_core = ENG", 5, true},
        {"is_core = ENG", 1, false},
        {"is_core = this", 1, true},
        {"is_core = from", 1, false},
        {"is_core = yes", 5, true},
        {"is_capital = yes", 1, true},
        {"is_capital = yes", 2, false},
        {"is_capital = no", 2, true},
        {"is_capital = no", 6, true},
        {"not = { is_capital = no }", 5, true},
        {"empty = yes", 6, true},
        {"empty = no", 1, true},
        {"empty = no", 0, false},
        {"empty = yes", 0, false},
        // Units of any owners, or of the this-country.
        {"units_in_province = 0", 6, true},
        {"units_in_province = 0", 0, true},
        {"units_in_province = 2", 1, true},
        {"units_in_province = 2", 2, false},
        {"units_in_province = this", 2, true},
        {"units_in_province = this", 3, false},
        {"units_in_province = from", 1, true},
        {"country_units_in_province = ENG", 1, true},
        {"country_units_in_province = ENG", 2, false},
        // 1 borders 2 and 5, all owned; 5 borders the unowned 6; the value
        // is not consulted.
        {"has_empty_adjacent_province = yes", 1, false},
        {"has_empty_adjacent_province = yes", 5, true},
        {"has_empty_adjacent_province = no", 5, true},
        {"has_empty_adjacent_province = no", 1, false},
        {"has_empty_adjacent_province = yes", 0, false},
    });
    // Ids 0, -5 and one past the map name no province (is_core with 0 tests
    // the scope's province; capital and province_id compare ids only).
    for (const std::string& id : {std::string("0"), std::string("-5"), past})
        for (const char* keyword : {"owns", "controls", "capital", "province_id", "is_core"})
            for (int province : {0, 1})
            {
                const bool compared = std::string(keyword) == "province_id" && id == "0" && province == 0;
                if (!compared && !(id == "0" && std::string(keyword) == "is_core"))
                    EXPECT_FALSE(Holds(std::string(keyword) + " = " + id, province)) << keyword << " = " << id;
            }
    EXPECT_TRUE(Holds("is_core = 0", 1));
    EXPECT_TRUE(Holds("province_id = 0", 0));
    CEventScope capitalless = In(0);
    capitalless.SetCountry(Tag("SOV"));
    EXPECT_TRUE(ReadCondition("capital = 0")->IsTrue(capitalless));
}

TEST_F(ProvinceTriggersTest, FromIsTheScopesForUnitsAndTheRootsForCountryUnits)
{
    AddUnit(1, "ENG");
    CEventScope root = In(1);
    root.SetFromCountry(Tag("SOV"));
    // A scope reached by a switch, whose from-country is ENG.
    CEventScope inner = root;
    inner.SetFromCountry(Tag("ENG"));
    EXPECT_TRUE(ReadCondition("units_in_province = from")->IsTrue(inner));
    EXPECT_FALSE(ReadCondition("country_units_in_province = from")->IsTrue(inner));
    AddUnit(1, "SOV");
    EXPECT_TRUE(ReadCondition("country_units_in_province = from")->IsTrue(inner));
}

TEST_F(ProvinceTriggersTest, RebelCoresNeedARebelFactionByIdentity)
{
    CIdRegistry::GetInstance().SetMachineId(0, 1);
    const auto readType = [](const char* name, const char* text) {
        auto type = std::make_unique<CRebelType>(name);
        type->Read(*script_test::MakeTextReader(text));
        return type;
    };
    const auto plain = readType("plain", "independence = none\ndefection = none\n");
    const auto defecting = readType("defecting", "independence = none\ndefection = yes\n");
    const auto freedom = readType("freedom", "independence = yes\n");
    CRebelFaction plainFaction(plain.get(), Province(6), Tag("ENG"), Tag("GER"));
    CRebelFaction defectingFaction(defecting.get(), Province(6), Tag("GER"), Tag("GER"));
    plainFaction.CreateId();
    defectingFaction.CreateId();
    // Province 4 (GER's) rises: SOV, holding no land, has the first core
    // there (the country to free), ENG, holding 5, the next (the country to
    // defect to).
    COwnerArea area;
    Province(4)->SetOwnerArea(area);
    Province(4)->AddCore(Tag("SOV"));
    Province(4)->AddCore(Tag("ENG"));
    CRebelFaction freedomFaction(freedom.get(), Province(4), Tag("GER"), Tag("GER"));
    CRebelFaction turncoatFaction(defecting.get(), Province(4), Tag("GER"), Tag("GER"));
    ASSERT_EQ(freedomFaction.GetIndependence(), Tag("SOV"));
    freedomFaction.CreateId();
    turncoatFaction.CreateId();
    // A unit's identity is no faction.
    AddUnit(6, "GER");
    m_UnitObjects.back()->CreateId();

    const struct
    {
        CID m_Faction;
        int m_Province;
        bool m_Holds;
        std::string m_Shown;
    } cases[] = {
        // No faction: false, and the text names the scope's country.
        {CID(), 3, false, std::string("core of ") + Y + "German" + W + "\n"},
        {m_UnitObjects.back()->GetId(), 3, false, std::string("core of ") + Y + "German" + W + "\n"},
        // A faction of neither kind tests nothing and names its own country.
        {plainFaction.GetId(), 3, false, std::string("core of ") + Y + "English" + W + "\n"},
        // Province 6 has no core to defect to: false, and no text.
        {defectingFaction.GetId(), 6, false, ""},
        // Independence tests the country to free in any province.
        {freedomFaction.GetId(), 4, true, std::string("core of ") + Y + "Soviet" + W + "\n"},
        {freedomFaction.GetId(), 1, false, std::string("core of ") + Y + "Soviet" + W + "\n"},
        // Defection tests the tested province's own target: ENG in 4 (SOV
        // holds no land); GER in 5, ENG's; none in 1, GER's with GER's core only.
        {turncoatFaction.GetId(), 4, true, std::string("core of ") + Y + "English" + W + "\n"},
        {turncoatFaction.GetId(), 5, true, std::string("core of ") + Y + "German" + W + "\n"},
        {turncoatFaction.GetId(), 1, false, ""},
    };
    for (const auto& c : cases)
    {
        CEventScope scope = In(c.m_Province);
        scope.SetRebelFaction(c.m_Faction);
        const auto condition = ReadCondition("is_core = REB");
        EXPECT_EQ(condition->IsTrue(scope), c.m_Holds) << c.m_Faction.GetId();
        EXPECT_EQ(condition->GetChildren().front()->GetDescription(scope, false, 0), c.m_Shown)
            << c.m_Faction.GetId();
    }
    m_UnitObjects.back()->UnregisterId();
    plainFaction.UnregisterId();
    defectingFaction.UnregisterId();
    freedomFaction.UnregisterId();
    turncoatFaction.UnregisterId();
    Province(4)->SetOwnerArea(GetNullOwnerArea());
}

TEST_F(ProvinceTriggersTest, ProvinceIdsOutsideTheMapAreLoggedWhenRead)
{
    ReadCondition("owns = 1234\ncontrols = -5\ncapital = 0\nprovince_id = 3\nis_core = 99\nis_core = GER");
    const std::vector<std::string> lines = ErrorLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("\"owns\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("1234"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("line 1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[3].find("99"), std::string::npos) << lines[3];
    EXPECT_NE(lines[3].find("line 5"), std::string::npos) << lines[3];
}

TEST_F(ProvinceTriggersTest, GoalsOfOwnershipAndBuildings)
{
    Province(1)->SetBuildingLevel(Building("fort"), CFixedPoint(1), false);
    const struct
    {
        const char* m_Text;
        const char* m_Strategy;
        int m_Province;
        std::vector<std::string> m_Goals;
    } cases[] = {
        // Owned but occupied: the strategy keeps no goal of its own province.
        {"controls = 2", "GER", 0, {}},
        {"owns = 5", "GER", 0, {"conquer 5 100"}},
        {"owns = 1", "GER", 0, {}},
        {"not = { owns = 5 }", "GER", 0, {}},
        {"owns = 1234", "GER", 0, {}},
        // Only the scope's own strategy.
        {"owns = 5", "SOV", 0, {}},
        {"not = { owned_by = ENG }", "GER", 5, {"conquer 5 100"}},
        {"not = { owned_by = ENG }", "ENG", 5, {}},
        {"owned_by = GER", "GER", 5, {"conquer 5 100"}},
        {"owned_by = GER", "GER", 0, {}},
        // Buildings wherever they are missing, whoever owns the province.
        {"has_building = fort", "GER", 5, {"build fort 5 100"}},
        {"has_building = fort", "SOV", 5, {"build fort 5 100"}},
        {"has_building = fort", "GER", 1, {}},
        {"not = { has_building = fort }", "GER", 5, {}},
        {"has_building = castle", "GER", 5, {}},
        // The other keywords give nothing.
        {"units_in_province = 3", "GER", 5, {}},
        {"is_core = 6", "GER", 0, {}},
    };
    for (const auto& c : cases)
    {
        CAIStrategy strategy(Tag(c.m_Strategy));
        ReadCondition(c.m_Text)->CollectAIGoals(strategy, In(c.m_Province), false, 100);
        EXPECT_EQ(Goals(strategy), c.m_Goals) << c.m_Text << " for " << c.m_Strategy;
    }
}

TEST_F(ProvinceTriggersTest, FeaturesOfProvinces)
{
    Province(5)->SetPort(std::make_unique<CPort>(7));
    Province(5)->SetPortBlockaded(true);
    Province(1)->SetBuildingLevel(Building("fort"), CFixedPoint::FromRaw(1), false);
    Province(2)->SetBuildingLevel(Building("fort"), CFixedPoint::FromRaw(999), false);
    Province(3)->SetBuildingLevel(Building("fort"), CFixedPoint(1), false);
    CProvinceModifier& risky = Province(1)->GetModifier();
    ASSERT_TRUE(risky.SetValue(MODIFIER_LOCAL_REVOLT_RISK, CFixedPoint(5)));
    ASSERT_TRUE(Province(2)->GetModifier().SetValue(MODIFIER_LOCAL_REVOLT_RISK, CFixedPoint::FromRaw(5001)));
    ASSERT_TRUE(Province(3)->GetModifier().SetValue(MODIFIER_LOCAL_REVOLT_RISK, CFixedPoint(2)));
    ASSERT_TRUE(Province(3)->GetModifier().SetValue(MODIFIER_MINIMUM_REVOLT_RISK, CFixedPoint(6)));
    ASSERT_TRUE(Province(4)->GetModifier().SetValue(MODIFIER_MINIMUM_REVOLT_RISK, CFixedPoint(-6)));
    Province(1)->SetNationalism(CFixedPoint(3));
    Check({
        {"port = no", 1, true},
        {"port = yes", 5, true},
        {"not = { port = no }", 5, true},
        {"is_blockaded = yes", 5, true},
        {"is_blockaded = no", 1, true},
        // Any amount counts as having the building; levels are whole.
        {"has_building = fort", 1, true},
        {"has_building = fort", 4, false},
        {"has_building = factory", 1, false},
        {"has_building = castle", 1, false},
        {"fort = 1", 2, false},
        {"fort = 1", 3, true},
        {"fort = 2", 3, false},
        {"fort = 0", 4, true},
        {"fort = 0", 0, true},
        // Above the value, strictly; the minimum counts unless pure.
        {"revolt_risk = 5", 1, false},
        {"revolt_risk = 5", 2, true},
        {"revolt_risk = 5", 3, true},
        {"pure_revolt_risk = 5", 3, false},
        {"pure_revolt_risk = 5", 2, true},
        {"revolt_risk = -1", 4, true},
        {"revolt_risk = 0", 4, false},
        {"revolt_risk = 3000000", 2, false},
        {"nationalism = 2", 1, true},
        {"nationalism = 3", 1, false},
        // False without a province, whatever the value.
        {"port = no", 0, false},
        {"is_blockaded = no", 0, false},
        {"revolt_risk = -1", 0, false},
        {"pure_revolt_risk = -1", 0, false},
        {"nationalism = -1", 0, false},
        // "this" is the root's country's capital (1, in europe), not the owner's.
        {"continent = this", 2, true},
        {"continent = this", 5, false},
        {"continent = from", 5, true},
        {"continent = europe", 4, true},
        {"continent = Europe", 4, false},
        {"continent = atlantis", 6, true},
        {"continent = atlantis", 1, false},
        {"region = west", 5, true},
        {"region = west", 2, false},
        {"region = atlantis", 6, false},
        {"region = atlantis", 1, false},
    });
    // 3,000,000 whole points do not wrap in thousandths.
    ASSERT_TRUE(Province(2)->GetModifier().SetValue(MODIFIER_LOCAL_REVOLT_RISK, CFixedPoint::FromRaw(2000000000)));
    EXPECT_FALSE(Holds("revolt_risk = 3000000", 2));
    EXPECT_TRUE(Holds("revolt_risk = 1999999", 2));
}

TEST_F(ProvinceTriggersTest, Texts)
{
    const std::string p1 = std::string(Y) + "PROV1" + W;
    const struct
    {
        const char* m_Text;
        int m_Province;
        bool m_Negated;
        std::string m_Shown;
    } cases[] = {
        // A: the key first; ids outside the map in decimal.
        {"owns = 1", 0, false, "<OWNS>" + p1 + "\n"},
        {"owns = 1", 0, true, "<DO_NOT_OWN>" + p1 + "\n"},
        {"controls = 1234", 0, false, std::string("<HAVE_CONTROL_OVER>") + Y + "1234" + W + "\n"},
        {"capital = -5", 0, false, std::string("<THE_CAPITAL_IS>") + Y + "-5" + W + "\n"},
        {"province_id = 0", 0, true, std::string("<PROVINCE_IS_NOT>") + Y + "0" + W + "\n"},
        {"is_core = 1234", 5, false, std::string("<HAVE_CORE_IN>") + Y + "1234" + W + "\n"},
        {"is_core = 1", 5, true, "<HAVENT_CORE>" + p1 + "\n"},
        {"owned_by = ENG", 1, false, std::string("<OWNED_BY>") + Y + "England" + W + "\n"},
        {"controlled_by = owner", 1, true, std::string("<NOT_CONTROLLED_BY>") + Y + "its owner" + W + "\n"},
        {"revolt_risk = 5", 1, false, std::string("<REVOLT_RISK_HIGHER_THAN>") + Y + "5" + W + "\n"},
        {"nationalism = 7", 1, true, std::string("<NATIONALISM_LOWER_THAN>") + Y + "7" + W + "\n"},
        // P: the parameters, then the tail.
        {"is_core = ENG", 1, false, std::string("core of ") + Y + "English" + W + "\n"},
        {"is_core = 0", 1, true, std::string("no core of ") + Y + "German" + W + "\n"},
        {"is_core = REB", 3, false, std::string("core of ") + Y + "German" + W + "\n"},
        {"units_in_province = 2", 1, false, "units in " + p1 + " >= " + Y + "2" + W + "\n"},
        {"units_in_province = from", 1, true, std::string(Y) + "England" + W + " not in " + p1 + W + "\n"},
        {"country_units_in_province = ENG", 1, false, "England has units in PROV1"},
        {"country_units_in_province = this", 1, true, "Germany has no units in PROV1"},
        {"has_building = fort", 1, false, std::string("has ") + Y + "Fort" + W + " in " + p1 + "\n"},
        {"has_building = castle", 1, true, std::string("lacks ") + Y + "castle" + W + " in " + p1 + "\n"},
        // B: the object first; the key from the value and the negation.
        {"is_capital = no", 1, true, p1 + "<IS_CAPITAL>\n"},
        {"is_capital = yes", 1, true, p1 + "<IS_NOT_CAPITAL>\n"},
        {"empty = yes", 1, false, p1 + "<IS_EMPTY>" + W + "\n"},
        {"empty = yes", 1, true, p1 + "<IS_NOT_EMPTY>\n"},
        {"empty = no", 1, true, p1 + "<IS_EMPTY>" + W + "\n"},
        {"port = no", 1, true, "<HAVE_A_PORT_IN>" + p1 + "\n"},
        {"port = yes", 1, true, "<HAVE_NOT_A_IN>" + p1 + "\n"},
        {"is_blockaded = yes", 1, false, p1 + " <HAVE_BLOCKADE_IN>\n"},
        {"has_empty_adjacent_province = no", 1, false, "<HAVE_EMPTY_ADJACENT_PROVINCE>\n"},
        {"fort = 2", 1, true, std::string(Y) + "Fort" + W + "<BUILDING_LOWER_THAN>" + Y + "2" + W + "\n"},
        {"continent = europe", 1, false, p1 + "<IS_ON_THE_CONTINET>" + Y + "Europe" + W + "\n"},
        {"continent = atlantis", 1, true, p1 + "<IS_NOT_ON_THE_CONTINET>" + Y + "atlantis" + W + "\n"},
        {"region = west", 1, false, p1 + "<IS_IN_REGION>" + Y + "The West" + W + "\n"},
        {"region = atlantis", 1, true, p1 + "<IS_NOT_IN_THE_REGION>" + Y + "atlantis" + W + "\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.m_Text, c.m_Province, c.m_Negated), c.m_Shown) << c.m_Text;
    // A capital off every continent shows no name.
    Country("GER").SetCapital(6);
    EXPECT_EQ(Text("continent = this", 1), p1 + "<IS_ON_THE_CONTINET>" + Y + W + "\n");
}
