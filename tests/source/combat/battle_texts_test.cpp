// The battle texts over small lists of units on the unit tests' map: the
// countries of a side, the counts by class, the unit lines with their limit,
// lost ships, bombing targets and percentage lines.

#include "source/units/unit_fixture.h"

#include "combat/battle_texts.h"
#include "orders/order.h"
#include "text/text_database.h"
#include "units/unit_list.h"
#include "worldgen/localisation_writer.h"

#include <gtest/gtest.h>

namespace
{
// The fixture's countries with names.
class CNamedCountries : public CCountryLookup
{
public:
    // Keeps a reference to the wrapped lookup, which must therefore outlive this object. Countries
    // and tags are passed through; names alone are answered here.
    explicit CNamedCountries(const CCountryLookup& inner) : m_Inner(inner) {}
    CCountry* GetCountryByIndex(int index) const override { return m_Inner.GetCountryByIndex(index); }
    CCountryTag GetTag(std::string_view text) const override { return m_Inner.GetTag(text); }
    std::string GetCountryName(int index) const override
    {
        // The position is the country's index, so the order has to match the fixture's countries.
        // An index outside 0 to 3 gives an empty name.
        static const char* const NAMES[] = {"Nobody", "Germany", "England", "Rebels"};
        return index >= 0 && index <= 3 ? NAMES[index] : std::string();
    }

private:
    const CCountryLookup& m_Inner;
};
} // namespace

// Adds named countries, a small set of unit types and a text table to the unit fixture, so the
// expected texts can be written out in full.
class BattleTextsTest : public UnitTest
{
protected:
    void SetUp() override
    {
        UnitTest::SetUp();
        // The flags decide the count a unit falls into: capital for CAP, is_sub for SUB, transport
        // for TRA, is_bomber for BOM. The file has to exist before the Load below.
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 100 }\n"
                  "battleship = { type = naval max_strength = 100 capital = yes }\n"
                  "submarine = { type = naval max_strength = 100 is_sub = yes }\n"
                  "transport_ship = { type = naval max_strength = 100 transport = yes }\n"
                  "interceptor = { type = air max_strength = 100 }\n"
                  "tactical_bomber = { type = air max_strength = 100 is_bomber = yes }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        // The templates print each placeholder beside its own label, so a number that lands in the
        // wrong place shows up in the comparison. Keys left out of this table come out as the key
        // itself, which the bombing test relies on.
        CTextDatabase::SetInstance(CTextDatabase::Build(
            BuildLocalisationTable({{"AND", "and"},
                                    {"AND_MORE", "..."},
                                    {"UNIT_ATTACK_INFO_NAVY", "CAP=$CAP$ SCR=$SCR$ TRA=$TRA$ SUB=$SUB$"},
                                    {"UNIT_ATTACK_INFO_ARMY", "MEN=$MEN$ UNIT=$UNIT$ BRIG=$BRIG$"},
                                    {"UNIT_ATTACK_INFO_AIR", "FIG=$FIG$ BOM=$BOM$ ROC=$ROC$"}}),
            1));
        CCountryTag::SetCountryLookup(&m_Named);
        SetUnitServices(&m_Viewer);
    }
    void TearDown() override
    {
        // Puts the fixture's own lookup back first, since the named one is a member of this test
        // and is destroyed with it.
        CCountryTag::SetCountryLookup(&m_Countries);
        UnitTest::TearDown();
    }
    CUnit& Division(const char* owner, const std::string& name)
    {
        CUnit& unit = MakeWith(LEVEL_DIVISION, 1, {"infantry_brigade"}, owner);
        unit.SetName(name);
        return unit;
    }

    // Wraps a member of the base class, which is already constructed when this one is initialised.
    CNamedCountries m_Named{m_Countries};
    CPlayerServices m_Viewer;
    CUnitList m_List;
};

TEST_F(BattleTextsTest, SideCountries)
{
    EXPECT_EQ(GetSideCountriesText(m_List), "");
    m_List.AddTail(&Division("GER", "1"));
    m_List.AddTail(&Division("GER", "2"));
    // Two divisions of one country name it once.
    EXPECT_EQ(GetSideCountriesText(m_List), "Germany");
    m_List.AddTail(&Division("ENG", "3"));
    EXPECT_EQ(GetSideCountriesText(m_List), "Germany and England");
    m_List.AddTail(&Division("REB", "4"));
    m_List.AddTail(&Division("REB", "5"));
    // Commas part the names up to the last, which gets "and"; the second REB division adds
    // nothing.
    EXPECT_EQ(GetSideCountriesText(m_List), "Germany, England and Rebels");
    // True asks for a closing full stop, but an empty list stays empty and gets none.
    EXPECT_EQ(JoinBattleNames({"A", "B", "C"}, true), "A, B and C.");
    EXPECT_EQ(JoinBattleNames({}, true), "");
}

TEST_F(BattleTextsTest, AttackInfoCountsByClass)
{
    // An empty list gives no text, even with the unit list asked for.
    EXPECT_EQ(GetUnitAttackInfoText(m_List, true), "");
    m_List.AddTail(&MakeWith(LEVEL_NAVY, 5, {"battleship", "battleship", "submarine"}));
    EXPECT_EQ(GetUnitAttackInfoText(m_List, false), "\nCAP=2 SCR=0 TRA=0 SUB=1");
    // The first unit picks the template. With a fleet in front the navy line stays as it was, and
    // the added wing does not appear in it.
    m_List.AddTail(&MakeWith(LEVEL_AIR, 1, {"interceptor", "tactical_bomber"}));
    EXPECT_EQ(GetUnitAttackInfoText(m_List, false), "\nCAP=2 SCR=0 TRA=0 SUB=1");

    // An army first: its line, the fleet counted but not shown.
    CUnitList mixed;
    CUnit& division = Division("GER", "First");
    // The expected text runs the same strength of 3 through FormatMenCount, so the test does not
    // depend on how strength is turned into men.
    division.GetSubUnits().front()->SetStrength(CFixedPoint(3));
    mixed.AddTail(&division);
    mixed.AddTail(&MakeWith(LEVEL_NAVY, 5, {"transport_ship"}));
    EXPECT_EQ(GetUnitAttackInfoText(mixed, false), "\nMEN=" + FormatMenCount(CFixedPoint(3)) + " UNIT=1 BRIG=1");

    CUnitList air;
    // One interceptor and two bombers give FIG=1 and BOM=2; brigades are counted here, not the
    // single wing that holds them.
    air.AddTail(&MakeWith(LEVEL_AIR, 1, {"interceptor", "tactical_bomber", "tactical_bomber"}));
    EXPECT_EQ(GetUnitAttackInfoText(air, false), "\nFIG=1 BOM=2 ROC=0");
    // With the unit list in front.
    EXPECT_EQ(GetUnitAttackInfoText(mixed, true).rfind(GetUnitLinesText(mixed, 999999), 0), 0u);
}

TEST_F(BattleTextsTest, UnitLinesKeepTheirLimit)
{
    // The middle row is the edge: six divisions at a limit of 6 fill all six lines and still get
    // the "...", though none is left out. Five stay below the limit and end without it.
    const struct
    {
        int divisions;
        int lines;
        bool more;
    } cases[] = {{10, 6, true}, {6, 6, true}, {5, 5, false}};
    for (const auto& c : cases)
    {
        CUnitList list;
        for (int i = 0; i < c.divisions; ++i)
            list.AddTail(&Division("GER", "D" + std::to_string(i)));
        const std::string text = GetUnitLinesText(list, 6);
        int lines = 0;
        // Each line opens with the owner's tag, so counting "@GER" counts lines; the search
        // resumes one character further on, so no match is found twice.
        for (std::size_t at = text.find("@GER"); at != std::string::npos; at = text.find("@GER", at + 1))
            ++lines;
        EXPECT_EQ(lines, c.lines) << c.divisions;
        const bool endsWithMore = text.size() >= 3 && text.compare(text.size() - 3, 3, "...") == 0;
        EXPECT_EQ(endsWithMore, c.more) << c.divisions;
        if (!c.more)
            EXPECT_EQ(text.back(), '\n');
    }

    // The local player's own army shows its first brigade's icon.
    m_Viewer.m_Player = Tag("GER");
    CUnitList one;
    one.AddTail(&Division("GER", "Twenty-five characters!!!"));
    // With the limit of 6 the name is cut to 20 characters and the line is closed by a line break.
    EXPECT_EQ(GetUnitLinesText(one, 6), "@GER \xA3infantry_brigade Twenty-five characte\n");
    // With the very large limit the name keeps its 25 characters and no line break follows;
    // several units are then joined as running text, as below.
    EXPECT_EQ(GetUnitLinesText(one, 999999), "@GER \xA3infantry_brigade Twenty-five characters!!!");
    // Another country's army unseen: no icon.
    CUnitList theirs;
    theirs.AddTail(&Division("ENG", "Tommies"));
    theirs.AddTail(&Division("ENG", "Jocks"));
    // Intelligence of 0 hides the brigade type from GER: the icon sign stays, with nothing after
    // it.
    Province(1)->SetIntelLevel(Tag("GER"), 0);
    EXPECT_EQ(GetUnitLinesText(theirs, 999999), "@ENG \xA3 Tommies and @ENG \xA3 Jocks");

    // A fleet gives a line per ship under the ship's own name.
    CUnit& fleet = MakeWith(LEVEL_NAVY, 5, {"battleship", "submarine"});
    fleet.GetSubUnits()[0]->SetName("Bismarck");
    fleet.GetSubUnits()[1]->SetName("U-47");
    CUnitList ships;
    ships.AddTail(&fleet);
    // The literal is split after \xA3 because a hex escape takes in all hex digits that follow,
    // and the "ba" of battleship would be read as part of it. The s of submarine is no hex digit
    // and needs no split.
    EXPECT_EQ(GetUnitLinesText(ships, 6), "@GER \xA3" "battleship Bismarck\n@GER \xA3submarine U-47\n");
    // Here the line break stands in front of the line, not behind it as in the unit list with a
    // limit.
    EXPECT_EQ(GetSubUnitLinesText({fleet.GetSubUnits()[1].get()}), "\n@GER \xA3submarine U-47");
}

TEST(BattleTexts, PercentLine)
{
    // Values are raw thousandths, so -250 reads -0.25. The number keeps its sign and the factor's
    // sign only turns the colour: with -1000 a loss is G and a gain R. Zero is Y without a sign.
    // 1239 gives 1.23, cut off and not rounded to 1.24.
    const struct
    {
        int value;
        int factor;
        const char* text;
    } cases[] = {
        {-250, 1000, "We: \xA7R-0.25\xA7W%"},
        {-250, -1000, "We: \xA7G-0.25\xA7W%"},
        {0, -1000, "We: \xA7Y" "0.00\xA7W%"},
        {1239, 1000, "We: \xA7G+1.23\xA7W%"},
        {1239, -1000, "We: \xA7R+1.23\xA7W%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPercentLine("We", CFixedPoint::FromRaw(c.value), c.factor), c.text) << c.value;
}

namespace
{
// A bombing mission that strikes the stockpiles of the goods it names.
class CStockpileRaid final : public COrder
{
public:
    // Takes a null unit, which is enough here because the text is built from what the order
    // strikes.
    CStockpileRaid(CUnit* unit, std::vector<int> goods) : COrder(unit, nullptr), m_Goods(std::move(goods)) {}
    int GetType() const override { return TOKEN_none; }
    bool IsValid() const override { return true; }
    void Start() override {}
    bool Execute() override { return true; }
    std::string GetStatusText() const override { return std::string(); }
    bool IsAssigned() const override { return false; }
    bool DestroysStock(int goods) const override
    {
        return std::find(m_Goods.begin(), m_Goods.end(), goods) != m_Goods.end();
    }
    // Says yes to all goods, so an output missing from the text is due to the province, where
    // nothing is produced.
    bool CutsOutput(int) const override { return true; }

private:
    std::vector<int> m_Goods;
};
} // namespace

TEST_F(BattleTextsTest, BombingTargetsNameTheStruckStockpiles)
{
    // No building is struck, no production runs in the province: only the
    // stockpiles, joined, with a full stop.
    const CStockpileRaid raid(nullptr, {0, 4});
    // Goods 0 and 4 appear as supplies and metal. BOMB_PROD_OFF and the goods' names are printed
    // as bare keys because the table has no entry for them, while "and" comes from it. The leading
    // space lets the text follow another.
    EXPECT_EQ(GetBombingTargetsText(raid, *Province(1)), " BOMB_PROD_OFF SUPPLIES_IRO and METAL_IRO.");
    // With no goods struck the whole text is empty, without the space or the full stop.
    EXPECT_EQ(GetBombingTargetsText(CStockpileRaid(nullptr, {}), *Province(1)), "");
}
