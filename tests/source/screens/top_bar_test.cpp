// The top bar on the tiny generated world, its window built from the
// world's interface files on the recording device: the speed indicator's and
// the pause background's frames, the date, flag and name written only when
// they change, the speed buttons by who may change the speed, and the
// rebuild when the bar's file is read again; the country's figures at their
// edges, the screen buttons in a tutorial and a scenario, the outliner's
// return after a full-screen panel, and the tooltips.

#include "screens/top_bar.h"

#include "application/in_game_idler.h"
#include "frontend/connect_request.h"
#include "application/interface_types.h"
#include "application/orv_gui.h"
#include "country/country.h"
#include "country/distribution_setting.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"
#include "rules/scenario.h"
#include "screens/manpower_tooltips.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/window.h"
#include "mapobjects/orv_graphics.h"
#include "mapobjects/shield_object.h"
#include "persistence/persistent.h"
#include "rules/directory_settings.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "worldgen/flag_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"

#include "screen_world_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// A shell that counts the calls the bar's buttons make; its country screen
// and ledger are open when the test says so.
class CCountingShell : public CInGameIdler
{
public:
    CCountingShell(CGui* gui, bool multiplayer)
        : CInGameIdler(nullptr, gui, nullptr, multiplayer, SConnectRequest())
    {
    }
    void IncreaseSpeed() override { ++m_SpeedUps; }
    void DecreaseSpeed() override { ++m_SpeedDowns; }
    void TogglePause() override
    {
        ++m_PauseToggles;
        CInGameIdler::TogglePause();
    }
    void ToggleCountryView(int screen) override { m_ScreensToggled.push_back(screen); }
    bool IsCountryViewOpen() const override { return m_ScreenOpen; }
    void ToggleStatisticsLedger() override { ++m_LedgerToggles; }
    bool HasStatisticsLedger() const override { return m_LedgerOpen; }

    int m_SpeedUps = 0;
    int m_SpeedDowns = 0;
    int m_PauseToggles = 0;
    std::vector<int> m_ScreensToggled;
    int m_LedgerToggles = 0;
    bool m_ScreenOpen = false;
    bool m_LedgerOpen = false;
};

class CFakeOutliner : public ITopBarOutliner
{
public:
    bool IsOpen() const override { return m_Open; }
    void Open() override { m_Open = true; }
    void Close() override { m_Open = false; }
    void Refresh() override { ++m_Refreshes; }
    STooltip GetTooltip(const CGuiObject*) const override { return {}; }

    bool m_Open = false;
    int m_Refreshes = 0;
};

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string Rendered(CLocalisedText text)
{
    return text.Format(GetCurrentTextFormat());
}

class TopBarTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {TOP_BAR_GUI_PATH}; }

    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        State().SetLocalTag(State().GetCountries().at(1)->GetTag());
    }
    void TearDown() override
    {
        TearDownState();
        m_Bar.reset();
        m_Shell.reset();
        ScreenWorldTest::TearDown();
    }

    void TearDownState()
    {
        State().SetScenario(nullptr);
        State().SetTutorial(false);
    }

    // A shell on the session given (none: no session) and its bar, shown.
    void MakeBar(bool multiplayer = false, bool withSession = true, STopBarPanelMakers makers = {})
    {
        m_Bar.reset();
        m_Shell.reset();
        m_Shell = std::make_unique<CCountingShell>(m_Gui.get(), multiplayer);
        m_Shell->SetSession(withSession ? m_Session.get() : nullptr);
        m_Bar = std::make_unique<CTopBar>(*m_Shell, std::move(makers));
        m_Bar->Show();
        ASSERT_NE(m_Bar->GetWindow(), nullptr);
    }

    // A bar whose outliner is the fake, kept by the test.
    void MakeBarWithOutliner()
    {
        STopBarPanelMakers makers;
        makers.m_MakeOutliner = [this](CInGameIdler&) {
            auto outliner = std::make_unique<CFakeOutliner>();
            m_Outliner = outliner.get();
            ++m_OutlinersMade;
            return outliner;
        };
        MakeBar(false, true, std::move(makers));
    }

    CCountry& Player() const { return *State().GetLocalTag().GetCountry(); }
    std::string Shown(const char* name) const { return Text(name)->GetShownText(); }
    // The element of the name, whatever its kind.
    const CGuiObject* Element(const char* name) const
    {
        const CWindow& window = *m_Bar->GetWindow();
        if (const CGuiObject* text = window.FindInstantTextBox(name))
            return text;
        if (const CGuiObject* icon = window.FindIcon(name))
            return icon;
        return window.FindButton(name);
    }
    STooltip TooltipOf(const char* name) const
    {
        const CGuiObject* element = Element(name);
        EXPECT_NE(element, nullptr) << name;
        return m_Bar->GetTooltip(element);
    }
    // A scenario that lists the player's country, in play until TearDown.
    void StartScenarioOfListedCountries()
    {
        m_Scenario = std::make_unique<CScenario>("listed");
        m_Scenario->Read(*script_test::MakeTextReader("country = " + State().GetLocalTag().ToString() + "\n"));
        ASSERT_FALSE(m_Scenario->GetCountries().IsEmpty());
        State().SetScenario(m_Scenario.get());
    }

    CIcon* Icon(const char* name) const { return m_Bar->GetWindow()->FindIcon(name); }
    CButton* Button(const char* name) const { return dynamic_cast<CButton*>(m_Bar->GetWindow()->FindButton(name)); }
    CInstantTextBox* Text(const char* name) const { return m_Bar->GetWindow()->FindInstantTextBox(name); }

    void SetPaused(bool paused)
    {
        if (m_Shell->IsPaused() != paused)
            m_Shell->CInGameIdler::TogglePause();
        ASSERT_EQ(m_Shell->IsPaused(), paused);
    }

    std::unique_ptr<CCountingShell> m_Shell;
    std::unique_ptr<CTopBar> m_Bar;
    std::unique_ptr<CScenario> m_Scenario;
    CFakeOutliner* m_Outliner = nullptr;
    int m_OutlinersMade = 0;
};

constexpr const char* SCREEN_BUTTONS[] = {"topbarbutton_diplo",    "topbarbutton_prod",
                                          "topbarbutton_tech",     "topbarbutton_politics",
                                          "topbarbutton_intelligence", "topbarbutton_theatre"};
} // namespace

TEST_P(TopBarTest, TheSpeedIndicatorShowsThePauseOrTheSpeed)
{
    MakeBar();
    const struct
    {
        bool m_Paused;
        int m_Speed;
        int m_Frame;
    } cases[] = {
        {true, CGameState::SLOWEST_SPEED, 1}, {true, CGameState::FASTEST_SPEED, 1},
        {false, CGameState::SLOWEST_SPEED, 2}, {false, 2, 4},
        {false, CGameState::FASTEST_SPEED, 6},
    };
    CIcon* indicator = Icon("speed_indicator");
    ASSERT_NE(indicator, nullptr);
    for (const auto& c : cases)
    {
        SetPaused(c.m_Paused);
        State().SetSpeed(c.m_Speed);
        m_Bar->Update();
        EXPECT_EQ(indicator->GetObjectParameter(), c.m_Frame) << c.m_Paused << " " << c.m_Speed;
        // The frame is the bar's choice: the indicator still takes clicks.
        EXPECT_FALSE(indicator->IsDisabled()) << c.m_Frame;
    }
    const int toggles = m_Shell->m_PauseToggles;
    ClickButton(*indicator);
    EXPECT_EQ(m_Shell->m_PauseToggles, toggles + 1);
    EXPECT_TRUE(m_Shell->IsPaused());
}

// The frame and the label follow the pause every frame: the label says what
// a click does ("Pause" while the game runs), and is laid out again only
// when it changes.
TEST_P(TopBarTest, ThePauseBackgroundAndItsLabelFollowThePause)
{
    MakeBar();
    CIcon* background = Icon("pause_bg");
    CInstantTextBox* text = Text("pause_bg_label");
    ASSERT_NE(background, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(background->GetObjectParameter(), CTopBar::RUNNING_FRAME);
    EXPECT_EQ(text->GetShownText(), GetLocalisedText(CTopBar::RUNNING_TEXT_KEY));

    ClickButton(*background);
    ASSERT_TRUE(m_Shell->IsPaused());
    m_Bar->UpdatePauseBackground();
    EXPECT_EQ(background->GetObjectParameter(), CTopBar::PAUSED_FRAME);
    EXPECT_EQ(text->GetShownText(), GetLocalisedText(CTopBar::PAUSED_TEXT_KEY));
    const int laidOut = text->GetTextCount();
    m_Bar->UpdatePauseBackground();
    EXPECT_EQ(text->GetTextCount(), laidOut) << "an unchanged label is not laid out again";

    m_Bar->Reload();
    EXPECT_EQ(Icon("pause_bg")->GetObjectParameter(), CTopBar::PAUSED_FRAME);
    EXPECT_EQ(Text("pause_bg_label")->GetShownText(), GetLocalisedText(CTopBar::PAUSED_TEXT_KEY));
    EXPECT_NE(GetLocalisedText(CTopBar::PAUSED_TEXT_KEY), GetLocalisedText(CTopBar::RUNNING_TEXT_KEY));
}

TEST_P(TopBarTest, TheDateIsWrittenOnlyWhenItChanges)
{
    MakeBar();
    State().SetDate(COrvDate("1936.2.1.14"));
    CInstantTextBox* date = Text("DateText");
    ASSERT_NE(date, nullptr);
    m_Bar->Update();
    EXPECT_EQ(date->GetShownText(), "14:00 1, February 1936");
    const int written = date->GetTextCount();
    m_Bar->Update();
    m_Bar->UpdatePauseBackground();
    EXPECT_EQ(date->GetTextCount(), written);

    State().SetDate(COrvDate("1936.2.1.15"));
    m_Bar->Update();
    EXPECT_EQ(date->GetShownText(), "15:00 1, February 1936");
    EXPECT_EQ(date->GetTextCount(), written + 1);
    EXPECT_EQ(m_Bar->GetLastShownDate(), COrvDate("1936.2.1.15"));
}

// The flag is the shield of the player's country; the name its own.
TEST_P(TopBarTest, TheFlagAndTheNameAreWrittenOnlyWhenTheCountryChanges)
{
    MakeBar();
    CIcon* flag = Icon("player_flag");
    CInstantTextBox* name = Text("CountryName");
    ASSERT_NE(flag, nullptr);
    ASSERT_NE(name, nullptr);
    const CCountryTag first = State().GetLocalTag();
    m_Bar->Update();
    EXPECT_EQ(flag->GetCountryIndex(), first.GetIndex());
    const auto* shield = dynamic_cast<const CShieldObject*>(flag->GetDrawingObject());
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->GetCountry(), first);
    EXPECT_FALSE(first.GetName().empty());
    EXPECT_EQ(name->GetShownText(), first.GetName());
    const int written = name->GetTextCount();
    m_Bar->Update();
    EXPECT_EQ(name->GetTextCount(), written);

    const CCountryTag second = State().GetCountries().at(2)->GetTag();
    ASSERT_NE(second.GetIndex(), first.GetIndex());
    State().SetLocalTag(second);
    m_Bar->Update();
    EXPECT_EQ(flag->GetCountryIndex(), second.GetIndex());
    EXPECT_EQ(shield->GetCountry(), second);
    EXPECT_EQ(name->GetShownText(), second.GetName());
    EXPECT_EQ(name->GetTextCount(), written + 1);
    EXPECT_EQ(m_Bar->GetLastShownTag(), second);

    // A picture made anew shows the country the flag holds.
    flag->ReplaceSprite(MASKED_SHIELD_SPRITE);
    const auto* remade = dynamic_cast<const CShieldObject*>(flag->GetDrawingObject());
    ASSERT_NE(remade, nullptr);
    EXPECT_EQ(remade->GetCountry(), second);
}

// Only a machine that keeps time changes the speed: a single-player game or
// the host. A client (a multiplayer game without the authority) sees both
// buttons disabled, and clicks on them reach nobody.
TEST_P(TopBarTest, TheSpeedButtonsWorkOnlyWhereThisMachineMayChangeTheSpeed)
{
    const struct
    {
        bool m_Multiplayer;
        bool m_Session;
        bool m_MayChange;
    } cases[] = {
        {false, true, true},
        {true, true, true},
        {true, false, false},
    };
    for (const auto& c : cases)
    {
        MakeBar(c.m_Multiplayer, c.m_Session);
        EXPECT_EQ(m_Shell->MayChangeSpeed(), c.m_MayChange) << c.m_Multiplayer << c.m_Session;
        CButton* up = Button("button_speedup");
        CButton* down = Button("button_speeddown");
        ASSERT_NE(up, nullptr);
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(up->IsDisabled(), !c.m_MayChange);
        EXPECT_EQ(down->IsDisabled(), !c.m_MayChange);
        ClickButton(*up);
        ClickButton(*down);
        ClickButton(*down);
        EXPECT_EQ(m_Shell->m_SpeedUps, c.m_MayChange ? 1 : 0);
        EXPECT_EQ(m_Shell->m_SpeedDowns, c.m_MayChange ? 2 : 0);
    }
}

// The bar's file read again: a new window in place of the old, shown as the
// old one was, with its buttons attached and the date and country it showed
// kept.
TEST_P(TopBarTest, AReloadOfItsFileRebuildsTheWindow)
{
    MakeBar();
    m_Bar->Update();
    CWindow* old = m_Bar->GetWindow();
    const COrvDate shown = m_Bar->GetLastShownDate();
    EXPECT_TRUE(CReloadDispatcher::IsRegistered(TOP_BAR_GUI_PATH));
    ASSERT_TRUE(CReloadDispatcher::ReloadFile(TOP_BAR_GUI_PATH));
    ASSERT_NE(m_Bar->GetWindow(), nullptr);
    EXPECT_NE(m_Bar->GetWindow(), old);
    EXPECT_TRUE(old->IsKilled());
    EXPECT_TRUE(m_Bar->GetWindow()->IsVisible());
    EXPECT_EQ(m_Bar->GetLastShownDate(), shown);
    ClickButton(*Button("button_speedup"));
    EXPECT_EQ(m_Shell->m_SpeedUps, 1) << "the glue is attached once, to the new button";

    m_Bar->Hide();
    m_Bar->Reload();
    EXPECT_FALSE(m_Bar->GetWindow()->IsVisible());
    m_Bar.reset();
    EXPECT_FALSE(CReloadDispatcher::IsRegistered(TOP_BAR_GUI_PATH));
}

// Whole units up to 99,999, thousands of units with "K" beyond; the sign of
// a debt after the balance's colour code.
TEST_P(TopBarTest, GoodsStocksShowWholeUnitsOrThousands)
{
    MakeBar();
    const struct
    {
        int m_Raw;
        const char* m_Shown;
    } cases[] = {
        {99'999'000, "99999"}, {99'999'001, "99K"}, {150'000'000, "150K"}, {-1'500, "-1"}, {0, "0"},
    };
    CCountry& country = Player();
    for (const auto& c : cases)
    {
        country.GetPool().Set(GOODS_ENERGY, CFixedPoint::FromRaw(c.m_Raw));
        m_Bar->Update();
        const std::string shown = Shown("energy_number");
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown[0], '\xA7') << c.m_Raw;
        EXPECT_EQ(shown.substr(2), c.m_Shown) << c.m_Raw;
    }
}

// A government in exile shows "-" for fuel and supplies, which then have no
// tooltip; their icons still explain them.
TEST_P(TopBarTest, AGovernmentInExileShowsNoFuelOrSupplies)
{
    MakeBar();
    CCountry& country = Player();
    m_Bar->Update();
    EXPECT_NE(Shown("fuel_number"), "-");
    EXPECT_FALSE(TooltipOf("fuel_number").m_Texts[0].empty());
    country.SetGovernmentInExileFlag(true);
    m_Bar->Update();
    for (const char* name : {"fuel_number", "supplies_number"})
    {
        EXPECT_EQ(Shown(name), "-") << name;
        EXPECT_TRUE(TooltipOf(name).m_Texts[0].empty()) << name;
    }
    EXPECT_NE(Shown("money_number"), "-");
    const STooltip icon = TooltipOf("icon_fuel_small");
    EXPECT_EQ(icon.m_Texts[0], GetLocalisedText("FUEL_IRO"));
    EXPECT_EQ(icon.m_Texts[1], GetLocalisedText("FUEL_DRO"));
    country.SetGovernmentInExileFlag(false);
}

TEST_P(TopBarTest, TheCountrysFiguresAtTheirEdges)
{
    MakeBar();
    CCountry& country = Player();
    const struct
    {
        int m_Dissent;
        const char* m_Shown;
    } dissents[] = {{1000, "1.00"}, {1001, "1.0"}, {0, "0.00"}};
    for (const auto& c : dissents)
    {
        country.SetDissent(CFixedPoint::FromRaw(c.m_Dissent));
        m_Bar->Update();
        EXPECT_EQ(Shown("dissent_number").substr(2), c.m_Shown) << c.m_Dissent;
    }

    const struct
    {
        int m_Ratio;
        const char* m_Shown;
    } ratios[] = {{499, "\xA7R49%"}, {500, "\xA7Y50%"}, {899, "\xA7Y89%"}, {900, "\xA7G90%"}, {1000, "\xA7G100%"}};
    for (const auto& c : ratios)
    {
        country.SetOfficerRatio(CFixedPoint::FromRaw(c.m_Ratio));
        m_Bar->Update();
        EXPECT_EQ(Shown("leadership_number"), c.m_Shown) << c.m_Ratio;
    }

    const struct
    {
        int m_Spies;
        const char* m_Shown;
    } spies[] = {{99'000, "99"}, {99'999, "99"}, {100'000, "99+"}, {0, "0"}};
    for (const auto& c : spies)
    {
        country.SetSpies(CFixedPoint::FromRaw(c.m_Spies));
        m_Bar->Update();
        EXPECT_EQ(Shown("espionage_number"), c.m_Shown) << c.m_Spies;
    }

    country.SetManpower(CFixedPoint::FromRaw(12'345'678));
    m_Bar->Update();
    EXPECT_EQ(Shown("manpower_number"), "12345");
}

// Idle IC in red, the base in red when above the total.
TEST_P(TopBarTest, TheIndustrialCapacityShowsIdleBaseAndTotal)
{
    MakeBar();
    CCountry& country = Player();
    const struct
    {
        int m_Base;
        int m_Total;
        const char* m_BaseColour;
    } cases[] = {{80, 80, "\xA7G"}, {90, 80, "\xA7R"}, {70, 80, "\xA7G"}};
    for (const auto& c : cases)
    {
        country.SetMaxIC(c.m_Base);
        country.SetTotalIC(c.m_Total);
        m_Bar->Update();
        const int idle = country.GetAvailableIC();
        const std::string expected = std::string(idle > 0 ? "\xA7R" : "\xA7G") + std::to_string(idle) + "/" +
                                     c.m_BaseColour + std::to_string(c.m_Base) + "/" + std::to_string(c.m_Total);
        EXPECT_EQ(Shown("ic_number"), expected) << c.m_Base << " " << c.m_Total;
    }
}

// Each screen button opens its screen by its place in the shell's list; a
// tutorial takes the clicks of all but the theatre and the ledger.
TEST_P(TopBarTest, TheScreenButtonsOpenTheirScreensButNotDuringATutorial)
{
    for (const bool tutorial : {false, true})
    {
        State().SetTutorial(tutorial);
        MakeBar();
        for (const char* name : SCREEN_BUTTONS)
        {
            CButton* button = Button(name);
            ASSERT_NE(button, nullptr) << name;
            ClickButton(*button);
        }
        ClickButton(*Button("topbarbutton_statistics"));
        const std::vector<int> all = {CInGameIdler::DIPLOMACY_SCREEN,    CInGameIdler::PRODUCTION_SCREEN,
                                      CInGameIdler::TECHNOLOGY_SCREEN,   CInGameIdler::POLITICS_SCREEN,
                                      CInGameIdler::INTELLIGENCE_SCREEN, CInGameIdler::THEATRE_SCREEN};
        const std::vector<int> theatreOnly = {CInGameIdler::THEATRE_SCREEN};
        EXPECT_EQ(m_Shell->m_ScreensToggled, tutorial ? theatreOnly : all) << tutorial;
        EXPECT_EQ(m_Shell->m_LedgerToggles, 1) << tutorial;
        // Without a strategic-warfare window its button does nothing.
        ClickButton(*Button("swm_open"));
    }
}

// A scenario of listed countries disables the screen buttons at every
// update and the strategic-warfare button at every build; a disabled
// screen button says why only then.
TEST_P(TopBarTest, AScenarioOfListedCountriesDisablesTheScreenButtons)
{
    MakeBar();
    m_Bar->Update();
    CButton* diplomacy = Button("topbarbutton_diplo");
    EXPECT_FALSE(diplomacy->IsDisabled());
    diplomacy->Disable();
    EXPECT_TRUE(TooltipOf("topbarbutton_diplo").m_Texts[0].empty());

    StartScenarioOfListedCountries();
    m_Bar->Update();
    for (const char* name : SCREEN_BUTTONS)
        EXPECT_TRUE(Button(name)->IsDisabled()) << name;
    EXPECT_TRUE(Button("topbarbutton_statistics")->IsDisabled());
    EXPECT_FALSE(Button("swm_open")->IsDisabled());
    EXPECT_EQ(TooltipOf("topbarbutton_statistics").m_Texts[0], GetLocalisedText("DISABLED_IN_SCENARIO"));
    m_Bar->Reload();
    EXPECT_TRUE(Button("swm_open")->IsDisabled());
    EXPECT_FALSE(Button("topbarbutton_tech")->IsDisabled()) << "until the next update";
    m_Bar->Update();
    EXPECT_TRUE(Button("topbarbutton_tech")->IsDisabled());
}

// The outliner closed by the bar for a full-screen panel comes back when the
// panel closes; one the player closed stays closed.
TEST_P(TopBarTest, TheOutlinerReturnsOnlyWhenTheBarClosedIt)
{
    MakeBarWithOutliner();
    ASSERT_NE(m_Outliner, nullptr);
    CIcon* button = Icon("topbar_outlinerbutton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetObjectParameter(), CTopBar::OUTLINER_CLOSED_FRAME);
    ClickButton(*button);
    EXPECT_TRUE(m_Outliner->IsOpen());
    EXPECT_EQ(button->GetObjectParameter(), CTopBar::OUTLINER_OPEN_FRAME);
    m_Bar->Update();
    EXPECT_EQ(m_Outliner->m_Refreshes, 1);

    for (bool* panel : {&m_Shell->m_ScreenOpen, &m_Shell->m_LedgerOpen})
    {
        *panel = true;
        m_Bar->Update();
        EXPECT_FALSE(m_Outliner->IsOpen());
        EXPECT_FALSE(button->IsVisible());
        *panel = false;
        m_Bar->Update();
        EXPECT_TRUE(m_Outliner->IsOpen());
        EXPECT_TRUE(button->IsVisible());
        EXPECT_EQ(button->GetObjectParameter(), CTopBar::OUTLINER_OPEN_FRAME);
    }

    ClickButton(*button);
    EXPECT_FALSE(m_Outliner->IsOpen());
    m_Shell->m_ScreenOpen = true;
    m_Bar->Hide();
    m_Bar->Show();
    m_Shell->m_ScreenOpen = false;
    m_Bar->Hide();
    m_Bar->Show();
    EXPECT_FALSE(m_Outliner->IsOpen());
    EXPECT_TRUE(button->IsVisible());

    // A rebuild replaces the outliner (the new one may take the old one's
    // place in memory: the makes are counted).
    const int made = m_OutlinersMade;
    m_Bar->Reload();
    EXPECT_EQ(m_OutlinersMade, made + 1);
    EXPECT_EQ(m_Bar->GetOutliner(), m_Outliner);
}

TEST_P(TopBarTest, EveryElementCarriesTheBarsTooltipScope)
{
    MakeBar();
    for (const char* name : {"energy_number", "icon_manpower", "topbarbutton_diplo", "speed_indicator", "player_flag"})
    {
        const CGuiObject* element = Element(name);
        ASSERT_NE(element, nullptr) << name;
        EXPECT_EQ(element->GetTooltipScope(), CTopBar::TOOLTIP_SCOPE) << name;
    }
    EXPECT_TRUE(m_Bar->GetTooltip(nullptr).m_Texts[0].empty());
    EXPECT_TRUE(TooltipOf("player_flag").m_Texts[0].empty());
    const STooltip icon = TooltipOf("icon_leadership");
    EXPECT_EQ(icon.m_Texts[0], GetLocalisedText("OFFICERS_IRO"));
    EXPECT_EQ(icon.m_Texts[1], GetLocalisedText("OFFICERS_DRO"));
    EXPECT_EQ(TooltipOf("espionage_number").m_Texts[0], GetLocalisedText("FREE_SPIES"));
}

// Without lend-lease the IC tooltip ends with the global_ic line; a receipt
// above what the giver may lend shows the giver's maximum as the amount too.
TEST_P(TopBarTest, TheIndustrialCapacityTooltipCutsLendLeaseToTheGiversMaximum)
{
    MakeBar();
    CCountry& country = Player();
    country.GetCumulativeModifier().Clear();
    country.GetCumulativeModifier().SetValue(MODIFIER_GLOBAL_IC, CFixedPoint::FromRaw(100));
    const std::string icLine = country.GetCumulativeModifier().GetBreakdownText(MODIFIER_GLOBAL_IC, CFixedPoint(1));
    ASSERT_FALSE(icLine.empty());
    const std::string plain = TooltipOf("ic_number").m_Texts[0];
    EXPECT_TRUE(EndsWith(plain, icLine)) << plain;
    EXPECT_EQ(plain.find(Rendered(CLocalisedText("LEND_LEASE_RECEIVED_VALUE")).substr(0, 10)), std::string::npos);

    CCountry& giver = *State().GetCountries().at(2);
    ASSERT_NE(&giver, &country);
    giver.SetTotalIC(100);
    giver.StartLendLease(country);
    ASSERT_TRUE(country.HasActiveLendLeaseFromAnyone());
    const CFixedPoint most = giver.GetMaxLendLease();
    country.AddLendLeaseReceived(CFixedPoint::FromRaw(most.GetRaw() + 5'000), giver.GetTag().GetIndex());
    const std::string text = TooltipOf("ic_number").m_Texts[0];
    CLocalisedText maximum("LEND_LEASE_MAX_VALUE");
    maximum.SetParameter("MAX", ThousandthsToString(most.GetRaw(), 3));
    const std::string line = "\n- @" + giver.GetTag().ToString() + " " + giver.GetTag().GetName() + " " +
                             ThousandthsToString(most.GetRaw(), 3) + " " + Rendered(maximum);
    EXPECT_TRUE(EndsWith(text, line)) << text;
    EXPECT_NE(text.find(icLine + "\n"), std::string::npos) << text;
    giver.StopLendLease(country);
}

// The officer tooltip takes the officer_recruitment line, after a line
// break, only when the line says something.
TEST_P(TopBarTest, TheOfficerTooltipAddsTheRecruitmentLineOnlyWhenThereIsOne)
{
    MakeBar();
    CCountry& country = Player();
    country.GetCumulativeModifier().Clear();
    const std::string bare = TooltipOf("leadership_number").m_Texts[0];
    EXPECT_FALSE(bare.empty());
    EXPECT_NE(bare.back(), '\n');
    EXPECT_EQ(GetOfficerTooltip(country.GetTag()).m_Texts[0], bare);

    country.GetCumulativeModifier().SetValue(MODIFIER_OFFICER_RECRUITMENT, CFixedPoint::FromRaw(200));
    const std::string line =
        country.GetCumulativeModifier().GetBreakdownText(MODIFIER_OFFICER_RECRUITMENT, CFixedPoint(1));
    ASSERT_GE(line.size(), 3u);
    const std::string withLine = GetOfficerTooltip(country.GetTag()).m_Texts[0];
    EXPECT_TRUE(EndsWith(withLine, "\n" + line)) << withLine;
}

// The base manpower divides by one and the two manpower factors: a divisor
// at or below zero gives 0.000, never a division's infinity.
TEST_P(TopBarTest, TheManpowerBaseIsZeroWhenItsDivisorIsNotAboveZero)
{
    MakeBar();
    CCountry& country = Player();
    const struct
    {
        int m_Modifier;
        std::string m_Base;
    } cases[] = {{-1000, "0.000"}, {-2500, "0.000"}, {0, ""}};
    for (const auto& c : cases)
    {
        country.GetCumulativeModifier().Clear();
        country.GetCumulativeModifier().SetValue(MODIFIER_GLOBAL_MANPOWER_MODIFIER, CFixedPoint::FromRaw(c.m_Modifier));
        const STooltip tooltip = TooltipOf("manpower_number");
        EXPECT_EQ(tooltip.m_Texts[0], GetManpowerTooltip(country.GetTag()).m_Texts[0]);
        EXPECT_EQ(tooltip.m_Texts[1].find("inf"), std::string::npos) << c.m_Modifier;
        EXPECT_EQ(tooltip.m_Texts[1].find("nan"), std::string::npos) << c.m_Modifier;
        if (!c.m_Base.empty())
            EXPECT_NE(tooltip.m_Texts[1].find("base " + c.m_Base + ")"), std::string::npos) << tooltip.m_Texts[1];
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, TopBarTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
