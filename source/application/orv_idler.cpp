// The game's idler base and the look-up of the current view.

#include "application/orv_idler.h"

#include "application/orv_dialog.h"
#include "application/updateable.h"
#include "country/country.h"
#include "diplomacy/diplomatic_action.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "net/session.h"
#include "persistence/keywords.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "screens/diplomacy/diplomacydialogs/diplomacy_dialog.h"
#include "text/localised_text.h"

#include <algorithm>
#include <cstdint>

namespace
{
// The poll's two mouse events: the pointer moved, and a button or the wheel
// was used.
constexpr int MOUSE_MOVED_ACTION = 1;

// Not owned: whoever installs a view keeps it alive for as long as it stays installed. While this
// is set, it takes precedence over the application's current idler in GetCurrent.
COrvIdler* s_Installed = nullptr;

// The application's current idler when it is a game view.
COrvIdler* FindApplicationView()
{
    CApplication* application = CApplication::GetCurrent();
    // An idler of another kind, or none at all, fails the cast and gives null, so callers have a
    // single null case to handle.
    return application != nullptr ? dynamic_cast<COrvIdler*>(application->GetCurrentIdler()) : nullptr;
}

constexpr const char* TOOLTIP_BLANKS = " \t\r\n";

// A text of blanks alone comes back empty, which UpdateTooltip takes as the sign to hide the box.
// Blanks between words stay.
std::string TrimBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(TOOLTIP_BLANKS);
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(TOOLTIP_BLANKS);
    return text.substr(first, last - first + 1);
}

// The tooltip's position word: x in the low and y in the high half, signed.
int TooltipX(const STooltip& tooltip)
{
    // The cast to 16 bits restores the sign. The word 0x0010FFFE has the low half 0xFFFE, so x is
    // -2, and the high half 0x0010, so y is 16.
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(tooltip.m_Number) & 0xFFFFu);
}

int TooltipY(const STooltip& tooltip)
{
    // The shift is made on the unsigned value, so no copies of the sign bit come in from the left;
    // the sign of y comes from the 16-bit cast alone.
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(tooltip.m_Number) >> 16);
}
}

COrvIdler::COrvIdler()
{
    // Both look-ups capture nothing and search anew at each call, so they do not depend on the
    // idler that registered them. Each further idler built registers the same two again.
    CPlayerScreen::SetLookUp([]() -> CPlayerScreen* { return FindApplicationView(); });
    SetSessionHolderLookUp([]() -> const ISessionHolder* { return FindApplicationView(); });
}

COrvIdler::~COrvIdler()
{
    DeleteAllUpdateables();
}

COrvIdler& COrvIdler::GetCurrent()
{
    if (s_Installed != nullptr)
        return *s_Installed;
    if (COrvIdler* view = FindApplicationView())
        return *view;
    // Built at the first call that finds no view and kept until the program ends. Callers
    // therefore get a usable reference at any time and need no null check.
    static COrvIdler nullView;
    return nullView;
}

// The three records have to change together. If one were left behind, commands, the player's
// screen and the session could belong to different views. Null clears all three.
void COrvIdler::SetCurrent(COrvIdler* view)
{
    s_Installed = view;
    CPlayerScreen::SetCurrent(view);
    SetSessionHolder(view);
}

COrvIdler* COrvIdler::GetInstalled()
{
    return s_Installed;
}

void COrvIdler::RequestLagPause()
{
}

void COrvIdler::RequestLowerSpeed()
{
}

void COrvIdler::StartGame()
{
}

void COrvIdler::LobbyStartGame()
{
}

void COrvIdler::SelectScenario(const CScenario&)
{
}

void COrvIdler::SelectBookmark(const CBookmark&)
{
}

void COrvIdler::ClearBookmark()
{
}

void COrvIdler::ReopenLobby()
{
}

void COrvIdler::Autosave(bool)
{
}

void COrvIdler::RefreshTopPanel()
{
}

void COrvIdler::OnHourPassed()
{
}

void COrvIdler::OnDayPassed()
{
}

void COrvIdler::OnMonthPassed()
{
}

void COrvIdler::OnYearPassed()
{
}

void COrvIdler::ShowInfoDialog(const std::string& interfaceType, const std::string& titleKey,
                               const std::string& descriptionKey)
{
    CGui* gui = GetGui();
    if (gui == nullptr)
        return;
    // The dialog belongs to the list from AddUpdateable on. It is deleted when its Update answers
    // false, or with the rest of the list on Leave or destruction.
    auto* dialog = new COrvDialog(this, *gui, interfaceType);
    dialog->SetTitle(GetLocalisedText(titleKey));
    dialog->SetDescription(GetLocalisedText(descriptionKey));
    AddUpdateable(dialog);
}

// The call hands the dialog over, so an override that keeps it must also see to its deletion.
void COrvIdler::AddDiplomaticProposal(CDiplomacyDialog* dialog, int, const CCountryTag&)
{
    delete dialog;
}

bool COrvIdler::IsEventWindowOpen(const CEvent&) const
{
    return false;
}

bool COrvIdler::OpenEventWindow(const CEvent&, const CEventScope&)
{
    return false;
}

void COrvIdler::Update(bool)
{
    // The updateables go first, so whatever the proposals add to the list gets its first Update in
    // the next call.
    UpdateUpdateables();
    OpenPendingProposals();
}

void COrvIdler::Init(CMouse* mouse, CKeyboard* keyboard)
{
    m_Mouse = mouse;
    m_Keyboard = keyboard;
}

void COrvIdler::Enter()
{
    HideTooltip();
}

void COrvIdler::Leave()
{
    HideTooltip();
    DeleteAllUpdateables();
}

SUpdateableNode* COrvIdler::AddUpdateable(CUpdateable* updateable)
{
    // The search keeps an object from having two nodes, which would update it twice in a pass. The
    // list never moves its nodes, so the returned pointer holds until that node is erased.
    for (SUpdateableNode& node : m_Updateables)
        if (node.m_Updateable == updateable)
            return &node;
    m_Updateables.push_back(SUpdateableNode{updateable, false});
    return &m_Updateables.back();
}

STooltip COrvIdler::GetUpdateableTooltip(const CGuiObject* element) const
{
    // The walk follows the order of adding, so the earliest added owner answers when several claim
    // the element.
    for (const SUpdateableNode& node : m_Updateables)
        if (node.m_Updateable != nullptr && node.m_Updateable->OwnsElement(element))
            return node.m_Updateable->GetTooltip(element);
    return STooltip();
}

void COrvIdler::UpdateUpdateables()
{
    // The list only grows during the walk: an object added by another's
    // Update joins at the tail and is updated in this same walk.
    std::vector<CUpdateable*> finished;
    for (auto node = m_Updateables.begin(); node != m_Updateables.end(); ++node)
        if (node->m_Updateable != nullptr && !node->m_Updateable->Update())
        {
            // Finished objects are only marked and collected here. Erasing or deleting them at
            // once could break the iterator, or remove an object that a later Update in this walk
            // still reaches.
            node->m_RemovalPending = true;
            finished.push_back(node->m_Updateable);
        }
    DeleteFinished(finished);
}

void COrvIdler::DeleteFinished(const std::vector<CUpdateable*>& finished)
{
    for (CUpdateable* updateable : finished)
    {
        // The pointer is only compared, not followed, until a node is found. Deleting one finished
        // object may take others with it, and those must not be deleted a second time.
        const auto node = std::find_if(m_Updateables.begin(), m_Updateables.end(),
                                       [updateable](const SUpdateableNode& entry) { return entry.m_Updateable == updateable; });
        // An object no node holds any more has already been deleted with it.
        if (node == m_Updateables.end())
            continue;
        // The node goes before its object, so a destructor that looks through the list does not
        // meet the object being destroyed.
        m_Updateables.erase(node);
        delete updateable;
    }
}

void COrvIdler::DeleteAllUpdateables()
{
    // Taken out first, so that a destructor that reaches the idler finds the
    // list already empty.
    std::list<SUpdateableNode> held;
    held.swap(m_Updateables);
    for (const SUpdateableNode& node : held)
        delete node.m_Updateable;
}

void COrvIdler::OpenPendingProposals()
{
    CCurrentGameState* state = CCurrentGameState::Peek();
    if (state == nullptr)
        return;
    const CHumanPlayer& player = state->GetLocalHumanPlayer();
    if (GetPlayerStatusWord(player) == 1)
        return;
    CCountry* country = GetPlayerTag().GetCountry();
    if (country == nullptr)
        return;
    const bool holdTrade = HoldsTradeProposals(player);
    // The list stays the record that answers are matched against, so the
    // actions stay in it; each is marked once its dialog has opened.
    std::vector<CDiplomaticAction*> waiting;
    // Opening a dialog may change the country's list, so the candidates are copied out before the
    // first one opens. A trade proposal that is held back stays unmarked and is taken up by a
    // later pass once the hold ends.
    for (const auto& action : country->GetIncomingProposals())
        if (!action->IsDialogOpened() && !(holdTrade && action->GetActionType() == TOKEN_trade_action))
            waiting.push_back(action.get());
    for (CDiplomaticAction* action : waiting)
    {
        // The list is read again for each candidate, because an earlier dialog may have removed
        // this action. Only its address is compared until it is known to be there still.
        const auto& current = country->GetIncomingProposals();
        const bool stillThere = std::any_of(current.begin(), current.end(),
                                            [action](const auto& entry) { return entry.get() == action; });
        if (!stillThere)
            continue;
        // The mark is set before the call, so a pass started from within OpenDialog skips this
        // action, and the action is not touched after the call returns.
        action->SetDialogOpened(true);
        action->OpenDialog();
    }
}

void COrvIdler::RequestProvinceRefresh(int provinceId, std::uint32_t bits)
{
    // The bits are kept even when the id is not queued: with 110 ids waiting, province 42 is
    // dropped but its bits still count.
    m_RefreshFlags |= bits;
    if (provinceId > 0 && static_cast<int>(m_RefreshQueue.size()) < MAX_QUEUED_REFRESHES)
        m_RefreshQueue.push_back(provinceId);
    else if (provinceId == REFRESH_ALL && (m_RefreshQueue.empty() || m_RefreshQueue.front() != REFRESH_ALL))
        m_RefreshQueue.push_front(REFRESH_ALL);
}

void COrvIdler::ClearProvinceRefreshes()
{
    m_RefreshFlags = 0;
    m_RefreshQueue.clear();
}

void COrvIdler::UpdateTooltip()
{
    const SMousePoint mouse = GetMousePosition();
    const double now = GetClockSeconds();
    if (mouse.m_X != m_LastMouseX || mouse.m_Y != m_LastMouseY)
        m_LastMovementSeconds = now;
    m_LastMouseX = mouse.m_X;
    m_LastMouseY = mouse.m_Y;

    const STooltip tooltip = GetTooltip();
    // The comparison is strict: after a last movement at 10.0 seconds, 11.0 does not yet count as
    // rested, while 11.1 does.
    const bool rested = now - m_LastMovementSeconds > TOOLTIP_REST_SECONDS;
    const std::string text = TrimBlanks(ComposeTooltipText(tooltip, rested));
    // The text is measured only when it changes, and the size is kept for placing the box in the
    // frames between.
    if (text != m_TooltipBox.m_Text)
    {
        m_TooltipBox.m_Text = text;
        m_TooltipBox.m_Shown = !text.empty();
        m_TooltipSize = text.empty() ? STooltipSize() : MeasureTooltip(text);
    }

    int x = TooltipX(tooltip);
    int y = TooltipY(tooltip);
    // Without the flag the box stands above the point: with y at 200 and a height of 40, its top
    // lies at 160.
    if (!tooltip.m_Flag)
        y -= m_TooltipSize.m_Height;
    const SGameViewport viewport = GetViewport();
    // A box 100 wide at x 750 in a viewport 800 wide would end at 850, so it moves left to 700. A
    // viewport without width skips the step.
    if (viewport.m_Width > 0 && x + m_TooltipSize.m_Width > viewport.m_Width)
        x = viewport.m_Width - m_TooltipSize.m_Width;
    if (viewport.m_Height > 0 && y + m_TooltipSize.m_Height > viewport.m_Height)
        y = viewport.m_Height - m_TooltipSize.m_Height;
    m_TooltipBox.m_X = x;
    m_TooltipBox.m_Y = y;
}

std::string COrvIdler::ComposeTooltipText(const STooltip& tooltip, bool rested) const
{
    // The first text shows at once and the others wait for the rest. The texts A, B and C then
    // give five lines: A, dashes, B, dashes, C.
    std::string text = tooltip.m_Texts[0];
    if (!rested)
        return text;
    if (!tooltip.m_Texts[1].empty())
        text += std::string(TOOLTIP_SEPARATOR) + "\n" + tooltip.m_Texts[1];
    if (!tooltip.m_Texts[2].empty())
    {
        // A third text standing alone gets no separator, and its leading line break is trimmed off
        // by UpdateTooltip.
        if (!text.empty())
            text += TOOLTIP_SEPARATOR;
        text += "\n" + tooltip.m_Texts[2];
    }
    return text;
}

void COrvIdler::HideTooltip()
{
    m_TooltipBox.m_Shown = false;
}

double COrvIdler::GetClockSeconds() const
{
    const CClock* timer = GetTimer();
    // Without a clock the time since the last movement is always 0, so the mouse never counts as
    // rested.
    return timer != nullptr ? timer->GetTime() : 0.0;
}

SMousePoint COrvIdler::GetMousePosition() const
{
    return m_Mouse != nullptr ? m_Mouse->GetPosition() : SMousePoint();
}

STooltipSize COrvIdler::MeasureTooltip(const std::string&) const
{
    return STooltipSize();
}

int COrvIdler::GetPlayerStatusWord(const CHumanPlayer&) const
{
    return 0;
}

bool COrvIdler::HoldsTradeProposals(const CHumanPlayer&) const
{
    return false;
}

CCountryTag COrvIdler::GetPlayerTag() const
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetLocalTag() : CCountryTag();
}

void COrvIdler::ShowProvinceById(int)
{
}

void COrvIdler::ShowProvince(CProvince&)
{
}

void COrvIdler::CloseProvinceView()
{
}

void COrvIdler::RefreshProvinceView()
{
}

void COrvIdler::IncreaseSpeed()
{
}

void COrvIdler::DecreaseSpeed()
{
}

void COrvIdler::TogglePause()
{
}

std::string COrvIdler::PlayNextSong()
{
    return std::string();
}

bool COrvIdler::AddMessage(CMessage&)
{
    return true;
}

void COrvIdler::SetMultiplayer(bool multiplayer)
{
    CCurrentGameState::Get().SetMultiplayer(multiplayer);
    // This is separate from IsMultiplayer, which asks the session; setting it here does not change
    // that answer.
    m_MultiplayerGame = multiplayer;
}

void COrvIdler::AddToSelection(CSelectable&)
{
}

bool COrvIdler::CanAddToSelection(const CSelectable&) const
{
    return true;
}

void COrvIdler::RemoveFromSelection(CSelectable&)
{
}

void COrvIdler::OpenReorganiseWindow()
{
}

void COrvIdler::CloseReorganiseWindow()
{
}

void COrvIdler::OpenUnitView(CUnit&)
{
}

void COrvIdler::RemoveUnitView(CUnit&)
{
}

void COrvIdler::ShowShipModel(CIcon*, const char*, int, const CSubUnit&)
{
}

void COrvIdler::OpenPanel(int)
{
}

void COrvIdler::RefreshLedger()
{
}

void COrvIdler::CentreOnProvinceById(int)
{
}

void COrvIdler::CentreOnProvince(CProvince&)
{
}

void COrvIdler::RefreshProvinceDisplays()
{
}

void COrvIdler::ShowMapObjectives(CUnit*)
{
}

void COrvIdler::StartMultiplayerHandler()
{
}

void COrvIdler::PauseWithText(bool, const std::string&)
{
}

void COrvIdler::Unpause()
{
}

void COrvIdler::RequestQuit()
{
}

void COrvIdler::RequestEndOfGameScreen()
{
}

void COrvIdler::OfferResignAtEndDate()
{
}

void COrvIdler::EndGame()
{
}

bool COrvIdler::HandleMessageCommand(CMessage&)
{
    return true;
}

bool COrvIdler::HandleMessagePopup(CMessage&)
{
    return true;
}

void COrvIdler::ToggleAlert(const std::string&)
{
}

void COrvIdler::HandleNamedCommand(const std::string&, const std::string&, int, int)
{
}

STooltip COrvIdler::GetMessageTooltip(const CGuiObject*, const CMessage&, const CWindow&) const
{
    return STooltip();
}

void COrvIdler::PushMapMode()
{
}

void COrvIdler::PopMapMode()
{
}

void COrvIdler::SetMapModeFifteen()
{
}

void COrvIdler::SetMapModeForSelection(bool)
{
}

void COrvIdler::StartTutorial(bool, int)
{
}

void COrvIdler::SetAutosaveRequest(bool)
{
}

void COrvIdler::ToggleCurrentCountryView()
{
}

void COrvIdler::RefreshTechnologyView()
{
}

void COrvIdler::OpenProductionTab(int)
{
}

void COrvIdler::ToggleOrderOfBattleBrowser()
{
}

void COrvIdler::UpdateHotJoinLobby()
{
}

bool COrvIdler::IsMultiplayer() const
{
    const CSession* session = GetSession();
    return session != nullptr && session->IsMultiplayer();
}

bool COrvIdler::IsHostLost() const
{
    const CSession* session = GetSession();
    return session != nullptr && session->WasHostLost();
}

std::vector<SInputEvent> COrvIdler::TakeFrameInput(std::vector<SInputEvent>& queued) const
{
    if (m_Mouse != nullptr)
    {
        // The mouse is polled before its buttons are asked about. One frame can queue both events,
        // with the move ahead of the activity.
        if (m_Mouse->Update())
            queued.push_back(MakeMouseEvent(m_Mouse, MOUSE_MOVED_ACTION, INPUT_BUTTON_LEFT));
        if (m_Mouse->HasChanged())
            queued.push_back(MakeMouseEvent(m_Mouse, MOUSE_ACTIVITY_ACTION, INPUT_BUTTON_LEFT));
    }
    // This event is added in every call, with or without a mouse, so the result is never empty.
    SInputEvent keys;
    keys.m_Keyboard = 1;
    queued.push_back(keys);
    std::vector<SInputEvent> events;
    // The swap leaves the caller's queue empty, so input queued while these events are handled
    // waits for the next call.
    events.swap(queued);
    return events;
}
