// The top bar: its window built from the GUI type, its buttons, the
// outliner's control and its refresh once a frame.

#include "screens/top_bar.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "country/distribute_consumer_goods.h"
#include "country/distribution_setting.h"
#include "gamestate/current_game_state.h"
#include "graphics/graphics.h"
#include "gui/animated_2d_object.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/window.h"
#include "net/session.h"
#include "rules/date_text.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"
#include "screens/top_bar_figures.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

using namespace top_bar_figures;

namespace
{
// A collision level below -1 keeps a widget from ever being under the mouse.
constexpr int MOUSE_TRANSPARENT = -2;
// These names are looked up in the window each time an element is needed. A lookup that yields
// null is skipped, so a name that differs from the GUI definition leaves its element unfilled or
// without clicks and raises no error.
constexpr const char* PLAYER_FLAG = "player_flag";
constexpr const char* COUNTRY_NAME = "CountryName";
constexpr const char* DATE_TEXT = "DateText";
constexpr const char* SPEED_INDICATOR = "speed_indicator";
constexpr const char* PAUSE_BACKGROUND = "pause_bg";
// An icon carries no text: the pause background's text is the label laid
// over it.
constexpr const char* PAUSE_TEXT = "pause_bg_label";
constexpr const char* SPEED_UP_BUTTON = "button_speedup";
constexpr const char* SPEED_DOWN_BUTTON = "button_speeddown";
constexpr const char* MENU_BUTTON = "topbar_menubutton";
constexpr const char* THEATRE_BUTTON = "topbarbutton_theatre";
constexpr const char* STATISTICS_BUTTON = "topbarbutton_statistics";
constexpr const char* STRAT_WARFARE_BUTTON = "swm_open";
constexpr const char* OUTLINER_BUTTON = "topbar_outlinerbutton";
// The buttons a tutorial leaves without handlers.
constexpr const char* TUTORIAL_LOCKED_BUTTONS[] = {"topbarbutton_diplo", "topbarbutton_prod", "topbarbutton_tech",
                                                   "topbarbutton_politics", "topbarbutton_intelligence"};
// The buttons a scenario of listed countries disables.
constexpr const char* SCENARIO_LOCKED_BUTTONS[] = {"topbarbutton_diplo",        "topbarbutton_prod",
                                                   "topbarbutton_tech",         "topbarbutton_politics",
                                                   "topbarbutton_intelligence", STATISTICS_BUTTON,
                                                   THEATRE_BUTTON};

// Pairs a text box of the bar with the good whose amount it shows, so that UpdateFigures can fill
// the boxes in a loop.
struct SGoodsField
{
    const char* m_Name;
    int m_Goods;
};
// Only goods shown as a number in every case belong here. Fuel and supplies are filled separately
// because a government in exile shows EXILE_GOODS_TEXT for them.
constexpr SGoodsField RAW_GOODS_FIELDS[] = {
    {"energy_number", GOODS_ENERGY},
    {"metal_number", GOODS_METAL},
    {"raremat_number", GOODS_RAREMAT},
    {"oil_number", GOODS_OIL},
};
constexpr const char* EXILE_GOODS_TEXT = "-";
// More free spies than this show as "99+".
constexpr int MOST_SPIES_SHOWN = 99;
// The officer ratio's colours change at these raw ratios (1000 = 100 %).
constexpr std::int64_t LOW_OFFICER_RATIO = 500;
constexpr std::int64_t FAIR_OFFICER_RATIO = 900;
// Dissent above this (raw) shows one decimal, else two.
constexpr std::int64_t DISSENT_ONE_DECIMAL_ABOVE = 1000;

// Gives "idle/base/total". Idle capacity is red as soon as there is any, and the base is red when
// it exceeds the total. With 5 idle, a base of 100 and a total of 120, the 5 is red and the 100
// green; no colour code is put before the total.
std::string FormatIndustrialCapacity(const CCountry& country)
{
    const int idle = country.GetAvailableIC();
    const int base = country.GetMaxIC();
    const int total = country.GetTotalIC();
    return std::string(idle > 0 ? RED : GREEN) + std::to_string(idle) + "/" + (base > total ? RED : GREEN) +
           std::to_string(base) + "/" + std::to_string(total);
}

// The colour tells where dissent is heading, not how high it is: red when the consumer goods
// slider's present share falls short, green when it gives more than needed, yellow when it fits
// exactly. If the slider is not a CDistributeConsumerGoods, the shortfall stays 0 and the text is
// yellow. A raw dissent of 1000 still gets two decimals, 1500 gets one.
std::string FormatDissent(const CCountry& country)
{
    const CDistributionSetting& slider = country.GetProductionSlider(PRODUCTION_SLIDER_CONSUMER_GOODS);
    std::int64_t shortfall = 0;
    if (const auto* consumerGoods = dynamic_cast<const CDistributeConsumerGoods*>(&slider))
        shortfall = consumerGoods->GetShortfall(slider.GetShare()).GetRaw();
    const char* colour = shortfall > 0 ? RED : shortfall < 0 ? GREEN : YELLOW;
    const std::int32_t dissent = country.GetDissent().GetRaw();
    return colour + ThousandthsToString(dissent, dissent > DISSENT_ONE_DECIMAL_ABOVE ? 1 : 2);
}

std::string FormatNationalUnity(const CCountry& country)
{
    const CStrategicWarfare& warfare = country.GetStrategicWarfare();
    // Widening the first operand makes the whole sum 64-bit, so large raw impacts cannot overflow
    // on the way. The sum only picks the colour; the number shown is the unity itself.
    const std::int64_t pressure = std::int64_t{warfare.GetConvoyImpact().GetRaw()} +
                                  warfare.GetAlliesImpact().GetRaw() + warfare.GetBombingImpact().GetRaw() +
                                  country.GetCumulativeModifier().GetValue(MODIFIER_NATIONAL_UNITY).GetRaw();
    return BalanceColour(pressure) + ThousandthsToString(country.GetNationalUnity().GetRaw(), 0) + "%";
}

// The colour follows the daily balance, production less upkeep, while the number is the stock. The
// stock is cut towards zero, not rounded: raw 12900 shows 12, and raw -500 shows 0.
std::string FormatInfluence(const CCountry& country)
{
    const std::int64_t daily = GetDailyInfluenceProduced(country) - country.GetInfluenceUpkeep().GetRaw();
    const double influence = std::trunc(country.GetDiplomaticInfluence().GetRaw() / 1000.0);
    return BalanceColour(daily) + std::to_string(static_cast<std::int64_t>(influence));
}

// Multiplying by 100 turns the ratio into a percentage still counted in thousandths: raw 850
// becomes 85000, shown as "85%" in yellow. The limits belong to the better colour, so 500 is
// already yellow and 900 already green. The product is 64-bit and goes through SaturatedInt32
// before it is narrowed.
std::string FormatOfficerRatio(const CCountry& country)
{
    const std::int64_t ratio = country.GetOfficerRatio().GetRaw();
    const char* colour = ratio < LOW_OFFICER_RATIO ? RED : ratio < FAIR_OFFICER_RATIO ? YELLOW : GREEN;
    return colour + ThousandthsToString(SaturatedInt32(ratio * 100), 0) + "%";
}

std::string FormatFreeSpies(const CCountry& country)
{
    // Integer division drops a spy in the making: raw 99999 still counts as 99 and shows "99",
    // while 100000 shows "99+".
    const int spies = country.GetSpies().GetRaw() / 1000;
    return spies > MOST_SPIES_SHOWN ? "99+" : std::to_string(spies);
}

// Lets the constructor's initialiser list build a glue with its handler already set. The buttons
// are given the address of the member initialised from the result, never that of this local.
CButtonObserverGlue<CTopBar> ClickGlue(CTopBar& bar, void (CTopBar::*onClick)())
{
    CButtonObserverGlue<CTopBar> glue(&bar);
    glue.m_OnClick = onClick;
    return glue;
}
} // namespace

// The glues and the reload registration all hold this object's address, so the bar must stay where
// it was constructed. Reload runs last because it hands out the glues and calls the makers, which
// must all be initialised by then. Without a GUI or the window type there is no registration, but
// Reload still runs.
CTopBar::CTopBar(CInGameIdler& shell, STopBarPanelMakers makers)
    : m_Shell(shell), m_MenuGlue(ClickGlue(*this, &CTopBar::ToggleMenu)),
      m_PauseGlue(ClickGlue(*this, &CTopBar::TogglePause)),
      m_SpeedUpGlue(ClickGlue(*this, &CTopBar::IncreaseSpeed)),
      m_SpeedDownGlue(ClickGlue(*this, &CTopBar::DecreaseSpeed)),
      m_DiplomacyGlue(ClickGlue(*this, &CTopBar::ToggleDiplomacy)),
      m_ProductionGlue(ClickGlue(*this, &CTopBar::ToggleProduction)),
      m_TechnologyGlue(ClickGlue(*this, &CTopBar::ToggleTechnology)),
      m_PoliticsGlue(ClickGlue(*this, &CTopBar::TogglePolitics)),
      m_IntelligenceGlue(ClickGlue(*this, &CTopBar::ToggleIntelligence)),
      m_TheatreGlue(ClickGlue(*this, &CTopBar::ToggleTheatre)),
      m_StatisticsGlue(ClickGlue(*this, &CTopBar::ToggleStatistics)),
      m_StratWarfareGlue(ClickGlue(*this, &CTopBar::ToggleStratWarfare)),
      m_OutlinerGlue(ClickGlue(*this, &CTopBar::ToggleOutliner)), m_Makers(std::move(makers))
{
    if (CGui* gui = m_Shell.GetGui())
        if (const CGuiType* type = gui->FindType(WINDOW_TYPE))
            m_Reload.RegisterForReload(type->GetSourceFile(), this);
    Reload();
}

CTopBar::~CTopBar()
{
    // Unregistering comes first, so that no reload can reach a bar that is being taken down. The
    // window is destroyed while the glues its widgets point to still exist, as members go only
    // after this body.
    m_Reload.UnregisterForReload();
    if (m_Window != nullptr)
        m_Window->Destroy();
    m_Outliner.reset();
    m_StratWarfare.reset();
}

// Serves both the first build and every later one. The new window has none of the old one's
// observers, texts or frames, so handlers, outliner button, skin and pause label are all set again
// here. The window must exist before the attach calls, MakeOutliner and ApplySkin, which find
// their elements in it.
bool CTopBar::Reload()
{
    // On the first run there is no old window, so this stays false and the constructor leaves the
    // bar hidden until Show is called.
    bool wasVisible = false;
    if (m_Window != nullptr)
    {
        wasVisible = m_Window->IsVisible();
        if (wasVisible)
            Hide();
        m_Window->Destroy();
        m_Window = nullptr;
    }
    if (CGui* gui = m_Shell.GetGui())
        m_Window = gui->CreateWindow(WINDOW_TYPE);
    AttachCountryScreenButtons();
    m_Shell.AttachSideBarButtons(m_Window);
    AttachButton(MENU_BUTTON, m_MenuGlue);
    AttachButton(STATISTICS_BUTTON, m_StatisticsGlue);
    AttachButton(THEATRE_BUTTON, m_TheatreGlue);
    AttachButton(STRAT_WARFARE_BUTTON, m_StratWarfareGlue);
    // Done once per window, as this button is not among SCENARIO_LOCKED_BUTTONS, which Update
    // disables every frame.
    if (HasScenarioCountryList())
        DisableButton(STRAT_WARFARE_BUTTON);
    // The indicator and the pause background share one glue, so a click on either toggles the
    // pause.
    AttachButton(SPEED_INDICATOR, m_PauseGlue);
    AttachButton(PAUSE_BACKGROUND, m_PauseGlue);
    // The right to change the speed is asked only here; if it changes later, the buttons follow at
    // the next Reload.
    if (m_Shell.MayChangeSpeed())
    {
        AttachButton(SPEED_UP_BUTTON, m_SpeedUpGlue);
        AttachButton(SPEED_DOWN_BUTTON, m_SpeedDownGlue);
    }
    else
    {
        DisableButton(SPEED_UP_BUTTON);
        DisableButton(SPEED_DOWN_BUTTON);
    }
    MakeOutliner();
    ApplySkin();
    if (m_Window != nullptr)
        m_Window->SetTooltipScope(TOOLTIP_SCOPE);
    // The strategic warfare window is made once and then rebuilt in place, unlike the outliner,
    // which is replaced on each Reload. Without a maker it stays null and its button does nothing.
    if (m_StratWarfare == nullptr)
    {
        if (m_Makers.m_MakeStratWarfare)
            m_StratWarfare = m_Makers.m_MakeStratWarfare(m_Shell);
    }
    else
        m_StratWarfare->Rebuild();
    if (wasVisible)
        Show();
    else
        Hide();
    // The new window's label has to be written whatever it shows now, hence true.
    ShowPauseState(true);
    return true;
}

// The path is kept so that Reload and FollowScreenSize can make the picture again. An empty path
// removes the skin.
void CTopBar::ShowSkin(const std::string& path)
{
    m_Skin = path;
    ApplySkin();
}

// ApplySkin fixes the picture's size when it makes it, so after a change of resolution the picture
// has to be made anew. While the sizes agree this costs only the comparison.
void CTopBar::FollowScreenSize() const
{
    const CIcon* icon = GetSkinIcon();
    const auto* picture = icon != nullptr ? dynamic_cast<const CAnimated2dObject*>(icon->GetDrawingObject()) : nullptr;
    CGraphics* graphics = m_Shell.GetGui() != nullptr ? m_Shell.GetGui()->GetGraphics() : nullptr;
    if (m_Skin.empty() || picture == nullptr || graphics == nullptr)
        return;
    const SScreenSize size = picture->GetSize();
    if (static_cast<int>(size.m_Width) != graphics->GetScreenWidth() ||
        static_cast<int>(size.m_Height) != graphics->GetScreenHeight())
        ApplySkin();
}

CIcon* CTopBar::GetSkinIcon() const
{
    return FindIcon(SKIN_ICON);
}

// Without a skin the icon stays hidden, so that the window's background
// shows. The picture covers the screen, so the icon never takes the mouse.
void CTopBar::ApplySkin() const
{
    CIcon* icon = GetSkinIcon();
    if (icon == nullptr)
        return;
    icon->SetCollisionLevel(MOUSE_TRANSPARENT);
    CGraphics* graphics = m_Shell.GetGui() != nullptr ? m_Shell.GetGui()->GetGraphics() : nullptr;
    // An empty path, missing graphics and a sprite that is not a CAnimated2dObject all end as
    // null, and so share the branch that hides the icon.
    auto* picture = m_Skin.empty() || graphics == nullptr
                        ? nullptr
                        : dynamic_cast<CAnimated2dObject*>(graphics->CreateAnimated2dObject(SKIN_SPRITE, m_Skin, nullptr));
    if (picture == nullptr)
    {
        icon->Hide();
        icon->SetShowBlocked(true);
        return;
    }
    int width = 0;
    int height = 0;
    graphics->GetScreenSize(width, height);
    // The box takes the full screen size in 16 bits, which holds up to 65535 pixels a side.
    picture->SetBoxSize(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
    icon->ReplaceObject(picture);
    // An earlier call without a picture may have set the block, so it is lifted before the icon is
    // shown.
    icon->SetShowBlocked(false);
    // A skin chosen while the bar is hidden must not appear on its own. m_Window needs no check
    // here, since an icon can only have been found in an existing window.
    if (m_Window->IsVisible())
        icon->Show();
    else
        icon->Hide();
}

void CTopBar::Show()
{
    if (m_Window == nullptr)
        return;
    m_Window->Show();
    // Brings the outliner and its button in line at once instead of at the next Update.
    SyncOutliner();
}

void CTopBar::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
}

// Without a player country the figures keep their last texts, but the steps after them still run.
// The pause background is not covered here; it changes through UpdatePauseBackground and Reload.
void CTopBar::Update()
{
    if (m_StratWarfare != nullptr && m_StratWarfare->IsOpen())
        m_StratWarfare->Refresh(0);
    if (const CCountry* country = m_Shell.GetPlayerTag().GetCountry())
        UpdateFigures(*country);
    UpdateDate();
    UpdateCountry();
    UpdateSpeedIndicator();
    SyncOutliner();
    DisableButtonsOutOfScenario();
}

void CTopBar::ToggleOutliner()
{
    if (m_Outliner == nullptr)
        return;
    if (m_Outliner->IsOpen())
    {
        m_Outliner->Close();
        SetOutlinerFrame(OUTLINER_CLOSED_FRAME);
        return;
    }
    SetOutlinerFrame(OUTLINER_OPEN_FRAME);
    m_Outliner->Open();
    // Raised after the outliner opens, so that the bar ends up in front of it.
    if (m_Window != nullptr)
        m_Window->BringToFront();
}

// Closes the outliner while a full-screen panel is open and brings it back afterwards. If it was
// open when a country screen appears, it is closed, m_OutlinerAutoHidden is set and the button
// hides; once the screen is gone, the button returns, the outliner reopens and the flag is
// cleared. If the player had closed it before, the flag stays false and it remains closed.
void CTopBar::SyncOutliner()
{
    if (m_Outliner == nullptr)
        return;
    if (m_Outliner->IsOpen())
        m_Outliner->Refresh();
    const bool fullScreenPanel = IsFullScreenPanelOpen();
    CIcon* button = FindIcon(OUTLINER_BUTTON);
    if (fullScreenPanel)
    {
        if (m_Outliner->IsOpen())
        {
            ToggleOutliner();
            m_OutlinerAutoHidden = true;
        }
        if (button != nullptr && button->IsVisible())
            button->Hide();
    }
    else if (button != nullptr && !button->IsVisible() && m_Window != nullptr && m_Window->IsVisible())
        button->Show();
    // ToggleOutliner would close an outliner that is already open, so it is called only for a
    // closed one.
    if (m_OutlinerAutoHidden && !m_Outliner->IsOpen() && !fullScreenPanel)
    {
        ToggleOutliner();
        m_OutlinerAutoHidden = false;
    }
}

void CTopBar::UpdatePauseBackground()
{
    ShowPauseState(false);
}

// Buttons are labelled or sprite buttons; the elements whose frame the bar
// chooses are icons, which click like buttons.
void CTopBar::AttachButton(const char* name, CButtonObserver& glue) const
{
    if (m_Window == nullptr)
        return;
    // An icon is tried only when no button has the name. The widget receives the glue's address,
    // so the glue must outlive the window.
    if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton(name)))
        button->AddObserver(&glue);
    else if (CIcon* icon = m_Window->FindIcon(name))
        icon->AddObserver(&glue);
}

void CTopBar::DetachButton(const char* name, CButtonObserver& glue) const
{
    if (m_Window == nullptr)
        return;
    if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton(name)))
        button->RemoveObserver(&glue);
}

// Nothing in the bar enables a button again; a disabled one becomes usable with the new window of
// the next Reload.
void CTopBar::DisableButton(const char* name) const
{
    if (m_Window == nullptr)
        return;
    if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton(name)))
        button->Disable();
}

CIcon* CTopBar::FindIcon(const char* name) const
{
    return m_Window != nullptr ? m_Window->FindIcon(name) : nullptr;
}

void CTopBar::SetText(const char* name, const std::string& text) const
{
    if (m_Window == nullptr)
        return;
    if (CInstantTextBox* box = m_Window->FindInstantTextBox(name))
        box->SetText(text);
}

void CTopBar::ShowPauseState(bool withText) const
{
    const bool paused = m_Shell.IsPaused();
    if (CIcon* background = FindIcon(PAUSE_BACKGROUND))
        background->SetObjectParameter(paused ? PAUSED_FRAME : RUNNING_FRAME);
    // The label says what a click does: it follows the pause as the frame
    // does, laid out again only when it changes.
    const std::string text = GetLocalisedText(paused ? PAUSED_TEXT_KEY : RUNNING_TEXT_KEY);
    const CInstantTextBox* label = m_Window != nullptr ? m_Window->FindInstantTextBox(PAUSE_TEXT) : nullptr;
    if (withText || (label != nullptr && label->GetShownText() != text))
        SetText(PAUSE_TEXT, text);
}

// During a tutorial the five screens the tutorial opens itself take no clicks.
void CTopBar::AttachCountryScreenButtons()
{
    // Runs parallel to TUTORIAL_LOCKED_BUTTONS: the same index must mean the same screen in both,
    // or a button would open another one's screen.
    CButtonObserver* glues[] = {&m_DiplomacyGlue, &m_ProductionGlue, &m_TechnologyGlue, &m_PoliticsGlue,
                                &m_IntelligenceGlue};
    const bool tutorial = CCurrentGameState::Get().IsTutorial();
    for (std::size_t index = 0; index < std::size(TUTORIAL_LOCKED_BUTTONS); ++index)
    {
        if (tutorial)
            DetachButton(TUTORIAL_LOCKED_BUTTONS[index], *glues[index]);
        else
            AttachButton(TUTORIAL_LOCKED_BUTTONS[index], *glues[index]);
    }
}

// A new outliner takes the old one's place; its button shows whether it is
// open.
void CTopBar::MakeOutliner()
{
    // The old outliner goes before the maker runs, so the bar never owns two at once. Without a
    // maker it stays null and the button shows the closed frame.
    m_Outliner.reset();
    if (m_Makers.m_MakeOutliner)
        m_Outliner = m_Makers.m_MakeOutliner(m_Shell);
    if (m_Outliner != nullptr && m_Outliner->IsOpen())
    {
        SetOutlinerFrame(OUTLINER_OPEN_FRAME);
        if (m_Window != nullptr)
            m_Window->BringToFront();
    }
    else
        SetOutlinerFrame(OUTLINER_CLOSED_FRAME);
    AttachButton(OUTLINER_BUTTON, m_OutlinerGlue);
}

void CTopBar::SetOutlinerFrame(int frame) const
{
    if (CIcon* button = FindIcon(OUTLINER_BUTTON))
        button->SetObjectParameter(frame);
}

// These are the panels that make SyncOutliner close the outliner and hide its button.
bool CTopBar::IsFullScreenPanelOpen() const
{
    return m_Shell.IsCountryViewOpen() || m_Shell.HasStatisticsLedger();
}

void CTopBar::UpdateFigures(const CCountry& country) const
{
    for (const SGoodsField& field : RAW_GOODS_FIELDS)
        SetText(field.m_Name, FormatGoodsNumber(country, field.m_Goods));
    // In exile only fuel and supplies turn into a dash; money and the raw goods keep their
    // numbers.
    const bool exile = country.IsGovernmentInExile();
    SetText("fuel_number", exile ? EXILE_GOODS_TEXT : FormatGoodsNumber(country, GOODS_FUEL));
    SetText("supplies_number", exile ? EXILE_GOODS_TEXT : FormatGoodsNumber(country, GOODS_SUPPLIES));
    SetText("money_number", FormatGoodsNumber(country, GOODS_MONEY));
    SetText("ic_number", FormatIndustrialCapacity(country));
    SetText("dissent_number", FormatDissent(country));
    SetText("national_unity_number", FormatNationalUnity(country));
    SetText("diplomacy_number", FormatInfluence(country));
    SetText("manpower_number", ThousandthsToString(country.GetManpower().GetRaw(), 0));
    SetText("leadership_number", FormatOfficerRatio(country));
    SetText("espionage_number", FormatFreeSpies(country));
}

// Repeated every frame from Update, so the buttons are disabled again even if something else
// enabled them in between.
void CTopBar::DisableButtonsOutOfScenario() const
{
    if (!HasScenarioCountryList())
        return;
    for (const char* name : SCENARIO_LOCKED_BUTTONS)
        DisableButton(name);
}

void CTopBar::UpdateDate()
{
    const COrvDate& date = CCurrentGameState::Get().GetDate();
    if (date == m_LastShownDate)
        return;
    SetText(DATE_TEXT, FormatDateText(DATE_FORMAT, date, GetCurrentTextFormat()));
    m_LastShownDate = date;
}

void CTopBar::UpdateCountry()
{
    const CCountryTag tag = m_Shell.GetPlayerTag();
    if (tag.GetIndex() == m_LastShownTag.GetIndex())
        return;
    if (CIcon* flag = FindIcon(PLAYER_FLAG))
        flag->SetCountryIndex(tag.GetIndex());
    SetText(COUNTRY_NAME, tag.GetName());
    m_LastShownTag = tag;
}

void CTopBar::UpdateSpeedIndicator() const
{
    // While the game runs, the frame is the speed plus 2: speed 0 shows frame 2 and speed 3 shows
    // frame 5. The pause overrides the speed.
    if (CIcon* indicator = FindIcon(SPEED_INDICATOR))
        indicator->SetObjectParameter(m_Shell.IsPaused() ? PAUSED_FRAME : CCurrentGameState::Get().GetSpeed() + 2);
}

void CTopBar::RequestOutlinerRebuild() const
{
    if (m_Outliner != nullptr)
        m_Outliner->RequestRebuild();
}

STooltip CTopBar::GetOutlinerTooltip(const CGuiObject* element) const
{
    // Without an outliner the caller gets a default-constructed tooltip.
    return m_Outliner != nullptr ? m_Outliner->GetTooltip(element) : STooltip();
}

// Like the other speed handlers, this only passes the click on. The bar keeps no copy of the pause
// or speed; the indicator reads them afresh at the next Update.
void CTopBar::TogglePause()
{
    m_Shell.TogglePause();
}

void CTopBar::IncreaseSpeed()
{
    m_Shell.IncreaseSpeed();
}

void CTopBar::DecreaseSpeed()
{
    m_Shell.DecreaseSpeed();
}

void CTopBar::ToggleMenu()
{
    m_Shell.ToggleMenu(false);
}

// The country screen handlers differ only in the screen they name. The shell decides what toggling
// does, and SyncOutliner sees the result through IsCountryViewOpen.
void CTopBar::ToggleDiplomacy()
{
    m_Shell.ToggleCountryView(CInGameIdler::DIPLOMACY_SCREEN);
}

void CTopBar::ToggleProduction()
{
    m_Shell.ToggleCountryView(CInGameIdler::PRODUCTION_SCREEN);
}

void CTopBar::ToggleTechnology()
{
    m_Shell.ToggleCountryView(CInGameIdler::TECHNOLOGY_SCREEN);
}

void CTopBar::TogglePolitics()
{
    m_Shell.ToggleCountryView(CInGameIdler::POLITICS_SCREEN);
}

void CTopBar::ToggleIntelligence()
{
    m_Shell.ToggleCountryView(CInGameIdler::INTELLIGENCE_SCREEN);
}

void CTopBar::ToggleTheatre()
{
    m_Shell.ToggleCountryView(CInGameIdler::THEATRE_SCREEN);
}

void CTopBar::ToggleStatistics()
{
    m_Shell.OnLedgerButton();
}

// Nothing without the window.
void CTopBar::ToggleStratWarfare()
{
    if (m_StratWarfare == nullptr)
        return;
    // Closing only hides the window, so the same one is shown next time. While it is hidden,
    // Update skips its refresh.
    if (m_StratWarfare->IsOpen())
        m_StratWarfare->Hide();
    else
        m_StratWarfare->ShowInFront();
}
