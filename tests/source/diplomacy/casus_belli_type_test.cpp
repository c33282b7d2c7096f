// Casus belli types: reading a type and the file with its peace order.

#include "diplomacy/casus_belli_type.h"

#include "persistence/keywords.h"
#include "script/event_scope.h"
#include "source/institutions/institutions_fixture.h"

namespace
{
// Loads casus belli types from script text and checks the parsed fields, the index each type gets
// and its place in the peace order. Each test fills the shared database through Types() and then
// looks types up by name or index. Problems in the input show up in the error lines or the set-up
// log. TearDown drops the database instance before the base fixture goes, so that types and
// indexes of one test do not reach the next.
class CasusBelliTypeTest : public CInstitutionsTest
{
protected:
    void TearDown() override
    {
        CCasusBelliTypeDataBase::SetInstance(nullptr);
        CInstitutionsTest::TearDown();
    }
    static CCasusBelliTypeDataBase& Types() { return CCasusBelliTypeDataBase::GetInstance(); }
};
} // namespace

TEST_F(CasusBelliTypeTest, ReadsEveryKey)
{
    Types().Load(Reader("peace_order = { conquer \"liberate\" }\n"
                        "conquer = {\n"
                        "  sprite_index = 0x10 is_valid = { } is_valid_join = { } prerequisites = { }\n"
                        "  allowed_regions = { } allowed_province = { } allowed_countries = { }\n"
                        "  peace_cost_factor = 0.5 penalty_factor = 2 threat = 3.25 truce_months = 24 months = 6\n"
                        "  po_annex = yes po_puppet = no po_annex = yes po_demand_region = yes\n"
                        "  is_triggered_only = yes mutual = yes always = yes handles_peace = yes is_civil_war = yes\n"
                        "  war_name = WAR country_desc = CD prov_desc = PD\n"
                        "  on_add = { dissent = 1 } on_completion = { dissent = 2 }\n"
                        "}\n"
                        "liberate = { sprite_index = ten po_concede_defeat = yes }\n"));
    // Two types are read but the count is 3, because index 0 holds the null type; conquer
    // therefore gets index 1.
    ASSERT_EQ(Types().GetCount(), 3);
    const CCasusBelliType& conquer = Types().GetByName("conquer");
    EXPECT_EQ(conquer.GetIndex(), 1);
    EXPECT_EQ(conquer.GetSpriteIndex(), 16);
    // Raw values are thousandths, so 0.5 reads as 500 and 3.25 as 3250.
    EXPECT_EQ(conquer.GetPeaceCostFactor().GetRaw(), 500);
    EXPECT_EQ(conquer.GetPenaltyFactor().GetRaw(), 2000);
    EXPECT_EQ(conquer.GetThreat().GetRaw(), 3250);
    EXPECT_EQ(conquer.GetTruceMonths(), 24);
    EXPECT_EQ(conquer.GetMonths(), 6);
    // An option set to yes is appended each time it occurs, so po_annex stands twice; po_puppet =
    // no adds nothing.
    EXPECT_EQ(conquer.GetPeaceOptions(), (std::vector<int>{TOKEN_po_annex, TOKEN_po_annex, TOKEN_po_demand_region}));
    EXPECT_TRUE(conquer.IsTriggeredOnly() && conquer.IsMutual() && conquer.IsAlways() && conquer.HandlesPeace() &&
                conquer.IsCivilWar());
    EXPECT_EQ(conquer.GetWarName(), "WAR");
    EXPECT_EQ(conquer.GetCountryDescription(), "CD");
    EXPECT_EQ(conquer.GetProvinceDescription(), "PD");
    EXPECT_FALSE(conquer.GetOnAdd().IsEmpty() || conquer.GetOnCompletion().IsEmpty());
    EXPECT_EQ(conquer.GetPeaceOrder(), 0);
    EXPECT_EQ(Types().GetByName("liberate").GetPeaceOrder(), 1);

    // A sprite index that is no number and an unknown key are reported.
    const CCasusBelliType& liberate = Types().GetByName("liberate");
    EXPECT_EQ(liberate.GetSpriteIndex(), 0);
    // Keys absent from the block keep their defaults: 60 months of truce and a cost factor of 1.
    EXPECT_EQ(liberate.GetTruceMonths(), 60);
    EXPECT_EQ(liberate.GetPeaceCostFactor().GetRaw(), 1000);
    EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(CasusBelliTypeTest, DatabaseAndPeaceOrder)
{
    Types().Load(Reader("a = { } b = { } a = { always = yes }\n"));
    const std::vector<std::string> setup = LogLines(LOG_CATEGORY_SETUP);
    // One line for the missing order, then one per slot: the null type, a, b and the second a.
    ASSERT_EQ(setup.size(), 5u);
    EXPECT_EQ(setup[0], "No peace execution order found in the casus belli file.\n");
    EXPECT_EQ(setup[1], "Casus Belli Types #0 tag = nocasusbelli\n");
    EXPECT_EQ(setup[4], "Casus Belli Types #3 tag = a\n");
    // The repeated a takes a new slot instead of overwriting slot 1, and the lookup by name finds
    // the later one.
    EXPECT_EQ(Types().GetByName("a").GetIndex(), 3);
    EXPECT_TRUE(Types().GetByName("a").IsAlways());
    // Index 4 is one past the last slot, 3. Lookups outside the range give an undefined type
    // instead of failing.
    for (const int index : {-1, 4, 1000})
        EXPECT_FALSE(Types().GetByIndex(index).IsDefined()) << index;
    EXPECT_FALSE(Types().GetByName("c").IsDefined());

    ClearLog();
    Types().Load(Reader("peace_order = { b a b } a = { } b = { } c = { }"));
    // Positions count from 0 and a repeated name keeps its last one: b stands at 0 and 2, so it
    // gets 2.
    EXPECT_EQ(Types().GetByName("b").GetPeaceOrder(), 2);
    EXPECT_EQ(Types().GetByName("a").GetPeaceOrder(), 1);
    EXPECT_EQ(LogLines(LOG_CATEGORY_SETUP)[0], "Could not find peace execution order for casus belli: c\n");

    // An empty condition holds in every scope; the null type never does.
    const CEventScope scope(0, nullptr);
    EXPECT_TRUE(Types().GetByName("a").IsValid(scope));
    EXPECT_FALSE(Types().GetByIndex(0).IsValid(scope));
    EXPECT_TRUE(ErrorLines().empty());
}
