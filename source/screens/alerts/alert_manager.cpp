// The alert strip's icons: made, placed, raised, removed, and what their
// tooltips and presses answer.

#include "screens/alerts/alert_manager.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "country/name_lists.h"
#include "gamestate/current_game_state.h"
#include "graphics/graphical_object.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/position_type.h"
#include "gui/window.h"
#include "platform/clock.h"
#include "screens/alerts/alert_tests.h"
#include "sound/sound_configurator.h"

namespace
{
// A missing position type places at (0, 0).
CPoint<int> PositionOf(const CGui* gui, const char* name)
{
    const auto* type = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->FindType(name)) : nullptr;
    return type != nullptr ? type->GetPosition() : CPoint<int>{};
}

// The sprite frame an element shows; frames count from 1. The picture's
// frame, not the button state, which the mouse changes.
int GetShownFrame(const CGuiObject* element)
{
    const auto* icon = dynamic_cast<const CIcon*>(element);
    // No kind has this frame: the kinds use 1 to 16.
    if (icon == nullptr)
        return -1;
    const CGraphicalObject* picture = icon->GetDrawingObject();
    // States count from 0 and frames from 1, hence the step of one.
    return picture != nullptr ? picture->GetFrame() : icon->GetState() + 1;
}

const CCountry* GetLocalCountry()
{
    const CCountryTag& tag = CCurrentGameState::Get().GetLocalTag();
    return tag.IsValid() ? tag.GetCountry() : nullptr;
}
} // namespace

CAlertManager::CAlertManager(CGraphics* graphics, CInGameIdler* idler, CGui* gui, const CClock* clock)
    : m_Gui(gui), m_Graphics(graphics), m_Idler(idler), m_Clock(clock)
{
    m_PressGlue.m_OnButtonClicked = &CAlertManager::OnIconPressed;
    const CPoint<int> start = PositionOf(m_Gui, START_POSITION);
    // m_NextX is the place of the next icon to appear; while no icon is shown it equals m_StartX.
    m_StartX = m_NextX = start.m_X + (m_Idler != nullptr && m_Idler->IsMultiplayerGame()
                                          ? PositionOf(m_Gui, MULTIPLAYER_OFFSET).m_X
                                          : 0);
    m_Y = start.m_Y;
    m_Step = PositionOf(m_Gui, OFFSET).m_X;
    for (int kind = 0; kind < KIND_COUNT; ++kind)
    {
        SAlert& alert = Alert(kind);
        alert.m_Key = KEYS[kind];
        // Kind 0 gives "alert_nap_expiry_instant" and "alert_nap_expiry_delayed". The first text
        // stays for the manager's life; the second is replaced when a list is set.
        alert.m_Tooltip.m_Texts[0] = ElementTooltips::Render(alert.m_Key + "_instant");
        alert.m_Tooltip.m_Texts[1] = ElementTooltips::Render(alert.m_Key + "_delayed");
    }
}

CAlertManager::~CAlertManager()
{
    for (SAlert& alert : m_Alerts)
        if (alert.m_Icon != nullptr)
        {
            // The glue is a member of this manager, so it must come off the icon before the
            // manager is gone.
            if (CIcon* icon = alert.m_Icon->FindIcon(ICON))
                icon->RemoveObserver(&m_PressGlue);
            alert.m_Icon->Hide();
            alert.m_Icon->Destroy();
            alert.m_Icon = nullptr;
        }
}

// The shell's own timer when it has one, as the shell's frame reads time.
double CAlertManager::GetTime() const
{
    if (const CClock* timer = m_Idler != nullptr ? m_Idler->GetTimer() : nullptr)
        return timer->GetTime();
    return m_Clock != nullptr ? m_Clock->GetTime() : 0.0;
}

void CAlertManager::Update()
{
    for (const SAlert& alert : m_Alerts)
        if (alert.m_Icon != nullptr && alert.m_Icon->IsVisible())
            alert.m_Icon->MoveToTopOfGroup();
    const double now = GetTime();
    if (now < m_NextEvaluation)
        return;
    // Counted from now and not from the time that was due: a pass at 10.2 seconds sets 13.2, and a
    // long pause is followed by one pass, not by several to catch up. The first due time is 0, so
    // the first frame evaluates.
    m_NextEvaluation = now + EVALUATION_SECONDS;
    Evaluate();
}

void CAlertManager::Apply(int kind, const SOutcome& outcome)
{
    if (!outcome.m_Evaluated)
        return;
    // TestNapExpiry returns finished text with its heading, so it goes in unchanged; the other
    // kinds' lines are filled into their delayed text as LIST.
    if (outcome.m_Refresh && kind == NAP_EXPIRY)
        Alert(kind).m_Tooltip.m_Texts[1] = outcome.m_ListText;
    else if (outcome.m_Refresh && kind == CAN_INVITE_TO_FACTION)
        SetCountryListText(kind);
    else if (outcome.m_Refresh)
        SetListText(kind, outcome.m_ListText);
    // Revolt risk is held back here whatever its outcome says, so its icon never appears. A kind
    // that goes on holding keeps its icon and its place.
    const bool holds = outcome.m_Holds && kind != REVOLT_RISK;
    if (IsShown(kind) && !holds)
        HideAlert(kind);
    else if (!IsShown(kind) && holds)
        ShowAlert(kind, outcome);
}

void CAlertManager::ShowAlert(int kind, const SOutcome& outcome)
{
    SAlert& alert = Alert(kind);
    alert.m_Icon = m_Gui != nullptr && m_Idler != nullptr ? m_Gui->CreateWindowIn(WINDOW_TYPE, m_Idler->GetRootWindow())
                                                          : nullptr;
    // Nothing has changed yet: the kind still counts as not shown, m_NextX has not moved, and a
    // later evaluation that holds tries again.
    if (alert.m_Icon == nullptr)
        return;
    alert.m_Icon->Show();
    alert.m_Icon->MoveToTopOfGroup();
    alert.m_Icon->SetTooltipScope(SCOPE);
    if (CIcon* icon = alert.m_Icon->FindIcon(ICON))
    {
        // The state is the kind itself, so kind 4 shows frame 5, and FindKind gets the kind back
        // from that frame.
        icon->SetState(kind);
        icon->AddObserver(&m_PressGlue);
    }
    if (CIcon* banner = alert.m_Icon->FindIcon(BANNER))
        banner->SetState(-1);
    // New icons join at the right end, whatever their kind. With a start of 100 and a step of 40,
    // the third icon stands at 180 and m_NextX becomes 220.
    alert.m_X = m_NextX;
    alert.m_Y = m_Y;
    alert.m_Icon->SetPosition({static_cast<std::int16_t>(alert.m_X), static_cast<std::int16_t>(alert.m_Y)});
    m_NextX += m_Step;
    CSoundConfigurator::PlayUnlessPlaying(SOUND);
    // The helpers for provinces and decisions ask for a refresh only while the icon is shown, so
    // the text of a new icon has to be set here.
    if (kind == TROOPS_IN_FOREIGN_TERRITORY || kind == REVOLT_RISK || kind == NATIONAL_DECISIONS)
        SetListText(kind, outcome.m_ListText);
    else if (kind == CAN_INVITE_TO_FACTION)
        SetCountryListText(kind);
}

// The kind must be shown, as Apply has checked: its window is used without a test for null.
void CAlertManager::HideAlert(int kind)
{
    SAlert& removed = Alert(kind);
    if (CIcon* icon = removed.m_Icon->FindIcon(ICON))
        icon->RemoveObserver(&m_PressGlue);
    removed.m_Icon->Hide();
    removed.m_Icon->Destroy();
    removed.m_Icon = nullptr;
    // The removed alert's m_X outlives its window and marks the gap. With icons at 100, 140 and
    // 180 and a step of 40, removing the one at 140 moves the last to 140, and m_NextX falls from
    // 220 to 180.
    for (SAlert& alert : m_Alerts)
        if (alert.m_Icon != nullptr && alert.m_X > removed.m_X)
        {
            alert.m_X -= m_Step;
            alert.m_Icon->SetPosition({static_cast<std::int16_t>(alert.m_X), static_cast<std::int16_t>(alert.m_Y)});
        }
    m_NextX -= m_Step;
}

void CAlertManager::SetListText(int kind, const std::string& text)
{
    SAlert& alert = Alert(kind);
    // Rendered from the key each time, so a new list replaces the old one and is not added to it.
    alert.m_Tooltip.m_Texts[1] = ElementTooltips::Render(alert.m_Key + "_delayed", {{"LIST", text}});
}

void CAlertManager::SetCountryListText(int kind)
{
    SetListText(kind, FormatCountryNameList(m_CountryLists[static_cast<std::size_t>(kind)]));
}

// An icon is recognised by its frame and a banner by its address within each shown window. The
// kinds are tried in ascending order and the first match of either sort wins.
int CAlertManager::FindKind(const CGuiObject* element) const
{
    const int frame = GetShownFrame(element);
    for (int kind = 0; kind < KIND_COUNT; ++kind)
    {
        const SAlert& alert = GetAlert(kind);
        if (frame != kind + 1 && alert.m_Icon != nullptr)
        {
            const CIcon* banner = alert.m_Icon->FindIcon(BANNER);
            // The null test keeps a null element from matching a window whose banner was not
            // found.
            if (element != nullptr && element == banner)
                return kind;
        }
        else if (frame == kind + 1)
            return kind;
    }
    return -1;
}

STooltip CAlertManager::GetTooltip(const CGuiObject* element) const
{
    const int kind = FindKind(element);
    const CCountry* country = GetLocalCountry();
    // These two texts are built from the game's present state at each request, as no evaluation
    // refreshes them. Without a local country the text rendered by the constructor is returned.
    if (kind == ALLIED_OBJECTIVES && country != nullptr)
        return AlertTests::BuildAlliedObjectivesTooltip(*country, CCurrentGameState::Get());
    if (kind == VICTORY_CONDITIONS && country != nullptr)
        return AlertTests::BuildVictoryConditionsTooltip(*country, CCurrentGameState::Get());
    return kind >= 0 ? GetAlert(kind).m_Tooltip : STooltip();
}

void CAlertManager::OnIconPressed(CButton* button)
{
    if (m_Idler == nullptr || !m_Idler->IsSessionLive())
        return;
    const int kind = FindKind(button);
    // The shell is given the kind's key, not its number; a button that belongs to no kind does
    // nothing.
    if (kind >= 0)
        m_Idler->ToggleAlert(GetAlert(kind).m_Key);
}
