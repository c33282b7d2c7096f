// The position editor on the tiny generated world, its window built from the
// world's interface file on the recording device: what entering sets up,
// the choices a selection offers, the scale, rotation and unit steps, the
// naval base placement after a building choice, and the save.

#include "application/nudge_idler.h"

#include "console/console.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/radio_button_group.h"
#include "gui/window.h"
#include "input/window_message.h"
#include "map/building.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "units/unit.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/nudge_writer.h"

#include "source/screens/screen_world_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A left click completed over the element.
void ClickElement(CGuiObject& element)
{
    element.OnCollision(0);
    SInputEvent press;
    press.m_Button = INPUT_BUTTON_LEFT;
    press.m_Action = INPUT_ACTION_PRESSED;
    element.HandleInput(press, nullptr);
    // The release copies the press, so both events carry the same button and differ in the action
    // alone.
    SInputEvent release = press;
    release.m_Action = INPUT_ACTION_RELEASED;
    element.HandleInput(release, nullptr);
}

// Gives each test a newly started game with a CNudgeIdler on top. The tests act through ClickMap
// and the named buttons and choices, then compare what the window shows with the position data
// stored in the province templates.
class NudgeIdlerTest : public ScreenWorldTest
{
protected:
    // The console's window comes with the menu bar's file.
    std::vector<std::string> GetGuiFiles() const override { return {NUDGE_GUI_PATH, MENU_BAR_GUI_PATH}; }

    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        // A failed ASSERT in the base SetUp ends that function alone, so the check is repeated
        // here. Without it the idler would be built on a world that was not fully set up.
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        m_Idler = std::make_unique<CNudgeIdler>(nullptr, m_Graphics.get(), m_Gui.get(), nullptr);
    }
    void TearDown() override
    {
        // The idler holds raw pointers taken from m_Graphics and m_Gui, so it goes before the base
        // class takes the world down.
        m_Idler.reset();
        ScreenWorldTest::TearDown();
    }

    // Looks the button up by name and hands it the events directly, so it also reaches buttons of
    // a hidden window. A failed ASSERT leaves this helper only, and the calling test runs on.
    void Press(const char* name)
    {
        CGuiObject* button = m_Idler->GetWindow()->FindButton(name);
        ASSERT_NE(button, nullptr) << name;
        ClickElement(*button);
    }
    // Clicks a choice without checking that it took effect. A choice can be refused for the
    // selected province, so callers compare GetTarget() afterwards.
    void Choose(const std::string& name)
    {
        CCheckBox* box = m_Idler->GetChoices()->FindMember(name);
        ASSERT_NE(box, nullptr) << name;
        ClickElement(*box);
    }
    std::string Text(const char* name) const
    {
        const CInstantTextBox* box = m_Idler->GetWindow()->FindInstantTextBox(name);
        return box != nullptr ? box->GetShownText() : std::string("<none>");
    }
    // False means either hidden or not found, so a misspelt name looks the same as a hidden
    // element. Text boxes are looked up separately when FindElement has no match.
    bool Shown(const char* name) const
    {
        const CGuiObject* element = m_Idler->GetWindow()->FindElement(name);
        if (element == nullptr)
            element = m_Idler->GetWindow()->FindInstantTextBox(name);
        return element != nullptr && element->IsVisible();
    }
    // The first land province that passes the test.
    template <typename FTest>
    static CProvince* FindProvince(FTest test)
    {
        // Whether the province is land is left to the test passed in, which is how the sea
        // province is found too. Province 0 and provinces without a template are dropped first, so
        // the tests may use GetTemplate() unchecked. The result is null when nothing passes.
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetProvinceID() > 0 && province->GetTemplate() != nullptr &&
                test(*province))
                return province;
        return nullptr;
    }
    static bool IsLand(const CProvince& province) { return province.GetTemplate()->IsLand(); }
    // Compares addresses, so the argument has to be the game state's own province and not a copy.
    // Land without an owner counts as no capital.
    static bool IsCapital(const CProvince& province)
    {
        const CCountry* owner = province.GetOwner().GetCountry();
        return IsLand(province) && owner != nullptr && owner->GetCapitalLocation() == &province;
    }
    // Returns the template's own position by reference, so a test can write a starting value here
    // and read back what a button made of it.
    CProvincePosition& PositionOf(CProvince& province) { return province.GetTemplate()->GetPosition(); }
    // The console's rows, the newest last.
    std::string LastConsoleRow() const
    {
        // Walks all rows and keeps the latest text that isn't empty, so trailing blank rows don't
        // hide the message. The console itself is not checked for null here; a test must do that
        // first.
        std::string last = "<none>";
        const CListBox* output = m_Idler->GetConsole()->GetOutputList();
        if (output == nullptr)
            return last;
        for (const CStandardlistboxItem* row : output->GetOptions())
        {
            const CInstantTextBox* text =
                row->GetWindow() != nullptr ? row->GetWindow()->FindInstantTextBox(CConsole::ROW_TEXT) : nullptr;
            if (text != nullptr && !text->GetShownText().empty())
                last = text->GetShownText();
        }
        return last;
    }

    std::unique_ptr<CNudgeIdler> m_Idler;
};

TEST_P(NudgeIdlerTest, EnteringOwnsTheUnownedLandAndTheFirstSelectionMovesTheLabel)
{
    // A land province left without an owner.
    CProvince* unowned = FindProvince([](const CProvince& p) { return IsLand(p) && !IsCapital(p); });
    ASSERT_NE(unowned, nullptr);
    // The empty tag takes the owner away. A capital was ruled out above, so no country loses its
    // capital province by this.
    unowned->ChangeOwnerAndController(CCountryTag(), State().GetDate(), false, false, true);
    // Drops the lines written so far, so that the count below covers what Enter() logs.
    m_Log.clear();

    m_Idler->Enter();
    // The tiny world has no "SWE": the first real country in tag order stands in, said once.
    const CCountryTag substitute = m_Idler->GetSubstituteTag();
    ASSERT_TRUE(substitute.IsValid());
    EXPECT_NE(substitute.ToString(), CNudgeIdler::PREFERRED_TAG);
    // Compares the tags as text: no real country's tag may sort before the substitute.
    for (const CCountry* country : State().GetCountries())
        if (country != nullptr && country->GetTag().IsValid() && country->GetTag().IsReal())
            EXPECT_LE(substitute.ToString(), country->GetTag().ToString());
    int fallbackLines = 0;
    for (const SWorldLogLine& line : m_Log)
        fallbackLines += line.m_Text.find("stands in for it") != std::string::npos ? 1 : 0;
    EXPECT_EQ(fallbackLines, 1);
    EXPECT_EQ(State().GetLocalTag(), substitute);
    EXPECT_EQ(m_Idler->GetPlayerTag(), CCountryTag());
    // Sea provinces are left out, as only land is expected to gain an owner.
    for (const CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetProvinceID() > 0 && province->GetTemplate() != nullptr &&
            province->GetTemplate()->IsLand())
            EXPECT_TRUE(province->GetOwner().IsValid()) << province->GetProvinceID();
    EXPECT_EQ(unowned->GetOwner(), substitute);
    ASSERT_NE(m_Idler->GetSampleArmy(), nullptr);
    EXPECT_EQ(m_Idler->GetSampleArmy()->GetOwner(), substitute);

    ASSERT_NE(m_Idler->GetWindow(), nullptr);
    // Entering already creates the window, but it stays hidden until a province is selected.
    EXPECT_FALSE(m_Idler->GetWindow()->IsVisible());
    EXPECT_EQ(m_Idler->GetTarget(), CNudgeIdler::TARGET_NONE);
    m_Idler->ClickMap(unowned->GetProvinceID(), true, 1.0f, 1.0f);
    EXPECT_EQ(m_Idler->GetSelectedProvince(), unowned);
    EXPECT_TRUE(m_Idler->GetWindow()->IsVisible());
    EXPECT_EQ(m_Idler->GetTarget(), CNudgeIdler::TARGET_TEXT);
    EXPECT_EQ(Text("nudge_name"), unowned->GetName());
    EXPECT_EQ(m_Idler->GetSampleArmy()->GetLocation(), unowned);
    EXPECT_TRUE(Shown("nudge_rotation"));
    EXPECT_TRUE(Shown("nudge_up"));

    // A later selection keeps the target; a click on no province deselects.
    Choose(CNudgeIdler::UNIT_CHOICE);
    EXPECT_EQ(m_Idler->GetTarget(), CNudgeIdler::TARGET_UNIT);
    CProvince* other = FindProvince([unowned](const CProvince& p) { return IsLand(p) && &p != unowned; });
    ASSERT_NE(other, nullptr);
    m_Idler->ClickMap(other->GetProvinceID(), true, 1.0f, 1.0f);
    // With the unit as target, a click on another province selects that province and leaves the
    // target alone.
    EXPECT_EQ(m_Idler->GetTarget(), CNudgeIdler::TARGET_UNIT);
    EXPECT_EQ(m_Idler->GetSelectedProvince(), other);
    m_Idler->ClickMap(0, false, 0.0f, 0.0f);
    EXPECT_EQ(m_Idler->GetSelectedProvince(), nullptr);
    EXPECT_FALSE(m_Idler->GetWindow()->IsVisible());
    // Without a selection the buttons do nothing.
    const CMapPoint text = PositionOf(*other).GetTextPosition();
    // The target is still the unit or the label from before, yet with nothing selected the press
    // must neither move the label nor count a province as changed.
    Press("nudge_x_plus");
    EXPECT_EQ(PositionOf(*other).GetTextPosition(), text);
    EXPECT_EQ(m_Idler->GetUnsavedCount(), 0);
}

TEST_P(NudgeIdlerTest, TheCityChoiceOnlyForACapitalAndNoUnitAtSea)
{
    m_Idler->Enter();
    CProvince* capital = FindProvince(IsCapital);
    CProvince* plain = FindProvince([](const CProvince& p) { return IsLand(p) && !IsCapital(p); });
    CProvince* sea = FindProvince([](const CProvince& p) { return !IsLand(p); });
    ASSERT_NE(capital, nullptr);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(sea, nullptr);
    // A refused choice leaves the target where it was, so TARGET_TEXT in the last column means
    // that the choice must not be accepted for that province.
    const struct
    {
        CProvince* province;
        const char* choice;
        int target;
    } cases[] = {
        {capital, CNudgeIdler::CITY_CHOICE, CNudgeIdler::TARGET_CITY},
        {plain, CNudgeIdler::CITY_CHOICE, CNudgeIdler::TARGET_TEXT},
        {plain, CNudgeIdler::UNIT_CHOICE, CNudgeIdler::TARGET_UNIT},
        {sea, CNudgeIdler::UNIT_CHOICE, CNudgeIdler::TARGET_TEXT},
    };
    for (const auto& c : cases)
    {
        // Every case starts from no selection and then from the label as target. Otherwise the
        // city target of the first case could carry over into the second and hide a refusal.
        m_Idler->ClickMap(0, false, 0.0f, 0.0f);
        m_Idler->ClickMap(c.province->GetProvinceID(), true, 1.0f, 1.0f);
        Choose(CNudgeIdler::TEXT_CHOICE);
        ASSERT_EQ(m_Idler->GetTarget(), CNudgeIdler::TARGET_TEXT);
        Choose(c.choice);
        EXPECT_EQ(m_Idler->GetTarget(), c.target) << c.province->GetProvinceID() << " " << c.choice;
    }
}

TEST_P(NudgeIdlerTest, TheLabelsScaleAndRotationSteps)
{
    m_Idler->Enter();
    CProvince* province = FindProvince(IsLand);
    ASSERT_NE(province, nullptr);
    m_Idler->ClickMap(province->GetProvinceID(), true, 1.0f, 1.0f);
    CProvincePosition& position = PositionOf(*province);

    // Two presses per row: the first takes the step, the second must change nothing more. From
    // 2.95 one step of 0.1 gives 3.05, which is kept as it is and not pulled back to a round 3.0;
    // 0.35 likewise stops at 0.25.
    const struct
    {
        float from;
        const char* button;
        float first;
        float second;
    } scales[] = {
        {2.95f, "nudge_up", 3.05f, 3.05f},
        {0.35f, "nudge_down", 0.25f, 0.25f},
        {2.0f, "nudge_zero", 1.0f, 1.0f},
    };
    for (const auto& c : scales)
    {
        position.SetTextScale(c.from);
        Press(c.button);
        EXPECT_NEAR(position.GetTextScale(), c.first, 1e-5f) << c.button;
        Press(c.button);
        EXPECT_NEAR(position.GetTextScale(), c.second, 1e-5f) << c.button;
    }

    // Degrees shown whole; a turn past 360 or below 0 wraps.
    constexpr float RADIANS_PER_DEGREE = 6.2831855f / 360.0f;
    // The single buttons turn by 5 degrees and the double ones by 45. For example 350 + 45 = 395
    // wraps to 35, and 40 - 45 = -5 wraps to 355.
    const struct
    {
        float from;
        const char* button;
        const char* shown;
        float degrees;
    } turns[] = {
        {0.0f, "nudge_rotation_plus_plus", "45", 45.0f},
        {0.0f, "nudge_rotation_minus", "355", 355.0f},
        {0.0f, "nudge_rotation_minus_minus", "315", 315.0f},
        {0.0f, "nudge_rotation_plus", "5", 5.0f},
        {355.0f, "nudge_rotation_plus", "0", 0.0f},
        {350.0f, "nudge_rotation_plus_plus", "35", 35.0f},
        {40.0f, "nudge_rotation_minus_minus", "355", 355.0f},
    };
    for (const auto& c : turns)
    {
        // The position stores radians while the window shows degrees, so the table's values are
        // converted both here and in the check below. A full turn left unwrapped would miss 0 by
        // about 6.28 and fail.
        position.SetTextRotation(c.from * RADIANS_PER_DEGREE);
        Press(c.button);
        EXPECT_EQ(Text("nudge_rotation"), c.shown) << c.from << " " << c.button;
        EXPECT_NEAR(position.GetTextRotation(), c.degrees * RADIANS_PER_DEGREE, 1e-3f) << c.from << " " << c.button;
    }
    // The count is of provinces, not of changes: all the presses above touched the same one.
    EXPECT_EQ(m_Idler->GetUnsavedCount(), 1);
}

TEST_P(NudgeIdlerTest, UnitStepsAcrossHalfTheHeightFlipTheLowerHalf)
{
    m_Idler->Enter();
    CProvince* province = FindProvince(IsLand);
    ASSERT_NE(province, nullptr);
    m_Idler->ClickMap(province->GetProvinceID(), true, 1.0f, 1.0f);
    Choose(CNudgeIdler::UNIT_CHOICE);
    ASSERT_EQ(m_Idler->GetTarget(), CNudgeIdler::TARGET_UNIT);
    // Rounds up for an odd height: 5 rows give 3, so rows 0 to 2 are the low half and row 3 is the
    // first high one.
    const int half = (m_Map->GetHeight() + 1) / 2;
    CProvinceTemplate& place = *province->GetTemplate();
    const int x = place.GetUnitX();
    // Places the unit on the last row of the low half, so that a single step crosses the border.
    // The window's z is the unit's y.
    place.SetUnitPosition(x, half - 1, m_Map->GetHeight());
    ASSERT_FALSE(place.IsHighHalf());
    Press("nudge_z_plus");
    EXPECT_EQ(place.GetUnitY(), half);
    EXPECT_TRUE(place.IsHighHalf());
    EXPECT_EQ(Text("nudge_z"), std::to_string(half) + ".000");
    // One step back returns to half - 1, so the flag has to be cleared again and not just set
    // once.
    Press("nudge_z_minus");
    EXPECT_FALSE(place.IsHighHalf());
    Press("nudge_x_plus");
    EXPECT_EQ(place.GetUnitX(), x + 1);
    EXPECT_EQ(m_Idler->GetSampleArmy()->GetLocation(), province);

    // A click inside the province puts the unit at the clicked pixel.
    m_Idler->ClickMap(province->GetProvinceID(), true, 5.7f, static_cast<float>(half) + 0.5f);
    // The fraction is cut off, not rounded: 5.7 becomes 5, and half + 0.5 becomes half.
    EXPECT_EQ(place.GetUnitX(), 5);
    EXPECT_EQ(place.GetUnitY(), half);
    EXPECT_TRUE(place.IsHighHalf());
    // Pixels below 1 change nothing.
    m_Idler->ClickMap(province->GetProvinceID(), true, 0.5f, 3.0f);
    // An x of 0.5 would be cut to 0, so a value still at 5 shows that the click was ignored.
    EXPECT_EQ(place.GetUnitX(), 5);
}

TEST_P(NudgeIdlerTest, ABuildingChoiceShowsTheNavalBasePlacement)
{
    m_Idler->Enter();
    CProvince* province = FindProvince([](const CProvince& p) { return IsLand(p) && p.GetTemplate()->IsCoastalLand(); });
    ASSERT_NE(province, nullptr);
    m_Idler->ClickMap(province->GetProvinceID(), true, 1.0f, 1.0f);

    // The list holds every map building type; the naval base among them.
    const CListBox* list = m_Idler->GetWindow()->FindListBox(CNudgeIdler::BUILDINGS_LIST);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetRowCount(), static_cast<int>(CNudgeIdler::GetMapBuildingTypes().size()));
    // Taken by reference, because the checks below compare building types by address.
    const CBuilding& navalBase = CBuildingDataBase::GetInstance().GetNavalBase();
    ASSERT_TRUE(navalBase.IsValid());
    ASSERT_TRUE(navalBase.IsOnMap());

    CProvincePosition& position = PositionOf(*province);
    // A building's index is also its slot in the position and nudge lists of a province. The size
    // is checked before the slot is written.
    const auto index = static_cast<std::size_t>(navalBase.GetIndex());
    ASSERT_LT(index, position.GetBuildingPositions().size());
    position.GetBuildingPositions()[index].Set(12.25f, 7.5f);
    CCheckBox* antiAir = nullptr;
    // There is no break, so this ends with the last type that isn't the naval base; which one it
    // is doesn't matter to the test.
    for (const CBuilding* type : CNudgeIdler::GetMapBuildingTypes())
        if (type != &navalBase)
            antiAir = m_Idler->GetChoices()->FindMember(type->GetKey());
    ASSERT_NE(antiAir, nullptr);
    ClickElement(*antiAir);
    EXPECT_EQ(m_Idler->GetTarget(), CNudgeIdler::TARGET_BUILDING);
    // Another building was chosen, yet the numbers shown are those just stored for the naval base.
    EXPECT_EQ(Text("nudge_x"), "12.250");
    EXPECT_EQ(Text("nudge_z"), "7.500");
    // The pixel under the placement comes from cutting 12.25 and 7.5 down to 12 and 7. The warning
    // is expected unless that pixel belongs to a sea province; an id of 0 counts as not sea.
    const int under = m_Map->GetProvinceAtPixel(12, 7);
    EXPECT_EQ(Shown(CNudgeIdler::WARNING), !(under > 0 && m_Map->IsSea(under)));

    Choose(navalBase.GetKey());
    EXPECT_EQ(m_Idler->GetSelectedBuilding(), &navalBase);
    // Buildings move by a tenth of a pixel, from 12.25 to 12.35, where the unit moves by whole
    // pixels.
    Press("nudge_x_plus");
    EXPECT_NEAR(position.GetBuildingPositions()[index].GetX(), 12.35f, 1e-4f);
    EXPECT_EQ(Text("nudge_x"), "12.350");
    Press("nudge_up");
    EXPECT_NEAR(position.GetBuildingNudges()[index], 0.05f, 1e-6f);
    // For a building the zero button goes back to 0, whereas for the label's scale it goes back to
    // 1.
    Press("nudge_zero");
    EXPECT_EQ(position.GetBuildingNudges()[index], 0.0f);
}

TEST_P(NudgeIdlerTest, SavingWritesEveryProvinceAndAFailedWriteSaysSo)
{
    m_Idler->Enter();
    CProvince* province = FindProvince(IsLand);
    ASSERT_NE(province, nullptr);
    m_Idler->ClickMap(province->GetProvinceID(), true, 1.0f, 1.0f);
    Press("nudge_x_plus");
    ASSERT_EQ(m_Idler->GetUnsavedCount(), 1);
    const std::filesystem::path file = m_User / m_Map->GetFilePath(CMap::FILE_POSITIONS);
    ASSERT_NE(m_Idler->GetConsole(), nullptr);

    Press("nudge_save");
    EXPECT_EQ(LastConsoleRow(), CNudgeIdler::SAVED_LINE);
    EXPECT_EQ(m_Idler->GetUnsavedCount(), 0);
    std::ifstream written(file);
    ASSERT_TRUE(written.good()) << file;
    std::stringstream read;
    read << written.rdbuf();
    std::string saved = read.str();
    // Removes carriage returns, so the searches for line starts below work with either kind of
    // line ending.
    std::erase(saved, '\r');
    int records = 0;
    // Finds each '#' that begins a line. One at the very start of the file has no line break
    // before it and is added separately in the check, so with 10 as the maximum, 8 found here plus
    // 1 make the 9 provinces.
    for (std::size_t at = saved.find("\n#"); at != std::string::npos; at = saved.find("\n#", at + 1))
        ++records;
    // Every province from 1 has its name line; the first one opens the file.
    EXPECT_EQ(records + (saved.rfind('#', 0) == 0 ? 1 : 0), m_Map->GetMaxProvinces() - 1);
    // The moved label is in the province's record, rounded to a tenth.
    const std::string id = std::to_string(province->GetProvinceID());
    // The leading line break ties the match to a whole id, so looking for 1 doesn't stop at 11.
    const std::size_t record = saved.find("\n" + id + "=\n{");
    ASSERT_NE(record, std::string::npos) << id;
    char moved[64];
    std::snprintf(moved, sizeof(moved), "text_position=\n\t{\n\t\tx=%f",
                  static_cast<double>(PositionOf(*province).GetTextPosition().GetX()));
    // Limits the search to this province's record. For the last record nothing is found, and
    // substr then simply runs to the end of the text.
    const std::size_t next = saved.find("\n#", record);
    EXPECT_NE(saved.substr(record, next - record).find(moved), std::string::npos) << saved.substr(record, 300);

    // A folder where the file should be: the write fails and the folder stays.
    written.close();
    // The stream was closed first, since some platforms refuse to remove a file that is still
    // open.
    std::filesystem::remove(file);
    // The inner folder keeps the outer one from being empty, so a plain remove can't clear it out
    // of the way.
    std::filesystem::create_directories(file / "taken");
    Press("nudge_x_plus");
    m_Log.clear();
    Press("nudge_save");
    EXPECT_EQ(LastConsoleRow(), CNudgeIdler::SAVE_FAILED_LINE);
    EXPECT_FALSE(ErrorLines().empty());
    // A failed save must not reset the count, or the change would be taken as written.
    EXPECT_EQ(m_Idler->GetUnsavedCount(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(file / "taken"));
    m_Log.clear();
}

// The section sign opens the console and closes it again; leaving counts
// the provinces changed since the last save, which stay unwritten.
TEST_P(NudgeIdlerTest, TheConsoleKeyAndLeavingWithUnsavedChanges)
{
    m_Idler->Enter();
    ASSERT_NE(m_Idler->GetConsole(), nullptr);
    EXPECT_FALSE(m_Idler->GetConsole()->IsOpen());
    for (const bool open : {true, false})
    {
        m_Idler->OnInput(MakeKeyboardEvent(CNudgeIdler::CONSOLE_KEY, MESSAGE_CHAR));
        // The key is handed in first and the console's state is read after an update, the same
        // order in both rounds.
        m_Idler->Update(true);
        EXPECT_EQ(m_Idler->GetConsole()->IsOpen(), open);
    }

    CProvince* province = FindProvince(IsLand);
    ASSERT_NE(province, nullptr);
    m_Idler->ClickMap(province->GetProvinceID(), true, 1.0f, 1.0f);
    Press("nudge_z_minus");
    const std::filesystem::path file = m_User / m_Map->GetFilePath(CMap::FILE_POSITIONS);
    // Compared before and after instead of expecting no file, so the check holds whether or not
    // one was there already.
    const bool existed = std::filesystem::exists(file);
    m_Log.clear();
    m_Idler->Leave();
    int counted = 0;
    for (const SWorldLogLine& line : m_Log)
        counted += line.m_Text.find("editor: 1 province changed since the last save") != std::string::npos ? 1 : 0;
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(std::filesystem::exists(file), existed);
}

// The tests run on the tiny world alone; FindProvince and the asserts after it depend on that
// world having a capital, plain land, coast and sea.
INSTANTIATE_TEST_SUITE_P(Worlds, NudgeIdlerTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
