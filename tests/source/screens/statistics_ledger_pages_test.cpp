// The statistics ledger's pages of forces, riches, economy and politics on
// the tiny generated world, built from the running game: which countries
// and provinces get rows, what their cells show, how the rows are keyed and
// ordered, and the records a save may hold that name nothing.

#include "screens/ledger/statistics_ledger.h"

#include "application/in_game_idler.h"
#include "country/convoy.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "frontend/connect_request.h"
#include "gamestate/human_player.h"
#include "gui/ledger_table_model.h"
#include "gui/position_type.h"
#include "institutions/faction.h"
#include "institutions/goods_pool.h"
#include "institutions/ideology.h"
#include "institutions/government_position.h"
#include "institutions/minister.h"
#include "institutions/minister_type.h"
#include "rules/date.h"
#include "map/building.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "persistence/keywords.h"
#include "rules/goods_keys.h"
#include "rules/strategic_resource.h"
#include "screens/ledger/graphical_table_ledger.h"
#include "screens/ledger/ledger_page_values.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "worldgen/ledger_writer.h"

#include "valkenrathlib/persistence/script_test_support.h"
#include "ledger_screen_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
class StatisticsLedgerPagesTest : public LedgerScreenTest
{
protected:
    void SetUp() override
    {
        LedgerScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        PlayAs(Nth(1).GetTag());
    }
    void TearDown() override
    {
        // The ledger goes before the shell, and both go before the world is changed below.
        m_Ledger.reset();
        m_Shell.reset();
        // Relations hold bare pointers to the fixture's own alliance and vassal objects. They are
        // cleared in both directions before the fixture's members are destroyed, or a relation
        // that lives longer would point at freed memory.
        for (CCountry* country : State().GetCountries())
            for (CCountry* other : State().GetCountries())
                if (country != nullptr && other != nullptr)
                    if (CDiplomacyStatus* status = country->GetRelation(other->GetTag().GetIndex());
                        status != nullptr && (status->GetAlliance() == &m_Alliance ||
                                              status->GetDependency() == &m_Vassal))
                    {
                        // A relation that matches on either pointer has both cleared. Relations
                        // that refer to other alliances or dependencies are left as they are.
                        status->SetAlliance(nullptr);
                        status->SetDependency(nullptr);
                    }
        LedgerScreenTest::TearDown();
    }

    // The countries that can own land, in list order: neither the null
    // country nor the rebels.
    static CCountry& Nth(std::size_t index)
    {
        // Positions count from 1, so Nth(1) is the first playable country and the player. The
        // checked at() throws for a position past the end, and also for 0, where index - 1 wraps
        // to the largest value.
        std::vector<CCountry*> playable;
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetTag().IsValid() && country->GetTag().ToString() != "REB")
                playable.push_back(country);
        return *playable.at(index - 1);
    }
    static CCountry& Player() { return Nth(1); }

    static std::vector<CProvince*> LandProvinces()
    {
        std::vector<CProvince*> land;
        // Requires a positive province id and a land template, so neither an entry without a
        // template nor a sea province is dealt to a country.
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetProvinceID() > 0 && province->GetTemplate() != nullptr &&
                province->GetTemplate()->IsLand())
                land.push_back(province);
        return land;
    }

    // The land dealt round among the first countries, owner and controller.
    static void ShareLand(std::size_t countries)
    {
        std::size_t next = 0;
        for (CProvince* province : LandProvinces())
        {
            // With three countries the remainder runs 0, 1, 2, 0, so the provinces go to Nth(1),
            // Nth(2), Nth(3) and Nth(1) again. The count must be above 0, as it is a divisor.
            const CCountryTag tag = Nth(1 + next++ % countries).GetTag();
            province->ChangeOwner(tag);
            province->ChangeController(tag);
        }
    }

    // No country in a faction, allied to or dependent on another.
    static void Isolate()
    {
        for (CCountry* country : State().GetCountries())
        {
            if (country == nullptr)
                continue;
            // Factions are left one by one, and just by countries that are in one.
            if (country->GetFaction().IsValid())
                country->LeaveFaction(false);
            // Each pass clears this country's side of a relation; the other side is cleared when
            // the outer loop reaches the other country.
            for (CCountry* other : State().GetCountries())
                if (CDiplomacyStatus* status = other != nullptr ? country->GetRelation(other->GetTag().GetIndex()) : nullptr)
                {
                    status->SetAlliance(nullptr);
                    status->SetDependency(nullptr);
                }
        }
    }

    static CFaction& SomeFaction(int skip = 0)
    {
        // The counter is tested last and so goes down just for groups that are valid and have a
        // valid faction. Skip 0 gives the first such faction and skip 1 the second.
        for (const CIdeologyGroup* group : CIdeologyDataBase::GetInstance().GetGroups())
            if (group != nullptr && group->IsValid() && group->GetFaction().IsValid() && skip-- == 0)
                return const_cast<CFaction&>(group->GetFaction());
        // Records the failure but still returns a reference, because the return type leaves no way
        // to hand back nothing.
        ADD_FAILURE() << "no faction";
        return const_cast<CFaction&>(CIdeologyDataBase::GetInstance().GetGroups().front()->GetFaction());
    }

    void Ally(CCountry& first, CCountry& second)
    {
        // Each country keeps its own record of the other, so the alliance is entered on both
        // sides. Both point at the one alliance object of the fixture.
        first.GetRelation(second.GetTag().GetIndex())->SetAlliance(&m_Alliance);
        second.GetRelation(first.GetTag().GetIndex())->SetAlliance(&m_Alliance);
    }
    void MakeVassal(CCountry& overlord, CCountry& puppet)
    {
        // There is one vassal object for the whole fixture, so it can describe one pair at a time.
        // Before it is used for another pair, the relations that point at it must be cleared.
        m_Vassal.SetFirst(overlord.GetTag());
        m_Vassal.SetSecond(puppet.GetTag());
        puppet.GetRelation(overlord.GetTag().GetIndex())->SetDependency(&m_Vassal);
        overlord.GetRelation(puppet.GetTag().GetIndex())->SetDependency(&m_Vassal);
    }

    // The view is the ordered list of rows as shown, while GetRows finds a row by its key. Tests
    // of order use the view, tests of content use the key.
    const std::vector<CLedgerTableModel::TRow>& View() const { return m_Ledger->GetTableData()->GetView(); }
    std::vector<std::string> Headings() const
    {
        std::vector<std::string> headings;
        for (const SLedgerColumn& column : m_Ledger->GetTableData()->GetColumns())
            headings.push_back(column.m_Heading);
        return headings;
    }
    // Gives -1 for an unknown heading. Callers ask for a column above 0, which also rules out the
    // country column at 0.
    int ColumnOf(const std::string& heading) const
    {
        const std::vector<std::string> headings = Headings();
        const auto found = std::find(headings.begin(), headings.end(), heading);
        return found == headings.end() ? -1 : static_cast<int>(found - headings.begin());
    }
    // The pointer leads into the table's own storage, so the tests ask for the row again after
    // each refresh instead of keeping it.
    const CLedgerTableModel::TRow* RowOf(const std::string& key) const
    {
        const auto& rows = m_Ledger->GetTableData()->GetRows();
        const auto found = rows.find(key);
        return found == rows.end() ? nullptr : &found->second;
    }
    std::set<std::string> RowKeys() const
    {
        // Collected into a set, so the expected keys can be compared without regard to the order
        // of the rows.
        std::set<std::string> keys;
        for (const auto& [key, row] : m_Ledger->GetTableData()->GetRows())
            keys.insert(key);
        return keys;
    }
    static std::string CountryKey(const CCountry& country) { return MakeLedgerRowKey(country.GetTag().GetIndex()); }

    // Builds a unit in order: owner, sub-units, id, and last the move into the owner's list, which
    // yields the reference returned. The unit gets an id but its sub-units do not, so a test that
    // needs a registered sub-unit must register it.
    CUnit& AddUnit(CCountry& owner, int level, const std::vector<const CSubUnitDefinition*>& types)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->SetOwner(owner.GetTag());
        for (const CSubUnitDefinition* type : types)
        {
            // Two kinds of sub-unit are created: a ship for naval types, a regiment for every
            // other type, air included.
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(type->IsNaval() ? TOKEN_ship : TOKEN_regiment);
            subUnit->SetDefinition(*type);
            unit->AddSubUnit(std::move(subUnit));
        }
        unit->RegisterId(CUnit::TakeNewId());
        return owner.GetUnits().Add(std::move(unit));
    }

    // Finds the buildable type of the wanted kind after passing over skip matches; skip 1 gives
    // the second one. Null means there are too few, which the callers assert against.
    static const CSubUnitDefinition* FirstType(bool (CSubUnitDefinition::*kind)() const, int skip = 0)
    {
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            if (type != nullptr && type->IsValid() && (type->*kind)() && type->IsBuildable() && skip-- == 0)
                return type;
        return nullptr;
    }

    CAlliance m_Alliance;
    CVassal m_Vassal;
};
} // namespace

// Page 2 lists the player, its faction's members, its allies and its
// vassals, once each, but not its overlord as such; a player without land
// keeps its partners' rows. The counts are of brigades of buildable land
// types only.
TEST_P(StatisticsLedgerPagesTest, TheForcePagesListThePlayersSideAndCountItsBuildableTypes)
{
    // Dealing the land first makes sure all three countries exist; isolating them then removes
    // ties from the world's history that would add rows.
    ShareLand(3);
    Isolate();
    CCountry& member = Nth(2);
    CCountry& other = Nth(3);
    Player().JoinFaction(&SomeFaction(), false, false);
    member.JoinFaction(&SomeFaction(), false, false);
    Ally(Player(), member);
    // Here the player is the puppet. The relation is the same kind as with a vassal, so the page
    // has to look at which end the player holds.
    MakeVassal(other, Player());
    CStatisticsLedger& ledger = OpenLedger(2);
    EXPECT_EQ(RowKeys(), (std::set<std::string>{CountryKey(Player()), CountryKey(member)}))
        << "an ally in the faction is one row; the overlord has none";
    // The one vassal object is about to be reused with the player as overlord, so the old tie is
    // removed from both sides first.
    Player().GetRelation(other.GetTag().GetIndex())->SetDependency(nullptr);
    other.GetRelation(Player().GetTag().GetIndex())->SetDependency(nullptr);
    CCountry& vassal = other;
    MakeVassal(Player(), vassal);
    ledger.Refresh();
    EXPECT_EQ(RowKeys(), (std::set<std::string>{CountryKey(Player()), CountryKey(member), CountryKey(vassal)}));

    // The columns: the country, each buildable land type, the total.
    int landTypes = 0;
    // The condition is added as 0 or 1, so this counts the types that pass all four tests.
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        landTypes += type != nullptr && type->IsValid() && type->IsLand() && type->IsBuildable();
    ASSERT_EQ(static_cast<int>(Headings().size()), landTypes + 2);
    EXPECT_EQ(Headings().front(), GetLocalisedText("LEDGER_COUNTRY"));
    EXPECT_EQ(Headings().back(), GetLocalisedText("LEDGER_TOTAL"));
    const std::vector<SLedgerRect>& rects = ledger.GetTable()->GetHeaderHitRects();
    ASSERT_GE(rects.size(), 3u);
    EXPECT_EQ(rects[1].m_Left - rects[0].m_Left, 85) << "column 1 at 73 after the country at -12";
    EXPECT_EQ(rects[2].m_Left - rects[1].m_Right, -1) << "neighbours overlap by a pixel";

    // Two brigades of one type, a ship and a brigade of a type made
    // unbuildable add two to the vassal's row, and a type index outside the
    // database counts nowhere.
    const CSubUnitDefinition* brigade = FirstType(&CSubUnitDefinition::IsLand);
    // Takes the second buildable land type, so that making it unbuildable leaves the first, whose
    // column is measured, untouched. The cast is needed because the database hands out constant
    // definitions.
    CSubUnitDefinition* unbuildable = const_cast<CSubUnitDefinition*>(FirstType(&CSubUnitDefinition::IsLand, 1));
    const CSubUnitDefinition* ship = FirstType(&CSubUnitDefinition::IsNaval);
    ASSERT_TRUE(brigade != nullptr && unbuildable != nullptr && ship != nullptr);
    const int column = ColumnOf(brigade->GetShortName());
    ASSERT_GT(column, 0);
    // The country may already have units of this type from the world, so the count is measured
    // before and compared by difference.
    const int before = (*RowOf(CountryKey(vassal)))[static_cast<std::size_t>(column)].GetIntegerValue();
    const int totalBefore = RowOf(CountryKey(vassal))->back().GetIntegerValue();
    // This changes the definition in the shared database and not a copy, so the type counts as
    // unbuildable from here on. The earlier counts had to be taken before it.
    unbuildable->Read(*script_test::MakeTextReader("is_buildable = no"));
    ASSERT_FALSE(unbuildable->IsBuildable());
    AddUnit(vassal, LEVEL_DIVISION, {brigade, brigade, ship, unbuildable});
    ledger.Refresh();
    EXPECT_EQ(static_cast<int>(Headings().size()), landTypes + 1) << "the unbuildable type lost its column";
    // The column is looked up again, because a column that disappears in front of it shifts it one
    // to the left.
    const int moved = ColumnOf(brigade->GetShortName());
    ASSERT_GT(moved, 0);
    EXPECT_EQ((*RowOf(CountryKey(vassal)))[static_cast<std::size_t>(moved)].GetIntegerValue(), before + 2);
    // Not an equality, because the vassal's older brigades of the type made unbuildable leave the
    // total too. With 10 before, 3 of them of that type, the new total is 10 - 3 + 2 = 9, below
    // the limit of 12.
    EXPECT_LE(RowOf(CountryKey(vassal))->back().GetIntegerValue(), totalBefore + 2);
    int sum = 0;
    // Starts after the country cell and stops before the last one, so the total is not added to
    // itself.
    for (std::size_t cell = 1; cell + 1 < RowOf(CountryKey(vassal))->size(); ++cell)
        sum += (*RowOf(CountryKey(vassal)))[cell].GetIntegerValue();
    EXPECT_EQ(RowOf(CountryKey(vassal))->back().GetIntegerValue(), sum) << "the total is the row's sum";
    EXPECT_EQ(RowOf(CountryKey(vassal))->front().GetShieldFrame(), vassal.GetTag().GetIndex());

    // With the alliance ended and the player out of the faction, the
    // member has no row; a player without provinces keeps its vassal's row.
    member.GetRelation(Player().GetTag().GetIndex())->SetAlliance(nullptr);
    Player().LeaveFaction(false);
    // The player's provinces go to the former faction partner, both owner and controller, until
    // the player owns none.
    for (CProvince* province : LandProvinces())
        if (province->GetOwner() == Player().GetTag())
        {
            province->ChangeOwner(member.GetTag());
            province->ChangeController(member.GetTag());
        }
    // Confirms the setup, as the next check is about a player that no longer exists on the map and
    // must have no row of its own.
    ASSERT_FALSE(Player().Exists());
    ledger.Refresh();
    EXPECT_EQ(RowKeys(), (std::set<std::string>{CountryKey(vassal)}));

    ledger.OnNextPage();
    EXPECT_EQ(ledger.GetTable()->GetHeaderHitRects().size(), ledger.GetTableData()->GetColumns().size());
}

// Page 5 lists a ship only with a sinker that is a registered sub-unit; a
// row per ship, also for ships of one name.
TEST_P(StatisticsLedgerPagesTest, TheSunkShipsPageNeedsASubUnitAsSinker)
{
    ShareLand(2);
    OpenLedger(5);
    EXPECT_TRUE(View().empty()) << "none sunk yet";
    EXPECT_EQ(Headings().size(), 6u);

    // One ship type serves both the hunter and the four sunk ships, so the type cells can be
    // compared with a single name.
    const CSubUnitDefinition* shipType = FirstType(&CSubUnitDefinition::IsNaval);
    ASSERT_NE(shipType, nullptr);
    CUnit& hunters = AddUnit(Nth(2), LEVEL_NAVY, {shipType});
    const CSubUnit& hunter = *hunters.GetSubUnits().front();
    // AddUnit registers the unit alone. The ship needs an id of its own here to count as a
    // registered sinker.
    hunters.GetSubUnits().front()->RegisterId(CUnit::TakeNewId());
    // Four losses with the outcomes to tell apart: sunk by a ship, by nobody, by a whole unit, and
    // by a ship again under a repeated name.
    const struct
    {
        const char* m_Name;
        const CReferenceObject* m_Sinker;
    } sunk[] = {{"Twin", &hunter}, {"Lost at sea", nullptr}, {"Rammed", &hunters}, {"Twin", &hunter}};
    for (const auto& ship : sunk)
    {
        std::unique_ptr<CSubUnit> lost = CSubUnit::Create(TOKEN_ship);
        lost->SetDefinition(*shipType);
        lost->SetName(ship.m_Name);
        lost->SetOwner(Player().GetTag());
        lost->SetSunkBy(ship.m_Sinker);
        State().AddSunkShip(std::move(lost));
    }
    m_Ledger->Refresh();
    // The keys are the positions in the list of sunk ships, 0 and 3. Rows left out don't close the
    // gap, and the two ships called Twin stay separate.
    ASSERT_EQ(RowKeys(), (std::set<std::string>{MakeLedgerRowKey(0), MakeLedgerRowKey(3)}))
        << "no sinker, or a sinker that is a unit, gives no row";
    const CLedgerTableModel::TRow& row = *RowOf(MakeLedgerRowKey(3));
    EXPECT_EQ(row[0].GetText(), Player().GetTag().GetName());
    EXPECT_EQ(row[0].GetShieldFrame(), Player().GetTag().GetIndex());
    EXPECT_EQ(row[1].GetText(), "Twin");
    EXPECT_EQ(row[2].GetText(), shipType->GetShortName());
    EXPECT_EQ(row[3].GetText(), hunter.GetName());
    // Cell 0 carries the owner's shield and cell 5 the shield of the sinker's country, so both
    // sides of the loss are checked.
    EXPECT_EQ(row[5].GetShieldFrame(), Nth(2).GetTag().GetIndex());
}

// Pages 9 and 10 of eleven resources: nine columns, then two; rows in
// number order past row 10, short columns padded with blanks, and the
// tooltip's faction letter by the player's and the controller's factions.
TEST_P(StatisticsLedgerPagesTest, TheStrategicResourcePagesSplitTheResourcesAndExplainTheirControllers)
{
    ShareLand(3);
    Isolate();
    CStatisticsLedger& ledger = OpenLedger(10);
    EXPECT_TRUE(Headings().empty()) << "four resources leave page 10 without columns";
    EXPECT_TRUE(View().empty());

    CStrategicResourceDataBase& database = CStrategicResourceDataBase::GetInstance();
    // A count of 12 gives eleven resources to show, at indexes 1 to 11; index 0 takes no column.
    // Nine go to page 9, and indexes 10 and 11 are left for page 10.
    while (database.GetCount() < 12)
        database.Add(new CStrategicResource("extra_resource_" + std::to_string(database.GetCount()),
                                            database.GetCount(), -1));
    // Twelve provinces hold the first resource, land ones among them, the
    // first a province of another country than the player's; the rest the
    // tenth.
    std::vector<CProvince*> held = LandProvinces();
    ASSERT_GE(held.size(), 2u);
    // ShareLand gave the first land province to the player and the second to Nth(2). Swapping them
    // puts a foreign province at the front, whose controller can then change factions apart from
    // the player.
    std::swap(held[0], held[1]);
    // Adds the remaining provinces behind the land ones, passing over those already listed. At
    // least 13 are needed so that one is left for the tenth resource.
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetProvinceID() > 0 &&
            std::find(held.begin(), held.end(), province) == held.end())
            held.push_back(province);
    ASSERT_GE(held.size(), 13u);
    // The first twelve provinces get resource 1 and all others resource 10. Resources 2 to 9 stay
    // without a province, which leaves eight empty columns on page 9.
    for (std::size_t province = 0; province < held.size(); ++province)
        held[province]->SetStrategicResource(province < 12 ? *database.GetAt(1) : *database.GetAt(10));
    // The provinces were changed behind the lists kept per resource, so these are reset and
    // rebuilt before the page is shown.
    State().GetStrategicResourceAccess().Reset();
    State().GetStrategicResourceAccess().RebuildStrategicResourceProvinces(State().GetProvinces());
    const std::vector<CProvince*>& first = State().GetStrategicResourceAccess().GetResourceProvinces(1);
    ASSERT_EQ(first.size(), 12u);
    // Rows follow the order of the rebuilt list, which need not be that of held, so the row of the
    // foreign land province is searched for.
    const std::size_t landRow =
        static_cast<std::size_t>(std::find(first.begin(), first.end(), held.front()) - first.begin());

    ledger.OnPreviousPage();
    ASSERT_EQ(Headings().size(), 9u);
    EXPECT_EQ(Headings().front(), database.GetAt(1)->GetName());
    EXPECT_EQ(ledger.GetTableData()->GetColumns().front().m_IconName, "ledger_" + database.GetAt(1)->GetTag() + "_icon");
    ASSERT_EQ(View().size(), 12u);
    // Twelve rows are enough to show the difference between number and text order, where 10 would
    // come before 2.
    EXPECT_EQ(View()[10][0].GetRowKey(), MakeLedgerRowKey(10)) << "row 10 after row 9";
    EXPECT_EQ(View()[10][0].GetText(), "@" + first[10]->GetController().ToString() + " " + first[10]->GetName());
    EXPECT_EQ(View()[1][1].GetText(), " ") << "an empty column pads with a blank";
    EXPECT_EQ(View()[1][1].GetTooltip(), " ");
    const std::vector<SLedgerRect>& rects = ledger.GetTable()->GetHeaderHitRects();
    EXPECT_EQ(rects[1].m_Left - rects[0].m_Right, 12);

    // The player in no faction, the controller in none, in the player's
    // faction, or in another one.
    ASSERT_NE(held.front()->GetController().GetCountry(), nullptr);
    CCountry& controller = *held.front()->GetController().GetCountry();
    ASSERT_NE(&controller, &Player());
    // Each case names the two factions and the text expected after the controller's name. The byte
    // A7 starts a colour code and the letter after it picks the colour; an empty text means the
    // tooltip has no bracket at all.
    const struct
    {
        CFaction* m_Player;
        CFaction* m_Controller;
        const char* m_Part;
    } cases[] = {{nullptr, nullptr, ""},
                 {nullptr, &SomeFaction(), " \xA7W("},
                 {&SomeFaction(), &SomeFaction(), " \xA7G("},
                 {&SomeFaction(), &SomeFaction(1), " \xA7R("}};
    for (const auto& c : cases)
    {
        // The factions joined in the previous round are left first, so each case starts from two
        // countries without one.
        Isolate();
        if (c.m_Player != nullptr)
            Player().JoinFaction(c.m_Player, false, false);
        if (c.m_Controller != nullptr)
            controller.JoinFaction(c.m_Controller, false, false);
        ledger.Refresh();
        const std::string tooltip = View()[landRow][0].GetTooltip();
        // A reverse search limited to position 0 finds a match just at the very start, so this
        // tests how the tooltip begins.
        EXPECT_EQ(tooltip.rfind("\xA7G" + database.GetAt(1)->GetName() + "\xA7W ", 0), 0u) << tooltip;
        // Finds the place right behind the controller's name. The 5 covers the three bytes before
        // the name, a blank and a colour code of two, and the two bytes of the code after it.
        const std::size_t part = tooltip.find(" \xA7Y" + controller.GetTag().GetName() + "\xA7W") +
                                 controller.GetTag().GetName().size() + 5;
        if (*c.m_Part == '\0')
            EXPECT_EQ(tooltip.find('('), std::string::npos) << tooltip;
        else
            EXPECT_EQ(tooltip.compare(part, std::string(c.m_Part).size(), c.m_Part), 0) << tooltip;
        EXPECT_NE(tooltip.find(" \xA7Y" + held.front()->GetName() + "\xA7W\n"), std::string::npos) << tooltip;
    }

    // A sort by a resource column orders by the cells' texts.
    ledger.GetTableData()->SortBy(Headings().front(), true);
    // Comparing each row with the one before is enough to prove ascending order, and equal texts
    // are allowed.
    for (std::size_t row = 1; row < View().size(); ++row)
        EXPECT_LE(View()[row - 1][0].GetText(), View()[row][0].GetText());

    ledger.OnNextPage();
    EXPECT_EQ(Headings().size(), 2u) << "the tenth and eleventh resources";
    // Every province past the first twelve holds the tenth resource. With 20 provinces the page
    // would have 8 rows, and its second column would be blank.
    EXPECT_EQ(View().size(), held.size() - 12);
}

// Pages 6 and 7 list the provinces the player controls, not those it owns.
TEST_P(StatisticsLedgerPagesTest, TheTerritorialPagesListControlledProvincesWithTheirValues)
{
    ShareLand(2);
    std::vector<CProvince*> land = LandProvinces();
    ASSERT_GE(land.size(), 4u);
    CProvince* lost = nullptr;
    CProvince* taken = nullptr;
    for (CProvince* province : land)
    {
        // Once a lost province is found, later ones of the player reach the second test, but its
        // owner check turns them away. The search thus ends with one province of each side.
        if (lost == nullptr && province->GetOwner() == Player().GetTag())
            lost = province;
        else if (taken == nullptr && province->GetOwner() != Player().GetTag())
            taken = province;
    }
    ASSERT_TRUE(lost != nullptr && taken != nullptr);
    // Just the controllers change. Each province keeps its owner, so a page that went by ownership
    // would show exactly the wrong one of the two.
    lost->ChangeController(Nth(2).GetTag());
    taken->ChangeController(Player().GetTag());
    // Raw 2500 is 2.5 and raw 1 is 0.001, which must appear as 0.0. Good 5 is shown in cell 1 and
    // good 4 in cell 2, so the columns do not follow the goods' index.
    taken->GetCurrentProduction().Set(5, CFixedPoint::FromRaw(2500));
    taken->GetCurrentProduction().Set(4, CFixedPoint::FromRaw(1));

    CStatisticsLedger& ledger = OpenLedger(6);
    EXPECT_EQ(RowOf(MakeLedgerRowKey(lost->GetProvinceID())), nullptr) << "occupied by the enemy";
    const CLedgerTableModel::TRow* row = RowOf(MakeLedgerRowKey(taken->GetProvinceID()));
    ASSERT_NE(row, nullptr) << "occupied by the player";
    EXPECT_EQ(View().size(), static_cast<std::size_t>(Player().GetControlledProvinces().GetSize()));
    EXPECT_EQ((*row)[0].GetText(), taken->GetName());
    EXPECT_EQ((*row)[1].GetText(), "2.5") << "energy";
    EXPECT_EQ((*row)[2].GetText(), "0.0") << "a thousandth of metal";

    ledger.OnNextPage();
    std::vector<const CBuilding*> buildings;
    for (const CBuilding* building : CBuildingDataBase::GetInstance().GetEntries())
        if (building != nullptr && building->IsValid())
            buildings.push_back(building);
    // One column for each valid building, and one in front for the province's name.
    ASSERT_EQ(ledger.GetTableData()->GetColumns().size(), buildings.size() + 1);
    EXPECT_EQ(ledger.GetTableData()->GetColumns()[1].m_IconName, buildings.front()->GetKey() + "_icon");
    EXPECT_TRUE(ledger.GetTableData()->GetColumns()[1].m_Heading.empty());
    const CBuilding& sorted = *buildings.back();
    // Both sizes are raised to 9.0 in the last column, which makes this the province expected on
    // top after the descending sort.
    taken->GetBuilding(sorted.GetIndex())->SetSizes(CFixedPoint::FromRaw(9000), CFixedPoint::FromRaw(9000));
    ledger.Refresh();
    // The building columns have no heading, so the sort names the column by its icon. False asks
    // for descending order.
    ledger.GetTableData()->SortBy(sorted.GetKey() + "_icon", false);
    ASSERT_FALSE(View().empty());
    EXPECT_EQ(View().front()[0].GetRowKey(), MakeLedgerRowKey(taken->GetProvinceID()));
    EXPECT_EQ(View().front().back().GetText(), "9.0");
}

// Page 8 has its sixteen rows whatever the blocks hold; an amount of -0.1
// or less is an empty cell, and a saved sort comes back on every rebuild.
TEST_P(StatisticsLedgerPagesTest, TheFlowPageShowsEverySourceAndUse)
{
    ShareLand(2);
    CStatisticsLedger& ledger = OpenLedger(8);
    ASSERT_EQ(View().size(), 16u);
    // Cell 0 is the name of the row, so the amounts start at cell 1.
    for (const CLedgerTableModel::TRow& row : View())
        for (std::size_t cell = 1; cell < row.size(); ++cell)
            EXPECT_EQ(row[cell].GetText(), "0.0") << row[0].GetText();
    ASSERT_NE(RowOf("Into Network"), nullptr);
    EXPECT_EQ(RowOf("Into Network")->front().GetText(), GetLocalisedText("Into Network"));

    CGoodsPool& home = Player().GetGoods(COUNTRY_GOODS_HOME_PRODUCED);
    // Good 0 sits in cell 1, good 1 in cell 2 and good 2 in cell 3. Raw -100 is -0.1, right on the
    // limit, and raw -50 is -0.05, just above it.
    home.Set(0, CFixedPoint::FromRaw(-100));
    home.Set(1, CFixedPoint::FromRaw(-50));
    home.Set(2, CFixedPoint::FromRaw(12345));
    const std::string money = GetGoodsName(2);
    // The sort is saved in the game state under page 8 and not set on the table, so the refresh
    // has to read it from there.
    State().SetLedgerSlot(8, money, false);
    ledger.Refresh();
    const CLedgerTableModel::TRow& row = *RowOf("LEDGER_HOME_PRODUCED");
    EXPECT_TRUE(row[1].GetText().empty()) << "-0.1 has no number";
    EXPECT_EQ(row[2].GetKind(), CTableLedgerItem::KIND_NUMBER) << "-0.05 has one";
    EXPECT_EQ(row[3].GetText(), "12.3");
    // Going to the next page and back builds the table anew, which shows that the sort comes from
    // the saved slot and not from the old table.
    ledger.OnNextPage();
    ledger.OnPreviousPage();
    EXPECT_EQ(ledger.GetTableData()->GetSortColumnName(), money);
    EXPECT_FALSE(ledger.GetTableData()->IsAscending());
    // Its 12.3 is the largest amount in the sorted column where the other rows had 0.0, so in
    // descending order it comes first.
    EXPECT_EQ(View().front()[0].GetRowKey(), "LEDGER_HOME_PRODUCED");
}

// Page 11: a row per convoy by its id; an empty convoy reads zeros, and a
// port outside the map an empty name.
TEST_P(StatisticsLedgerPagesTest, TheConvoysPageShowsEveryConvoyOfThePlayer)
{
    ShareLand(2);
    // The convoys the world gave the player are removed, so the rows below are just those of this
    // test. The list is handed out as constant, hence the cast.
    while (!Player().GetConvoys().empty())
        const_cast<std::vector<std::unique_ptr<CConvoy>>&>(Player().GetConvoys()).pop_back();
    CStatisticsLedger& ledger = OpenLedger(11);
    EXPECT_TRUE(View().empty());
    EXPECT_EQ(Headings().size(), 9u);

    const std::vector<CProvince*> land = LandProvinces();
    // The convoy is moved into the country first and changed through the reference returned. Its
    // fixed id lets the test look its row up by key.
    CConvoy& empty = Player().AddConvoy(std::make_unique<CConvoy>(Player().GetTag()));
    empty.RegisterId(CID(CUnit::ID_TYPE, 700001));
    empty.SetPorts(land[0]->GetProvinceID(), land[1]->GetProvinceID());
    CConvoy& astray = Player().AddConvoy(std::make_unique<CConvoy>(Player().GetTag()));
    astray.RegisterId(CID(CUnit::ID_TYPE, 700002));
    // No province has this id. The row must still appear, with an empty name for the port, and not
    // be dropped.
    astray.SetPorts(999999, land[1]->GetProvinceID());
    astray.SetTransports(3);
    astray.SetDaily(4, CFixedPoint::FromRaw(1500));
    ledger.Refresh();
    ASSERT_EQ(View().size(), 2u);
    const CLedgerTableModel::TRow& first = *RowOf(MakeLedgerRowKey(700001));
    EXPECT_EQ(first[0].GetText(), land[0]->GetName());
    EXPECT_EQ(first[3].GetText(), "0");
    // Cells 4 and up are goods amounts with one decimal, while cells 2 and 3 count ships and are
    // shown as whole numbers.
    for (std::size_t cell = 4; cell < first.size(); ++cell)
        EXPECT_EQ(first[cell].GetText(), "0.0");
    const CLedgerTableModel::TRow& second = *RowOf(MakeLedgerRowKey(700002));
    EXPECT_TRUE(second[0].GetText().empty()) << "a port outside the map";
    EXPECT_EQ(second[2].GetText(), "3");
    EXPECT_EQ(second[4].GetText(), "1.5") << "metal first";
}

// Page 12: a row per minister and post he has a personality for; one
// answer to "possible" for all of a minister's rows, and at most one post
// held.
TEST_P(StatisticsLedgerPagesTest, ThePoliticiansPageListsEveryPostAMinisterCanFill)
{
    ShareLand(2);
    // The date is set before the country is prepared, and the list of possible ministers is
    // checked just after both.
    State().SetDate(COrvDate("1936.1.1.0"));
    Player().PrepareForNewGame();
    ASSERT_FALSE(Player().GetPossibleMinisters().IsEmpty());
    // The first minister may also fill two more posts, with the same
    // personality.
    CMinister& first = **Player().GetPossibleMinisters().begin();
    ASSERT_FALSE(first.GetPositions().IsEmpty());
    // The key is copied into a string before the minister reads more posts, so it doesn't depend
    // on the list of positions staying where it is.
    const std::string personality = (*first.GetPositions().begin()).m_Type->GetKey();
    std::string more;
    // Writes script lines of the form post = personality for posts he can't fill yet. Each line
    // has one equals sign, so counting them stops the loop after two lines.
    for (const CGovernmentPosition* position : CGovernmentPositionDataBase::GetInstance().GetEntries())
        if (position != nullptr && position->IsValid() && !first.CanTakePosition(*position) && more.size() < 200 &&
            std::count(more.begin(), more.end(), '=') < 2)
            more += position->GetKey() + " = " + personality + "\n";
    first.Read(*script_test::MakeTextReader(more));
    // He started with one post and the two read here were added to it. A reading that replaced the
    // old list would leave two.
    ASSERT_EQ(first.GetPositions().GetSize(), 3);
    OpenLedger(12);
    std::size_t expected = 0;
    const CMinister* several = nullptr;
    // Adds up the posts of all possible ministers, the number of rows expected, and keeps the
    // first minister with three posts or more for the closer look below.
    for (const CMinister* minister : Player().GetPossibleMinisters())
    {
        expected += static_cast<std::size_t>(minister->GetPositions().GetSize());
        if (minister->GetPositions().GetSize() >= 3 && several == nullptr)
            several = minister;
    }
    ASSERT_GT(expected, 0u);
    EXPECT_EQ(View().size(), expected) << "no row hides another";
    ASSERT_NE(several, nullptr);
    std::set<std::string> answers;
    int held = 0;
    int rows = 0;
    const std::string key = MakeLedgerRowKey(several->GetId().GetId());
    // A minister's rows share the key made from his id as their beginning, so they are picked out
    // by that prefix.
    for (const auto& [rowKey, row] : m_Ledger->GetTableData()->GetRows())
        if (rowKey.rfind(key, 0) == 0)
        {
            ++rows;
            // The answers go into a set, so equal ones fall together: one element at the end means
            // that every row gave the same answer.
            answers.insert(row[2].GetText());
            // Adds 1 for each row whose last cell names something other than none. More than one
            // would mean he holds two posts at once.
            held += row[4].GetText() != GetLocalisedText("LEDGER_NONE");
            EXPECT_EQ(row[0].GetText(), several->GetMinisterName());
        }
    EXPECT_EQ(rows, several->GetPositions().GetSize());
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_LE(held, 1);
    EXPECT_TRUE(*answers.begin() == GetLocalisedText("LEDGER_YES") || *answers.begin() == GetLocalisedText("LEDGER_NO"));

    // The ideology's own name for a country with a text of its own, else
    // its name.
    const CIdeology& ideology = several->GetIdeology();
    // A lookup that returns the key itself is taken as a sign that the country has no text of its
    // own, and the general name is then expected.
    for (const CCountry* country : State().GetCountries())
        if (country != nullptr && GetLocalisedText(ideology.GetKey() + "_" + country->GetTag().ToString()) !=
                                      ideology.GetKey() + "_" + country->GetTag().ToString())
            EXPECT_EQ(ideology.GetNameForCountry(country->GetTag()),
                      GetLocalisedText(ideology.GetKey() + "_" + country->GetTag().ToString()));
        else if (country != nullptr)
            EXPECT_EQ(ideology.GetNameForCountry(country->GetTag()), ideology.GetLocalisedName());
}

// Every icon a header names exists as an icon type, and every text the
// pages show exists.
TEST_P(StatisticsLedgerPagesTest, TheInterfaceFilesHoldEveryHeaderIconAndText)
{
    ShareLand(2);
    CStatisticsLedger& ledger = OpenLedger(2);
    for (int page = 2; page <= 12; ++page)
    {
        ledger.ShowPage(page);
        ASSERT_NE(ledger.GetTableData(), nullptr) << page;
        // Columns with a plain heading have no icon to find, so they are passed over.
        for (const SLedgerColumn& column : ledger.GetTableData()->GetColumns())
            if (column.m_HasIcon)
                EXPECT_NE(m_Gui->FindType(column.m_IconName), nullptr) << page << " " << column.m_IconName;
    }
    // Goes through the whole database and not just the columns shown, so a resource's icon is
    // checked even if its page would leave it out.
    for (const CStrategicResource* resource : CStrategicResourceDataBase::GetInstance().GetEntries())
        if (resource != nullptr && resource->IsValid())
            EXPECT_NE(m_Gui->FindType("ledger_" + resource->GetTag() + "_icon"), nullptr) << resource->GetTag();
    for (const char* key :
         {"LEDGER_TOTAL", "LEDGER_OWNER", "LEDGER_SHIP", "LEDGER_TYPE", "LEDGER_SINKER_NAME", "LEDGER_SINKER_TYPE",
          "LEDGER_SINKER_COUNTRY", "LEDGER_ENERGY", "LEDGER_METAL", "LEDGER_RARE", "LEDGER_OIL", "LEDGER_MP",
          "LEDGER_LEADER", "LEDGER_CATEGORY", "LEDGER_HOME_PRODUCED", "LEDGER_CONVOYED_IN", "LEDGER_CONVOYED_OUT",
          "LEDGER_REPAID_DEBT", "LEDGER_INCOMING_DEBT", "LEDGER_CONVERTED_TO", "LEDGER_CONVERTED_FROM",
          "LEDGER_PUPPET_FROM", "LEDGER_PUPPET_TO", "LEDGER_USED_INDUSTRY", "LEDGER_USED_TROOPS", "Into Network",
          "LEDGER_FROM_EXILES", "LEDGER_STOCKPILE", "LEDGER_TRADED_FOR", "LEDGER_TRADED_AWAY", "LEDGER_FROM",
          "LEDGER_TO", "LEDGER_TRANSPORTS", "LEDGER_ESCORTS", "LEDGER_NAME", "LEDGER_IDEOLOGY", "LEDGER_POSSIBLE",
          "LEDGER_PERSONALITY", "LEDGER_JOB", "LEDGER_YES", "LEDGER_NO", "LEDGER_NONE", "PW_STRAT_RESOURCES",
          "LEDGER_STRAT_RES_CONTROL_TOOLTIP_1", "LEDGER_STRAT_RES_CONTROL_TOOLTIP_2"})
    {
        const CTextEntry* entry = CTextDatabase::Get().FindEntry(key);
        EXPECT_TRUE(entry != nullptr && entry->IsDefined()) << key;
    }
    // A short name equal to the type's key with _short behind it is the bare text key, which would
    // show that the type has no text.
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (type != nullptr && type->IsValid())
            EXPECT_NE(type->GetShortName(), type->GetKey() + "_short") << type->GetKey();
}

// Runs on the tiny world like the military pages, with the world's size as part of each test's
// name.
INSTANTIATE_TEST_SUITE_P(Worlds, StatisticsLedgerPagesTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
