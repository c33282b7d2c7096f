// The brigade view on the tiny generated world: the badge and buttons each
// kind of sub-unit gets, the name it commits when it closes, the rows of its
// statistics list, the ships a ship sank and the question before a ship
// becomes the pride of the fleet.

#include "screens/brigade/brigade_view.h"
#include "screens/brigade/confirm_make_pride.h"
#include "screens/brigade/sunken_ships_view.h"

#include "gui/edit_box.h"
#include "rules/defines.h"
#include "unitcommands/disband_commands.h"
#include "unitcommands/upgrade_commands.h"
#include "units/owned_units.h"
#include "units/unit_adjuster.h"
#include "worldgen/combat_view_writer.h"
#include "worldgen/gui_writer.h"

#include "unit_panel_fixture.h"

#include <gtest/gtest.h>

namespace
{
// Drives the sub-unit screens the way a player would and checks what they show and post. Most
// tests make a sub-unit through the fixture, open a view on it, and read widgets by name or count
// the commands that reached the queue. The fixture keeps a single view in m_View. Closing is part
// of what is tested, because the view posts its rename and leaves the shell's open list while it
// is destroyed. The statistics, adjuster and model texts are checked directly on the functions
// that build them.
constexpr const char* YELLOW = "\xA7Y";
constexpr const char* WHITE = "\xA7W";

// A plain TEST, since the cleaning works on a bare string and needs neither a world nor a window.
TEST(BrigadeViewNames, TheCommittedNameIsTrimmedAndClean)
{
    // Blanks, tabs and line ends go at both ends, while quotes and control characters go anywhere.
    // The blank inside a name stays: only the \x01 byte leaves "Graf\x01 Spee". A name of blanks
    // alone becomes empty, which the view later treats as no name.
    const std::pair<const char*, const char*> names[] = {{"  Hood  ", "Hood"},     {"\tBismarck\r\n", "Bismarck"},
                                                         {"   ", ""},              {"Ark \"Royal\"", "Ark Royal"},
                                                         {"Graf\x01 Spee", "Graf Spee"}, {"", ""}};
    for (const auto& [typed, committed] : names)
        EXPECT_EQ(brigade_statistics::CleanName(typed), committed) << typed;
}

// Holds the open view and the helpers that pick sub-units by kind. The world, the shell and the
// posted commands come from the base fixture.
class BrigadeViewTest : public UnitPanelRowsTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override
    {
        // This list replaces the base's rather than adding to it, so a window definition a test
        // needs has to be named here, the unit panel's own file included.
        return {UNIT_PANEL_GUI_PATH, COMBAT_VIEW_GUI_PATH, DIALOG_GUI_PATH};
    }
    void TearDown() override
    {
        // The view is built on the shell and still uses it while closing, to post a rename and to
        // leave the open list, so it has to go before the base tears down.
        m_View.reset();
        UnitPanelRowsTest::TearDown();
    }

    // Returns the first valid type in database order that fits, or null when none does. A negative
    // pride accepts either answer of CanBePride, 1 asks for a type that may be the pride, and 0
    // for one that may not.
    static const CSubUnitDefinition* FindType(bool naval, bool air, int pride)
    {
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            if (type->IsValid() && type->IsNaval() == naval && type->IsAir() == air &&
                (pride < 0 || type->CanBePride() == (pride == 1)))
                return type;
        return nullptr;
    }
    // Each call makes a new navy with one sub-unit, so two calls give two distinct ships. By
    // default the type may become the pride, which the button and question tests depend on.
    CSubUnit& Ship(int pride = 1)
    {
        const CSubUnitDefinition* type = FindType(true, false, pride);
        EXPECT_NE(type, nullptr);
        return *MakeUnit(LEVEL_NAVY, {type}).GetSubUnits().front();
    }
    CSubUnit& Brigade() { return *UpgradableDivision(1).GetSubUnits().front(); }
    CBrigadeView& Open(CSubUnit& subUnit)
    {
        // The new view is built before the assignment destroys the old one, so the old view's
        // closing work runs second. Widget pointers taken from the earlier window are dead after
        // this line.
        m_View = std::make_unique<CBrigadeView>(subUnit, *m_Shell);
        EXPECT_NE(m_View->GetWindow(), nullptr);
        return *m_View;
    }
    // The value of the first row of the label.
    std::string ValueOf(const std::vector<brigade_statistics::TRow>& rows, const char* key) const
    {
        for (const auto& [label, value] : rows)
            if (label == Rendered(key))
                return value;
        return "<none>";
    }
    static CSubUnitDefinition& OwnType(CSubUnit& subUnit)
    {
        // The sub-unit's own record, which its upgrades shape.
        return const_cast<CSubUnitDefinition&>(subUnit.GetType());
    }

    std::unique_ptr<CBrigadeView> m_View;
};

// The badge of the kind: 0 → 1, 1.0 → 2, 15 and 25 → 4, 35 → 6, 100 → 11;
// the pride of the fleet counts its bonus.
TEST_P(BrigadeViewTest, TheBadgeShowsTheExperienceOfTheKind)
{
    // Experience is set in raw thousandths: 1000 is 1.0 and 35000 is 35. The pair 15000 and 25000
    // shows two values sharing one badge.
    const std::pair<int, int> badges[] = {{0, 1}, {1000, 2}, {15000, 4}, {25000, 4}, {35000, 6}, {100000, 11}};
    for (const auto& [experience, frame] : badges)
    {
        CSubUnit& brigade = Brigade();
        brigade.SetExperience(CFixedPoint::FromRaw(experience));
        const CWindow* window = Open(brigade).GetWindow();
        // Only the icon of the sub-unit's own kind may show; frame 0 stands for an icon that is
        // not shown.
        EXPECT_EQ(FrameOf(window, "unit_experience_land"), frame) << experience;
        EXPECT_EQ(FrameOf(window, "unit_experience_air"), 0);
        EXPECT_EQ(FrameOf(window, "unit_experience_naval"), 0);
    }
    CSubUnit& ship = Ship();
    // With no experience of its own, the ship's badge comes from the bonus alone. The expected
    // frame is computed from the define, so changing the define does not break the test.
    ship.SetExperience(CFixedPoint());
    ship.SetPride(true);
    const int bonus = MilitaryDefine(EMilitaryDefine::PRIDE_BONUS_EXP).GetRaw();
    EXPECT_EQ(FrameOf(Open(ship).GetWindow(), "unit_experience_naval"),
              brigade_figures::GetExperienceFrame(bonus));
    EXPECT_EQ(FrameOf(m_View->GetWindow(), "unit_experience_land"), 0);
}

// A brigade has neither ship button; a ship that sank nothing cannot list
// its victims; a type that may not be the pride hides that button; the
// pride itself has it disabled.
TEST_P(BrigadeViewTest, TheShipButtonsFollowTheKindAndThePride)
{
    ASSERT_TRUE(Open(Brigade()).Update());
    EXPECT_EQ(FrameOf(m_View->GetWindow(), "sunk"), 0);
    EXPECT_EQ(FrameOf(m_View->GetWindow(), "make_pride"), 0);
    CSubUnit& ship = Ship();
    ASSERT_TRUE(Open(ship).Update());
    const auto* sunk = dynamic_cast<const CButton*>(m_View->GetWindow()->FindButton("sunk"));
    const auto* pride = dynamic_cast<const CButton*>(m_View->GetWindow()->FindButton("make_pride"));
    ASSERT_TRUE(sunk != nullptr && pride != nullptr);
    // Having no victims disables the button but leaves it visible, unlike the brigade above, where
    // it is not shown at all.
    EXPECT_TRUE(sunk->IsVisible() && sunk->IsDisabled());
    EXPECT_TRUE(pride->IsVisible() && !pride->IsDisabled());
    ship.SetPride(true);
    // The button pointer from before is read again without reopening, so Update has to refresh the
    // existing window in place.
    ASSERT_TRUE(m_View->Update());
    EXPECT_TRUE(pride->IsDisabled());
    // The world may have no ship type barred from being the pride, and then this case is skipped.
    if (const CSubUnitDefinition* plain = FindType(true, false, 0))
    {
        ASSERT_TRUE(Open(*MakeUnit(LEVEL_NAVY, {plain}).GetSubUnits().front()).Update());
        EXPECT_EQ(FrameOf(m_View->GetWindow(), "make_pride"), 0);
    }
}

// The name is posted when the view closes, trimmed; blanks and the
// unchanged name post nothing, nor does a sub-unit lost meanwhile.
TEST_P(BrigadeViewTest, TheTypedNameIsCommittedAsTheViewCloses)
{
    // A null second entry marks a text that must post nothing.
    const std::pair<const char*, const char*> typed[] = {{"  Iron Guard  ", "Iron Guard"}, {"   ", nullptr}};
    for (const auto& [text, committed] : typed)
    {
        CSubUnit& brigade = Brigade();
        Open(brigade).GetWindow()->FindEditBox(CBrigadeView::NAME_BOX)->SetText(text);
        // Counted after typing and just before closing, so the renames found come from the closing
        // alone.
        const std::size_t before = Posted().size();
        m_View.reset();
        const std::vector<const CRenameSubUnitCommand*> renames = PostedOf<CRenameSubUnitCommand>(before);
        ASSERT_EQ(renames.size(), committed != nullptr ? 1U : 0U) << text;
        if (committed != nullptr)
            EXPECT_EQ(renames.front()->GetNewName(), committed);
    }
    CSubUnit& unchanged = Brigade();
    Open(unchanged);
    std::size_t before = Posted().size();
    m_View.reset();
    EXPECT_TRUE(PostedOf<CRenameSubUnitCommand>(before).empty());

    CUnit& division = UpgradableDivision(1);
    CSubUnit& lost = *division.GetSubUnits().front();
    // Open builds the view directly, so the id is put on the shell's list by hand; otherwise the
    // last check would pass on a list that was empty all along.
    m_Shell->GetOpenBrigadeViews().push_back(lost.GetId());
    Open(lost).GetWindow()->FindEditBox(CBrigadeView::NAME_BOX)->SetText("Gone");
    // The sub-unit goes with its division, so lost must not be used past this line. The view
    // reports the loss by returning false from Update, and "Gone", though a proper new name, is
    // not posted.
    State().DestroyUnit(division, false, true);
    EXPECT_FALSE(m_View->Update());
    before = Posted().size();
    m_View.reset();
    EXPECT_TRUE(PostedOf<CRenameSubUnitCommand>(before).empty());
    EXPECT_TRUE(m_Shell->GetOpenBrigadeViews().empty()) << "the view leaves the open list";
}

// One table for the kinds: the rows each gets and how its figures read.
TEST_P(BrigadeViewTest, TheStatisticsListReadsTheOwnTypeRecord)
{
    CSubUnit& brigade = Brigade();
    CSubUnitDefinition& land = OwnType(brigade);
    // The figures are raw thousandths with their own formats: 300 reads 30.0%, 855 reads 85%
    // because the half is cut and not rounded up, and 4500 reads 4.50. Experience 12345 likewise
    // reads 12.3.
    land.SetStatistic(STAT_DEFAULT_MORALE, CFixedPoint::FromRaw(300));
    land.SetStatistic(STAT_SOFTNESS, CFixedPoint::FromRaw(855));
    land.SetStatistic(STAT_MAXIMUM_SPEED, CFixedPoint::FromRaw(4500));
    brigade.SetExperience(CFixedPoint::FromRaw(12345));
    std::vector<brigade_statistics::TRow> rows = brigade_statistics::GetRows(brigade);
    EXPECT_EQ(rows.front().first, Rendered("UNIT_STATS"));
    EXPECT_EQ(ValueOf(rows, "DEFAULT_MORALE"), "30.0%");
    EXPECT_EQ(ValueOf(rows, "SOFTNESS"), "85%");
    EXPECT_EQ(ValueOf(rows, "MAXIMUM_SPEED"), "4.50" + Rendered("KPH"));
    EXPECT_EQ(ValueOf(rows, "BV_EXPERIENCE"), "12.3");
    EXPECT_EQ(ValueOf(rows, "HULL"), "<none>") << "a brigade has no ship rows";
    // Negative experience reads as zero, not as -0.5.
    brigade.SetExperience(CFixedPoint::FromRaw(-500));
    EXPECT_EQ(ValueOf(brigade_statistics::GetRows(brigade), "BV_EXPERIENCE"), "0.0");

    CSubUnit& ship = Ship();
    rows = brigade_statistics::GetRows(ship);
    EXPECT_EQ(ValueOf(rows, "MAX_STRENGTH"), "<none>");
    EXPECT_EQ(ValueOf(rows, "SOFTNESS"), "<none>");
    EXPECT_NE(ValueOf(rows, "HULL"), "<none>");
    EXPECT_NE(ValueOf(rows, "RANGE").find(Rendered("KM")), std::string::npos);
    // Upgrade rows would follow the models row, so it is the last one only for a ship without
    // upgrades.
    if (ship.GetUpgrades().empty())
        EXPECT_EQ(rows.back().first, Rendered("UNIT_MODELS")) << "no technology upgrades the ship";

    if (const CSubUnitDefinition* air = FindType(false, true, -1))
    {
        rows = brigade_statistics::GetRows(*MakeUnit(LEVEL_AIR, {air}).GetSubUnits().front());
        EXPECT_NE(ValueOf(rows, "STRATEGIC_ATTACK"), "<none>");
        EXPECT_EQ(ValueOf(rows, "HULL"), "<none>");
    }
}

TEST_P(BrigadeViewTest, AdjustersAddARowPerValueThatIsNotZero)
{
    CUnitAdjuster night;
    // Thousandths become a signed percentage with two decimals: -200 is -0.2, shown as -20.00%.
    // The three zero values add no row.
    night.SetAttack(CFixedPoint::FromRaw(-200));
    std::vector<brigade_statistics::TRow> rows;
    brigade_statistics::AddAdjusterRows(rows, "Night", night);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0], (brigade_statistics::TRow{"Night " + Rendered("UA_ATTACK"), "-20.00%"}));
    CUnitAdjuster all;
    all.SetAttack(CFixedPoint::FromRaw(100));
    all.SetDefence(CFixedPoint::FromRaw(-50));
    all.SetMovement(CFixedPoint::FromRaw(1));
    // Attrition is already in percent and is not multiplied by 100: 2500 reads +2.50%, while an
    // attack of 100 reads +10.00%.
    all.SetAttrition(CFixedPoint::FromRaw(2500));
    rows.clear();
    brigade_statistics::AddAdjusterRows(rows, "Fort", all);
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[0].second, "+10.00%");
    EXPECT_EQ(rows[1].second, "-5.00%");
    EXPECT_EQ(rows[2].second, "+0.10%");
    EXPECT_EQ(rows[3], (brigade_statistics::TRow{"Fort " + Rendered("UA_ATTRITION"), "+2.50%"}));
    rows.clear();
    brigade_statistics::AddAdjusterRows(rows, "River", CUnitAdjuster());
    EXPECT_TRUE(rows.empty());
}

TEST_P(BrigadeViewTest, TheModelTextNamesTheTypeWithoutAModel)
{
    CSubUnit& brigade = Brigade();
    // Whether a model is found depends on the generated world, so both forms are accepted: the
    // bare type name, or the model's name in brackets between colour codes, with a line break.
    const std::string model = brigade_statistics::GetNearestModelName(brigade);
    const std::string text = brigade_statistics::GetModelText(brigade);
    if (model.empty())
        EXPECT_EQ(text, brigade.GetType().GetName());
    else
        EXPECT_EQ(text, std::string("(") + YELLOW + model + WHITE + ")\n");
    EXPECT_EQ(TextOf(Open(brigade).GetWindow(), "label"), text);
}

// A ship that sank three lists exactly those, in the order they were lost;
// another ship's victim is not among them.
TEST_P(BrigadeViewTest, AShipListsTheShipsItSankInTheirOrder)
{
    CSubUnit& hunter = Ship();
    CSubUnit& other = Ship();
    const CSubUnitDefinition& type = hunter.GetType();
    std::vector<std::string> names;
    // Four ships are lost and number 2 falls to the other ship, so the hunter's list must read
    // Lost 0, Lost 1, Lost 3.
    for (int index = 0; index < 4; ++index)
    {
        std::unique_ptr<CSubUnit> lost = CSubUnit::Create(TOKEN_ship);
        lost->RegisterId(CUnit::TakeNewId());
        lost->SetDefinition(type);
        lost->SetOwner(m_Player->GetTag());
        lost->SetName("Lost " + std::to_string(index));
        lost->SetSunkBy(index == 2 ? &other : &hunter);
        if (index != 2)
            names.push_back(lost->GetName().GetString());
        // The state takes ownership here, so the name is read before the move; lost is null
        // afterwards.
        State().AddSunkShip(std::move(lost));
    }
    ASSERT_TRUE(Open(hunter).Update());
    EXPECT_FALSE(dynamic_cast<const CButton*>(m_View->GetWindow()->FindButton("sunk"))->IsDisabled());
    CSunkenShipsView view(hunter, *m_Shell);
    ASSERT_NE(view.GetWindow(), nullptr);
    std::vector<std::string> listed;
    for (CStandardlistboxItem* row : view.GetWindow()->FindListBox("list")->GetOptions())
        listed.push_back(TextOf(dynamic_cast<CSunkenShipEntry*>(row)->GetWindow(), "name"));
    EXPECT_EQ(listed, names);
    EXPECT_EQ(TextOf(view.GetWindow(), "label"), Rendered("SUNK_SHIP_LABEL", {{"NAME", hunter.GetName().GetString()}}));
    EXPECT_TRUE(view.Update());
    // Closing only marks the view; the next Update returns false to say it is finished.
    view.OnClose();
    EXPECT_FALSE(view.Update());
}

// Without a pride the question lists two effects; replacing one adds the
// old name and its dissent. Agreeing posts the command once.
TEST_P(BrigadeViewTest, ThePrideQuestionListsItsEffectsAndPostsOnce)
{
    // The generated country may already have a pride, and one left over would add the effects of
    // replacing it to the first text.
    for (const std::unique_ptr<CUnit>& unit : m_Player->GetUnits().GetUnits())
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            subUnit->SetPride(false);
    CSubUnit& ship = Ship();
    const std::string name = ship.GetName().GetString();
    const std::string exp =
        ThousandthsToString(MilitaryDefine(EMilitaryDefine::PRIDE_BONUS_EXP).GetRaw(), 0);
    EXPECT_EQ(CConfirmMakePride::GetEffectsText(ship),
              Rendered("MAKE_PRIDE_EXP_EFFECT", {{"NAME", name}, {"EXP", exp}}) +
                  Rendered("MAKE_PRIDE_SUNK_EFFECT", {{"NAME", name}}));
    CSubUnit& old = Ship();
    // The ship is not told about the old pride, so the effects text has to find it by itself.
    old.SetPride(true);
    const std::string effects = CConfirmMakePride::GetEffectsText(ship);
    EXPECT_NE(effects.find(Rendered("MAKE_PRIDE_PREVIOUS_EFFECT", {{"OLD_NAME", old.GetName().GetString()}})),
              std::string::npos);
    const CFixedPoint dissent = CCountry::CalcPrideRedesignationDissent(&old, &ship);
    // The dissent for replacing a pride can be zero, and its line is expected only when it is
    // above that.
    if (dissent.GetRaw() > 0)
        EXPECT_NE(effects.find(Rendered("MAKE_PRIDE_DISSENT_EFFECT",
                                        {{"DISSENT", ThousandthsToString(dissent.GetRaw(), 2)}})),
                  std::string::npos);

    CConfirmMakePride question(*m_Shell, ship);
    const std::size_t before = Posted().size();
    question.Agree();
    EXPECT_EQ(PostedOf<CMakePrideCommand>(before).size(), 1U);
    EXPECT_FALSE(question.Update());
}

INSTANTIATE_TEST_SUITE_P(Worlds, BrigadeViewTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
