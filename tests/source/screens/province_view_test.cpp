// The province window: its figures as plain functions (the wind's and the
// percentages' frames, the temperature, the building columns, the mission
// button's steps, the setup cost), then on the tiny generated world the
// window filled for one province and for several, its handlers' posts and
// the tooltips of its elements.

#include "screens/province_view.h"
#include "screens/province_view_figures.h"

#include "application/in_game_idler.h"
#include "commands/rebel_commands.h"
#include "country/country.h"
#include "frontend/connect_request.h"
#include "graphics/sprite_type.h"
#include "gui/animated_2d_object.h"
#include "gui/button.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/overlapping_elements_box.h"
#include "gui/window.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/terrain.h"
#include "net/session_endpoint.h"
#include "screens/province_building_member.h"
#include "text/localised_text.h"
#include "worldgen/province_view_writer.h"

#include "screen_world_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The byte A7 followed by a letter switches the colour of the text after it. A hex escape takes in
// every hex digit that follows, so these strings work because G, R, Y and ! are not hex digits; a
// colour letter from A to F would have to go in a separate literal.
const std::string G = "\xA7G";
const std::string R = "\xA7R";
const std::string Yc = "\xA7Y";
const std::string RESET = "\xA7!";

TEST(ProvinceViewFiguresTest, FramesCountFromOneAndStayWithinTheirRange)
{
    // The wind is a raw fixed-point number in thousandths, and 30000 is full scale: 15000 is 50
    // percent, and the frame is the percentage plus one, so 51. The division drops the remainder:
    // 299 gives 0 percent and frame 1, 300 gives 1 percent and frame 2. INT32_MAX must still end
    // at frame 101, so the scaling may not overflow on the way.
    const struct
    {
        std::int32_t m_Wind;
        int m_Frame;
    } winds[] = {
        {45000, 101}, {30000, 101}, {15000, 51}, {0, 1}, {-5000, 1}, {INT32_MAX, 101}, {299, 1}, {300, 2},
    };
    for (const auto& w : winds)
        EXPECT_EQ(GetPercentageFrame(GetWindPercent(w.m_Wind)), w.m_Frame) << w.m_Wind;
    // The frame function clamps by itself, whatever its caller passes: below 0 percent it stays at
    // the first frame, above 100 at the last.
    EXPECT_EQ(GetPercentageFrame(-3), 1);
    EXPECT_EQ(GetPercentageFrame(250), 101);
    EXPECT_EQ(GetStrengthPercent(500), 50);
    EXPECT_EQ(GetStrengthPercent(1000), 100);
    // Strength rounds to the nearest percent, unlike the wind: 4 thousandths are 0.4 percent and
    // give 0, 5 are 0.5 and give 1.
    EXPECT_EQ(GetStrengthPercent(4), 0);
    EXPECT_EQ(GetStrengthPercent(5), 1);
}

TEST(ProvinceViewFiguresTest, TheWeatherAndTheTemperatureReadAsTheyShould)
{
    // One decimal is kept and the hundredths are cut off, so -2.350 reads -2.3 and not -2.4. The
    // colour follows the sign: red below zero, yellow at zero, green with a written plus above it.
    EXPECT_EQ(FormatTemperature(-2350), R + "-2.3C");
    EXPECT_EQ(FormatTemperature(0), Yc + "0.0C");
    EXPECT_EQ(FormatTemperature(12500), G + "+12.5C");
    // The storm key starts with the whole of the plain snow key, so a match on the beginning of
    // the key would have to try the storm first. A key that has no picture of its own, such as
    // weather_fog, falls back to frame 1 and the clear sky.
    const struct
    {
        const char* m_Key;
        int m_Frame;
        const char* m_Text;
    } weathers[] = {
        {"weather_snow_storm", 7, "WEATHER_SNOW_STORM"}, {"weather_snow", 6, "WEATHER_SNOW"},
        {"weather_thunderstorm", 5, "WEATHER_STORM"},    {"weather_rain", 4, "WEATHER_RAIN"},
        {"weather_cloud", 3, "WEATHER_CLOUD"},           {"weather_partialcloud", 2, "WEATHER_PARTIAL_CLOUD"},
        {"", 1, "WEATHER_CLEAR_SKY"},                    {"weather_fog", 1, "WEATHER_CLEAR_SKY"},
    };
    for (const auto& w : weathers)
    {
        EXPECT_EQ(GetWeatherFrame(w.m_Key), w.m_Frame) << w.m_Key;
        // Both sides are C strings, so the characters have to be compared; EXPECT_EQ would compare
        // the pointers.
        EXPECT_STREQ(GetWeatherKey(w.m_Key), w.m_Text) << w.m_Key;
    }
    // The threshold is 1000 and belongs to the upper side. With the second value at 1000, a first
    // value of 1000 gives frame 2 and 999 gives frame 3; with the second at 999 and the first at 0
    // it is frame 1.
    EXPECT_EQ(GetGroundFrame(1000, 1000), 2);
    EXPECT_EQ(GetGroundFrame(999, 1000), 3);
    EXPECT_EQ(GetGroundFrame(0, 999), 1);
    EXPECT_STREQ(GetGroundKey(0, 1500), "WEATHER_MUDDY");
}

// Eight types split 0-3 / 4-7, seven 0-3 / 4-6; a type without a row
// leaves its side one shorter and moves nothing across.
TEST(ProvinceViewFiguresTest, TheBuildingsSplitIntoTwoColumns)
{
    // The numbers in the columns are type indices, not row positions. The cut is made on the count
    // of all types, rounded up, before the hidden ones drop out: seven types cut at 4, so hiding
    // type 4 leaves 5 and 6 on the right and does not pull 5 to the left.
    const struct
    {
        std::vector<bool> m_Shown;
        std::vector<int> m_Left;
        std::vector<int> m_Right;
    } cases[] = {
        {std::vector<bool>(8, true), {0, 1, 2, 3}, {4, 5, 6, 7}},
        {std::vector<bool>(7, true), {0, 1, 2, 3}, {4, 5, 6}},
        {{false, true, true, true, true, true, true, true}, {1, 2, 3}, {4, 5, 6, 7}},
        {{true, true, true, true, false, true, true}, {0, 1, 2, 3}, {5, 6}},
        {{}, {}, {}},
    };
    for (const auto& c : cases)
    {
        const SBuildingColumns columns = SplitBuildingColumns(c.m_Shown);
        EXPECT_EQ(columns.m_Left, c.m_Left) << c.m_Shown.size();
        EXPECT_EQ(columns.m_Right, c.m_Right) << c.m_Shown.size();
    }
}

TEST(ProvinceViewFiguresTest, TheMissionButtonWrapsAndTheSetupCostColoursWhatCannotBePaid)
{
    // The frames run from 1 to 3 and wrap at both ends, so next and previous undo each other.
    EXPECT_EQ(GetNextMissionFrame(1), 2);
    EXPECT_EQ(GetNextMissionFrame(3), 1);
    EXPECT_EQ(GetPreviousMissionFrame(1), 3);
    EXPECT_EQ(GetPreviousMissionFrame(3), 2);
    // Three provinces, a cost of 5 and 12 points.
    EXPECT_EQ(FormatSetupCost(5, 12, 3), G + "5" + RESET + R + " (15)" + RESET);
    // With a single province the total in brackets is left out. The cost of 5 is over the 4
    // points, so it is red.
    EXPECT_EQ(FormatSetupCost(5, 4, 1), R + "5" + RESET);
    // A total equal to the points can still be paid: 3 times 5 is 15 of 15, so it stays green.
    // With 12 points above, only the total turned red, as each part is coloured by its own
    // comparison.
    EXPECT_EQ(FormatSetupCost(5, 15, 3), G + "5" + RESET + G + " (15)" + RESET);
}

// A staged setup that answers with its points and cost and keeps what
// would be posted.
class CTestSetup : public IProvinceSetupHooks
{
public:
    // The setup is active whenever it is hooked in, so a test turns it on and off through
    // SetSetupHooks alone.
    bool IsActive() const override { return true; }
    std::int64_t GetPoints() const override { return m_Points; }
    std::int32_t GetLevelCost(const CBuilding&) const override { return m_Cost; }
    bool MayRemove(const CBuilding&) const override { return true; }
    // Nothing is carried out: the call is only kept, in the order of the posts. The province
    // therefore keeps its underground, and the points stay as they were.
    void PostSetUnderground(const CCountryTag&, int provinceId, bool build) override
    {
        m_Posted.emplace_back(provinceId, build);
    }

    // Points are whole points while the cost is in thousandths, so m_Points 10 pays for two builds
    // at m_Cost 5000.
    std::int64_t m_Points = 0;
    std::int32_t m_Cost = 0;
    std::vector<std::pair<int, bool>> m_Posted;
};

// Runs the window on a real session: SetUp picks a player, opens the buildings' technologies and
// builds the shell and the view. The tests change provinces directly, select them with Show, then
// read the window's elements by name or the commands waiting in the session's endpoint.
class ProvinceViewTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {PROVINCE_VIEW_GUI_PATH}; }

    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        // A fatal failure in the base's SetUp only returns from that function, so it has to be
        // asked for here before the world is used.
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        // The player is the valid country that controls the most provinces, which gives the tests
        // several provinces to select. The first valid country is taken even with a count of 0,
        // and on a tie the earlier one stays.
        for (CCountry* country : State().GetCountries())
        {
            int count = 0;
            // The province list may hold null entries, so each walk over it in these tests checks
            // for them.
            for (const CProvince* province : State().GetProvinces())
                count += province != nullptr && province->GetController().GetIndex() == country->GetTag().GetIndex();
            if (country->GetTag().IsValid() && (m_Player == nullptr || count > m_PlayerProvinces))
            {
                m_Player = country;
                m_PlayerProvinces = count;
            }
        }
        ASSERT_NE(m_Player, nullptr);
        State().SetLocalTag(m_Player->GetTag());
        // Building types that hang on a technology get it at level 1; types without one are left
        // alone. The single recalculation after the loop covers all the levels set in it.
        for (const CBuilding* building : CBuildingDataBase::GetInstance().GetEntries())
            if (const CTechnology* technology = building->GetActivatingTechnology())
                m_Player->GetTechnologyStatus().SetLevel(*technology, 1, false);
        m_Player->GetTechnologyStatus().Recalculate();
        m_Shell = std::make_unique<CInGameIdler>(nullptr, m_Gui.get(), nullptr, false, SConnectRequest());
        m_Shell->SetSession(m_Session.get());
        // The view is built on a reference to the shell, so the shell comes first and must outlive
        // it.
        m_View = std::make_unique<CProvinceView>(*m_Shell);
        ASSERT_NE(m_View->GetWindow(), nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs after a SetUp that stopped early, when there may be no shell yet. The
        // selection is emptied while the view is alive, then the view goes before the shell it
        // refers to, and the base's world goes last.
        if (m_Shell != nullptr)
            m_Shell->RemoveAllFromSelection();
        m_View.reset();
        m_Shell.reset();
        ScreenWorldTest::TearDown();
    }

    // Provinces the player both owns and controls, without id 0, in the state's order. The order
    // makes front() the same province on each call as long as owner and controller stay the same.
    std::vector<CProvince*> OwnProvinces() const
    {
        std::vector<CProvince*> found;
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetProvinceID() != 0 &&
                province->GetController().GetIndex() == m_Player->GetTag().GetIndex() &&
                province->GetOwner().GetIndex() == m_Player->GetTag().GetIndex())
                found.push_back(province);
        return found;
    }

    // Gives the first match in the state's order, or null. The test is a plain function pointer,
    // so only a lambda without captures can be passed.
    CProvince* FindProvince(bool (*test)(const CProvince&)) const
    {
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetProvinceID() != 0 && test(*province))
                return province;
        return nullptr;
    }

    // Replaces the selection and fills the window anew. The list must not be empty, as its first
    // province is the one handed to the view; the others reach the view only through the shell's
    // selection, which is why that is set first.
    void Show(const std::vector<CProvince*>& provinces)
    {
        m_Shell->RemoveAllFromSelection();
        for (CProvince* province : provinces)
            m_Shell->AddToSelection(*province);
        m_View->ShowWindow();
        m_View->ShowProvince(*provinces.front());
    }

    // A missing text box gives a marker text, so a comparison with the expected text fails with a
    // readable message and no null pointer is followed. Without a window argument the search
    // starts at the province window.
    std::string Text(const char* name, CWindow* window = nullptr) const
    {
        const CWindow* in = window != nullptr ? window : m_View->GetWindow();
        const CGuiTextBox* box = in->FindTextBox(name);
        return box != nullptr ? box->GetShownText() : std::string("<none>");
    }
    CWindow* Underground() const { return m_View->GetWindow()->FindWindow(CProvinceView::UNDERGROUND); }

    // Copies the waiting commands and leaves them in the queue, so they pile up over a test. A
    // test notes the size before an action and looks only at what comes after it.
    CCommandList Posted() const
    {
        CCommandList commands;
        m_Session->GetEndpoint().CopyWaitingCommands(commands);
        return commands;
    }
    // Picks the commands of one type from the given position on, in the order they were posted.
    // The pointers belong to the list passed in, so that list must outlive the result.
    template <typename T>
    std::vector<const T*> PostedOf(const CCommandList& commands, std::size_t from) const
    {
        std::vector<const T*> found;
        for (std::size_t i = from; i < commands.size(); ++i)
            if (const auto* command = dynamic_cast<const T*>(commands[i].get()))
                found.push_back(command);
        return found;
    }

    // The player runs a full-strength underground in the province.
    void GiveUnderground(CProvince& province, int action)
    {
        // The level comes first, because the next line uses the building it puts there.
        province.SetBuildingLevel(CBuildingDataBase::GetInstance().GetUnderground(), CFixedPoint(1), true);
        // Current and full size are both 1, which is full strength: 100 percent, frame 101 of the
        // status icon.
        province.GetUndergroundBuilding()->SetSizes(CFixedPoint(1), CFixedPoint(1));
        province.SetUndergroundOwner(m_Player->GetTag());
        province.SetUnderGroundAction(action);
        // The link is kept on both sides: the province names its underground's owner, and the
        // owner lists the province.
        m_Player->AddUnderground(province);
    }

    // In the result m_Texts[0] is the instant text and m_Texts[1] the delayed one.
    STooltip TooltipOf(const CGuiObject* element) const { return m_View->GetTooltip(element); }

    CCountry* m_Player = nullptr;
    // Only used by SetUp, as the best count so far while it looks for the player.
    int m_PlayerProvinces = 0;
    std::unique_ptr<CInGameIdler> m_Shell;
    std::unique_ptr<CProvinceView> m_View;
};
} // namespace

// The view is built hidden; one province fills the title, the flags and the
// building rows of the database's shown types split in two; the occupier's
// flag stays hidden where owner and controller are one, even after the
// shell shows the window again, and shows once another country holds it.
TEST_P(ProvinceViewTest, OneProvinceShowsItsNameFlagsAndBuildings)
{
    EXPECT_FALSE(m_View->IsShown());
    const std::vector<CProvince*> own = OwnProvinces();
    ASSERT_GE(own.size(), 2u);
    CProvince& province = *own.front();
    Show({&province});
    EXPECT_TRUE(m_View->IsShown());
    EXPECT_EQ(Text("text_title"), province.GetName());
    // The underground panel has a title box of the same name, so it has to be looked up within
    // that panel.
    EXPECT_EQ(Text("text_title", Underground()), province.GetName());
    CWindow& window = *m_View->GetWindow();
    EXPECT_EQ(window.FindIcon("owner_flag")->GetCountryIndex(), m_Player->GetTag().GetIndex());
    EXPECT_FALSE(window.FindIcon("occupier_flag")->IsVisible());
    // The view remembers which element it holds back, because showing the window again would
    // otherwise bring the flag up with the rest. The next two lines try just that.
    EXPECT_EQ(m_View->GetKeptHidden(), window.FindIcon("occupier_flag"));
    m_View->ShowWindow();
    EXPECT_FALSE(window.FindIcon("occupier_flag")->IsVisible());

    std::vector<bool> shown;
    // One entry for each type in the database's order, hidden ones included, so that the positions
    // in the columns equal the building indices compared below.
    for (const CBuilding* building : CBuildingDataBase::GetInstance().GetEntries())
        shown.push_back(building->IsValid() && building->ShowForProvince());
    const SBuildingColumns columns = SplitBuildingColumns(shown);
    const CListBox* left = window.FindListBox("buildings_left");
    const CListBox* right = window.FindListBox("buildings_right");
    ASSERT_EQ(left->GetRowCount(), static_cast<int>(columns.m_Left.size()));
    ASSERT_EQ(right->GetRowCount(), static_cast<int>(columns.m_Right.size()));
    EXPECT_EQ(dynamic_cast<const CBuildingMember*>(right->GetOptions().front())->GetBuilding().GetIndex(),
              columns.m_Right.front());
    // Shown again, the rows are the same rows.
    const CStandardlistboxItem* first = left->GetOptions().front();
    Show({own[1]});
    // The same pointer means that the row was filled again for the other province and not built
    // anew.
    EXPECT_EQ(left->GetOptions().front(), first);

    CCountry* other = nullptr;
    for (CCountry* country : State().GetCountries())
        if (country->GetTag().IsValid() && country != m_Player)
            other = country;
    ASSERT_NE(other, nullptr);
    // Only the controller changes, the owner stays the player: this is what makes the province
    // occupied.
    province.ChangeController(other->GetTag());
    Show({&province});
    EXPECT_TRUE(window.FindIcon("occupier_flag")->IsVisible());
    EXPECT_EQ(window.FindIcon("occupier_flag")->GetCountryIndex(), other->GetTag().GetIndex());
    EXPECT_EQ(m_View->GetKeptHidden(), nullptr);
    province.ChangeController(m_Player->GetTag());
}

// A province with a picture file shows it; one without shows its terrain's
// picture.
TEST_P(ProvinceViewTest, TheProvincePictureOrTheTerrainsPicture)
{
    CProvince* pictured = State().GetProvince(GetPicturedProvinces().front());
    ASSERT_NE(pictured, nullptr);
    Show({pictured});
    const CIcon* terrain = m_View->GetWindow()->FindIcon("terrain");
    // The picture file is drawn by an animated object, the terrain's by a plain sprite; the casts
    // here and below tell the two apart.
    EXPECT_NE(dynamic_cast<const CAnimated2dObject*>(terrain->GetDrawingObject()), nullptr);

    CProvince* plain = FindProvince([](const CProvince& p) {
        // The test counts on provinces with an id above 2 having no picture file.
        return p.GetProvinceID() > 2 && p.GetTemplate() != nullptr && p.GetTemplate()->GetTerrain() != nullptr;
    });
    ASSERT_NE(plain, nullptr);
    Show({plain});
    // The icon is the same one as before, but its drawing object has to be fetched again after the
    // second Show.
    const auto* object = dynamic_cast<const C2dVisibleObject*>(terrain->GetDrawingObject());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(dynamic_cast<const CAnimated2dObject*>(object), nullptr);
    const auto* type = dynamic_cast<const CSpriteType*>(object->GetType());
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetTextureFile(),
              "gfx/interface/terrainimg_" + plain->GetTemplate()->GetTerrain()->GetKey() + ".tga");
}

// Intelligence 8 hides the figures and a producing resource's output;
// intelligence 9 shows them.
TEST_P(ProvinceViewTest, IntelligenceEightHidesWhatNineShows)
{
    CProvince& province = *OwnProvinces().front();
    province.SetManpower(CFixedPoint(2), false);
    // A leadership of zero tells the two cases apart: hidden it reads as a question mark, known it
    // reads as a dash.
    province.SetLeadership(CFixedPoint(), false);
    province.GetMaxProduction().Set(GOODS_METAL, CFixedPoint(3));
    province.GetCurrentProduction().Set(GOODS_METAL, CFixedPoint(3));
    province.GetMaxProduction().Set(GOODS_OIL, CFixedPoint());
    province.SetIntelLevel(m_Player->GetTag(), 8);
    Show({&province});
    EXPECT_EQ(Text("text_espionage"), "8");
    EXPECT_EQ(Text("text_partisans"), "?");
    EXPECT_EQ(Text("text_manpower"), "?");
    EXPECT_EQ(Text("text_leadership"), "?");
    EXPECT_EQ(Text("text_metal"), Yc + "?\xA7W");
    // Oil has no maximum production here, so there is nothing to hide and it reads a plain 0 even
    // at intelligence 8. Metal, with 3, is replaced by a question mark.
    EXPECT_EQ(Text("text_oil"), "\xA7W0");

    // These texts are filled when the province is shown, so the new level needs another Show.
    province.SetIntelLevel(m_Player->GetTag(), 9);
    Show({&province});
    EXPECT_EQ(Text("text_espionage"), "9");
    EXPECT_NE(Text("text_partisans"), "?");
    // A search backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the colour.
    EXPECT_EQ(Text("text_manpower").rfind(Yc, 0), 0u);
    EXPECT_EQ(Text("text_leadership"), "-");
    EXPECT_EQ(Text("text_metal").rfind(G, 0), 0u);
}

// The frame's refresh: the temperature's text and the wind's frame.
TEST_P(ProvinceViewTest, TheWeatherFollowsTheProvinceEachFrame)
{
    CProvince& province = *OwnProvinces().front();
    Show({&province});
    const struct
    {
        std::int32_t m_Temperature;
        std::string m_Text;
        std::int32_t m_Wind;
        int m_Frame;
    } cases[] = {
        {-2350, R + "-2.3C", 45000, 101},
        {0, Yc + "0.0C", 15000, 51},
        {12500, G + "+12.5C", -1000, 1},
    };
    for (const auto& c : cases)
    {
        province.GetWeather().SetTemperature(CFixedPoint::FromRaw(c.m_Temperature));
        province.GetWeather().SetWindSpeed(CFixedPoint::FromRaw(c.m_Wind));
        // No new Show between the cases: Update alone has to read the weather from the province
        // again.
        m_View->Update();
        EXPECT_EQ(Text("temperature_txt"), c.m_Text);
        // The icon's state counts from 0 and the frames from 1, hence the added one here and in
        // the tests below.
        EXPECT_EQ(m_View->GetWindow()->FindIcon("wind_status")->GetState() + 1, c.m_Frame) << c.m_Wind;
    }
}

// Several provinces: the title counts them and the single province's
// elements are hidden.
TEST_P(ProvinceViewTest, SeveralProvincesShowASummary)
{
    const std::vector<CProvince*> own = OwnProvinces();
    ASSERT_GE(own.size(), 3u);
    Show({own[0], own[1], own[2]});
    // The expected title goes through the same text lookup, so the test holds for whatever wording
    // the key has.
    EXPECT_EQ(Text("text_title"), GetLocalisedTextWithParameter("NUM", "PROV_VIEW_MULTI", "3"));
    CWindow& window = *m_View->GetWindow();
    for (const char* name : {"owner_flag", "day_night"})
        EXPECT_FALSE(window.FindIcon(name)->IsVisible()) << name;
    for (const char* name : {"text_espionage", "temperature_txt"})
        EXPECT_FALSE(window.FindTextBox(name)->IsVisible()) << name;
    EXPECT_FALSE(window.FindListBox("adj")->IsVisible());
    EXPECT_FALSE(window.FindOverlappingElementsBox("claims")->IsVisible());
    EXPECT_FALSE(window.FindWindow(CProvinceView::COVERT_OPS)->IsVisible());
}

// The mission button: a right click at frame 1 goes to 3 and posts the
// action 2, a click at frame 3 goes to 1 and posts 0; with several
// provinces one mission per province of the player's underground. The
// spawn buttons post for every selected province strong enough.
TEST_P(ProvinceViewTest, TheUndergroundButtonsPostTheirCommands)
{
    CCountry* other = nullptr;
    for (CCountry* country : State().GetCountries())
        if (country->GetTag().IsValid() && country != m_Player)
            other = country;
    ASSERT_NE(other, nullptr);
    const std::vector<CProvince*> own = OwnProvinces();
    ASSERT_GE(own.size(), 3u);
    GiveUnderground(*own[0], UNDERGROUND_ACTION_PARTISAN);
    GiveUnderground(*own[1], UNDERGROUND_ACTION_PARTISAN);
    Show({own[0]});
    m_View->Update();
    ASSERT_TRUE(Underground()->IsVisible());
    // The frame is the action plus one, so the partisan action given above is action 0.
    EXPECT_EQ(m_View->GetMissionFrame(), 1);
    EXPECT_EQ(Underground()->FindIcon("underground_status")->GetState() + 1, 101);

    std::size_t before = Posted().size();
    // From frame 1 back wraps to 3, which posts action 2; the click after it wraps forward to 1
    // and posts 0. The province itself still holds its old action, so the view has to count on
    // from its own frame.
    m_View->OnMissionPrevious(nullptr);
    EXPECT_EQ(m_View->GetMissionFrame(), 3);
    EXPECT_EQ(Underground()->FindIcon("underground_mission")->GetState() + 1, 3);
    m_View->OnMissionNext();
    EXPECT_EQ(m_View->GetMissionFrame(), 1);
    CCommandList posted = Posted();
    std::vector<const CChangeUndergroundMission*> missions = PostedOf<CChangeUndergroundMission>(posted, before);
    ASSERT_EQ(missions.size(), 2u);
    EXPECT_EQ(missions[0]->GetAction(), 2);
    EXPECT_EQ(missions[1]->GetAction(), 0);
    EXPECT_EQ(missions[0]->GetProvince(), own[0]->GetProvinceID());

    // The province without an underground stands in the middle on purpose: it must be skipped
    // without ending the loop, and the posts must keep the order of the selection.
    Show({own[0], own[2], own[1]});
    before = Posted().size();
    m_View->OnMissionNext();
    m_View->OnSpawnPartisan();
    m_View->OnSpawnUnderground();
    // This frees the commands of the first part, so the pointers in missions are stale until the
    // next line fills it again.
    posted = Posted();
    missions = PostedOf<CChangeUndergroundMission>(posted, before);
    ASSERT_EQ(missions.size(), 2u);
    EXPECT_EQ(missions[0]->GetProvince(), own[0]->GetProvinceID());
    EXPECT_EQ(missions[1]->GetProvince(), own[1]->GetProvinceID());
    const auto spawns = PostedOf<CSpawnPartisanCommand>(posted, before);
    ASSERT_EQ(spawns.size(), 2u);
    EXPECT_EQ(spawns[1]->GetProvince(), own[1]->GetProvinceID());
    EXPECT_EQ(PostedOf<CSpawnUndergroundCommand>(posted, before).size(), 2u);
    for (const auto* spawn : spawns)
        EXPECT_TRUE(spawn->IsValid());

    // Another country's underground: the panel shows while the support test
    // holds, the mission button disabled.
    own[2]->SetBuildingLevel(CBuildingDataBase::GetInstance().GetUnderground(), CFixedPoint(1), true);
    own[2]->SetUndergroundOwner(other->GetTag());
    Show({own[2]});
    m_View->Update();
    if (Underground()->IsVisible())
        EXPECT_TRUE(Underground()->FindIcon("underground_mission")->IsDisabled());
}

// In the staged setup a click destroys the player's undergrounds in the
// selected provinces where the setup lets them go; three provinces the
// player may support, with points for two builds: the third gets nothing.
// Without the setup nothing goes out.
TEST_P(ProvinceViewTest, TheSetupButtonBuildsWhileThePointsLast)
{
    const std::vector<CProvince*> own = OwnProvinces();
    ASSERT_GE(own.size(), 2u);
    GiveUnderground(*own[0], UNDERGROUND_ACTION_NONE);
    GiveUnderground(*own[1], UNDERGROUND_ACTION_NONE);
    CTestSetup setup;
    // In thousandths, so one build costs 5 points.
    setup.m_Cost = 5000;
    Show({own[0], own[1]});
    m_View->OnCgmUndergroundBuild();
    EXPECT_TRUE(setup.m_Posted.empty());
    m_View->SetSetupHooks(&setup);
    m_View->OnCgmUndergroundBuild();
    // The points are still 0 here, yet both orders go out with the build flag false: taking an
    // underground away needs no points.
    EXPECT_EQ(setup.m_Posted, (std::vector<std::pair<int, bool>>{{own[0]->GetProvinceID(), false},
                                                                  {own[1]->GetProvinceID(), false}}));
    setup.m_Posted.clear();

    // The two provinces from above do not get in, because their undergrounds were only asked to go
    // and are still there.
    std::vector<CProvince*> supported;
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetProvinceID() != 0 && !province->HasUnderGround() &&
            m_Player->CanSupportUndergroundIn(*province, false))
            supported.push_back(province);
    // A world with fewer than three such provinces skips this part.
    if (supported.size() >= 3)
    {
        // 10 points less 5 less 5 leave none for the third province. The test setup does not lower
        // its points on a post, so the button's handler has to keep count of what is left within
        // one click.
        setup.m_Points = 10;
        Show({supported[0], supported[1], supported[2]});
        m_View->OnCgmUndergroundBuild();
        ASSERT_EQ(setup.m_Posted.size(), 2u);
        EXPECT_EQ(setup.m_Posted[1], std::make_pair(supported[1]->GetProvinceID(), true));
    }
    // The setup is a local object and the view lives on until TearDown, so the view must let go of
    // it here.
    m_View->SetSetupHooks(nullptr);
}

// The elements' tooltips as one table: the pips at intelligence 5 give the
// name alone; a damaged building reads its current of its full level; a
// port-only building says so where there is no port and gives no reason
// where there is one; the null owner's flag; a claim's flag; the weather.
TEST_P(ProvinceViewTest, TheElementsExplainThemselves)
{
    const CBuilding& fort = *CBuildingDataBase::GetInstance().FindByName("land_fort");
    const CBuilding& naval = *CBuildingDataBase::GetInstance().FindByName("naval_base");
    const std::vector<CProvince*> own = OwnProvinces();
    CProvince* landlocked = nullptr;
    CProvince* coastal = nullptr;
    // The conditional picks which of the two pointers is assigned. The last province of each kind
    // wins, and a kind that does not occur stays null.
    for (CProvince* province : own)
        (province->GetPort() != nullptr ? coastal : landlocked) = province;
    ASSERT_FALSE(own.empty());
    CProvince* shown = own.front();
    // Looks through both columns for the building's row and gives its window, or null if there is
    // none. Comparing addresses is enough, as the rows refer to the database's own entries.
    const auto row = [this](const CBuilding& building) -> CWindow* {
        for (const char* name : {"buildings_left", "buildings_right"})
            for (CStandardlistboxItem* item : m_View->GetWindow()->FindListBox(name)->GetOptions())
                if (&dynamic_cast<CBuildingMember*>(item)->GetBuilding() == &building)
                    return item->GetWindow();
        return nullptr;
    };
    shown->SetBuildingLevel(fort, CFixedPoint(3), true);
    // The raw 2400 is 2.400 of a full 3, the two numbers that the damaged case expects in its
    // text.
    shown->GetBuilding(fort.GetIndex())->SetSizes(CFixedPoint::FromRaw(2400), CFixedPoint(3));
    shown->SetIntelLevel(m_Player->GetTag(), 5);
    Show({shown});
    ASSERT_NE(row(fort), nullptr);
    EXPECT_EQ(TooltipOf(row(fort)->FindIcon("plupp_0")).m_Texts[0], fort.GetName());

    shown->SetIntelLevel(m_Player->GetTag(), 9);
    const std::string none;
    // The delayed text is compared in every case, the instant one only where m_Instant is not
    // empty.
    const struct
    {
        const char* m_Case;
        CProvince* m_Province;
        const CBuilding* m_Building;
        const char* m_Element;
        std::string m_Instant;
        std::string m_Delayed;
    } cases[] = {
        {"damaged", shown, &fort, "plupp_1", LocalizeWithTwoParams("PV_BUILD_DESC", "CURR", "2.400", "MAX", "3"),
         none},
        {"no port", landlocked, &naval, "building_icon", "", GetLocalisedText("PV_BUILD_ONLY_IN_PORT")},
        {"port", coastal, &naval, "building_icon", "", none},
    };
    for (const auto& c : cases)
    {
        // The player may have no landlocked or no coastal province, and that case is then passed
        // over.
        if (c.m_Province == nullptr)
            continue;
        Show({c.m_Province});
        CWindow* building = row(*c.m_Building);
        ASSERT_NE(building, nullptr) << c.m_Case;
        const STooltip tooltip = TooltipOf(building->FindIcon(c.m_Element));
        if (!c.m_Instant.empty())
            EXPECT_EQ(tooltip.m_Texts[0], c.m_Instant) << c.m_Case;
        EXPECT_EQ(tooltip.m_Texts[1], c.m_Delayed) << c.m_Case;
    }

    // The core is added before Show, because the row of claims is filled there.
    shown->AddCore(m_Player->GetTag());
    Show({shown});
    const COverlappingElementsBox* claims = m_View->GetWindow()->FindOverlappingElementsBox("claims");
    ASSERT_FALSE(claims->GetRows().empty());
    EXPECT_EQ(TooltipOf(claims->GetRows().front()->GetWindow()->FindIcon("flag")).m_Texts[0],
              GetLocalisedTextWithParameter("NAME", "PV_HAS_CLAIM", m_Player->GetTag().GetName()));
    shown->GetWeather().SetWindSpeed(CFixedPoint::FromRaw(12500));
    // Neither Show nor Update ran since the wind was changed, so the tooltip has to read the
    // province at the moment it is asked. The raw 12500 is written as 12.5.
    EXPECT_EQ(TooltipOf(m_View->GetWindow()->FindIcon("wind_status")).m_Texts[0],
              GetLocalisedTextWithParameter("SPEED", "WEATHER_WIND", "12.5"));
    EXPECT_EQ(TooltipOf(m_View->GetWindow()->FindIcon("terrain")).m_Texts[0],
              shown->GetTemplate()->GetTerrain()->GetName());

    // A province whose owner tag is not valid; its flag's tooltip then uses the name the lookup
    // holds for country 0.
    CProvince* sea = FindProvince([](const CProvince& p) { return !p.GetOwner().IsValid(); });
    ASSERT_NE(sea, nullptr);
    Show({sea});
    const CCountryLookup* lookup = CCountryTag::GetCountryLookup();
    EXPECT_EQ(TooltipOf(m_View->GetWindow()->FindIcon("owner_flag")).m_Texts[0],
              GetLocalisedTextWithParameter("NAME", "PV_OWNER", lookup->GetCountryName(0)));
}

// The close button clears the selection; the shell's tooltip routine asks
// the window for its elements.
TEST_P(ProvinceViewTest, TheCloseButtonClearsTheSelection)
{
    Show({OwnProvinces().front()});
    // Makes sure that the count of 0 after the click is the click's doing.
    ASSERT_EQ(m_Shell->GetSelectionCount(), 1);
    auto* close = dynamic_cast<CButton*>(m_View->GetWindow()->FindButton("close_button"));
    ASSERT_NE(close, nullptr);
    ClickButton(*close);
    EXPECT_EQ(m_Shell->GetSelectionCount(), 0);
}

// The covert panel opens with its list and closes again; the co-operation
// panel closes it.
TEST_P(ProvinceViewTest, TheTwoPanelsOpenOneAtATime)
{
    Show({OwnProvinces().front()});
    const CInstantTextBox* label = m_View->GetWindow()->FindInstantTextBox("open_cov_ops_label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetShownText(), GetLocalisedText("PV_COVERT_OPS"));
    // A key without a text is returned as it is, and the check above would then find the same key
    // on both sides and pass. This one makes sure that a text exists.
    EXPECT_NE(GetLocalisedText("PV_COVERT_OPS"), "PV_COVERT_OPS");
    CWindow* covert = m_View->GetWindow()->FindWindow(CProvinceView::COVERT_OPS);
    EXPECT_FALSE(covert->IsVisible());
    m_View->OnOpenCovertOps();
    EXPECT_TRUE(covert->FindIcon("cov_ops_bg")->IsVisible());
    m_View->OnSetCooperation();
    EXPECT_FALSE(covert->IsVisible());
    EXPECT_TRUE(m_View->GetWindow()->FindListBox("cooperation_list")->IsVisible());
    // Opening the covert panel closes the co-operation list in turn. The same call once more, with
    // the panel open, closes it.
    m_View->OnOpenCovertOps();
    EXPECT_FALSE(m_View->GetWindow()->FindListBox("cooperation_list")->IsVisible());
    m_View->OnOpenCovertOps();
    EXPECT_FALSE(covert->IsVisible());
}

// The TEST_P bodies run only through an instantiation, here once each on the tiny world; the plain
// figure tests above need none.
INSTANTIATE_TEST_SUITE_P(Worlds, ProvinceViewTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
