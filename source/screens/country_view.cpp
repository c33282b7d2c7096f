// The base of the country screens: the two windows, the close button, the
// automation arrows and their lock, and the country's skin.

#include "screens/country_view.h"

#include "application/in_game_idler.h"
#include "commands/set_automation_command.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/window.h"
#include "net/session.h"
#include "persistence/country_tag.h"
#include "text/localised_text.h"
#include "vfs/virtual_file_system.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace
{
// Runs the frame that the country screens share: two windows, observers on three buttons, an
// automation value read from the player's record and a skin picture. Construction and Reload both
// build the windows, attach the buttons and then update the automation display; teardown detaches
// before it destroys, because the buttons are looked up through m_Window. An arrow click goes
// through StepAutomation and ends either in a posted command or, when nothing can be posted, in a
// refresh. Windows and elements are tested for null before use, so a screen whose windows were not
// built simply shows nothing.
CButtonObserverGlue<CCountryView> ClickGlue(CCountryView& view, void (CCountryView::*onClick)())
{
    CButtonObserverGlue<CCountryView> glue(&view);
    glue.m_OnClick = onClick;
    return glue;
}

// Null also for an element that is found but is no CButton, so the callers skip it like a missing
// one.
CButton* FindButton(const CWindow* window, const char* name)
{
    return window != nullptr ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr;
}

bool IsAutomationEntry(int index)
{
    return index >= 0 && index < CHumanPlayer::AUTOMATION_COUNT;
}
} // namespace

std::string GetAutomationText(int value)
{
    switch (value)
    {
    case 0: return GetLocalisedText(CCountryView::NORMAL_TEXT_KEY);
    case 1: return GetLocalisedText(CCountryView::AI_CONTROL_TEXT_KEY);
    default: return std::string();
    }
}

const std::array<SCountryScreen, COUNTRY_SCREEN_TABLE_SIZE>& GetCountryScreens()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::array<SCountryScreen, COUNTRY_SCREEN_TABLE_SIZE> screens = {{
        {CInGameIdler::DIPLOMACY_SCREEN, "country_diplomacy", "topcolor_diplomacy", 0},
        {CInGameIdler::PRODUCTION_SCREEN, "country_production", "topcolor_production", 1},
        {CInGameIdler::TECHNOLOGY_SCREEN, "country_technology", "topcolor_technology", 2},
        {CInGameIdler::POLITICS_SCREEN, "country_politics", "topcolor_politics", 3},
        {CInGameIdler::INTELLIGENCE_SCREEN, "country_espionage", "topcolor_espionage", 4},
        {CInGameIdler::THEATRE_SCREEN, "country_theatres", "topcolor_theatres", 4},
    }};
    return screens;
}

CCountryView::CCountryView(CInGameIdler& shell, std::string windowType, std::string backgroundType,
                           int automationIndex)
    : m_LeftArrowGlue(ClickGlue(*this, &CCountryView::NextAutomation)),
      m_RightArrowGlue(ClickGlue(*this, &CCountryView::PreviousAutomation)), m_AutomationIndex(automationIndex),
      m_CloseGlue(ClickGlue(*this, &CCountryView::OnCloseButton)), m_Shell(shell),
      m_WindowType(std::move(windowType)), m_BackgroundType(std::move(backgroundType))
{
    // Without an interface or a known window type nothing is registered, and a change of the file
    // does not rebuild this screen.
    if (CGui* gui = m_Shell.GetGui())
        if (const CGuiType* type = gui->FindType(m_WindowType))
            m_Reload.RegisterForReload(type->GetSourceFile(), this);
    BuildWindows();
    AttachButtons();
    // Derived parts do not exist yet during construction, so only the base version can run here;
    // the same holds for the virtual lock that it calls.
    CCountryView::UpdateAutomation();
}

CCountryView::~CCountryView()
{
    m_Reload.UnregisterForReload();
    // The buttons are found by name in m_Window, so they have to be detached while that window
    // still exists.
    DetachButtons();
    DestroyWindows();
}

bool CCountryView::Reload()
{
    // Hide is virtual, so a derived screen's version runs while the old windows are still there.
    Hide();
    DetachButtons();
    DestroyWindows();
    BuildWindows();
    AttachButtons();
    // The qualified name runs the base version even when a screen overrides UpdateAutomation; the
    // lock inside it is still a virtual call.
    CCountryView::UpdateAutomation();
    // The new icon does not have the picture set on the old one, so the last path is applied
    // again. ShowSkin then receives m_ShownSkin by reference and assigns it to itself, which
    // leaves the string unchanged.
    if (!m_ShownSkin.empty())
        ShowSkin(m_ShownSkin);
    return true;
}

// Overwrites both pointers without destroying what they held, so it may run only on a new screen
// or after DestroyWindows. Without an interface both stay null.
void CCountryView::BuildWindows()
{
    CGui* gui = m_Shell.GetGui();
    if (gui == nullptr)
        return;
    m_Window = gui->CreateWindowIn(m_WindowType, m_Shell.GetRootWindow());
    if (m_Window != nullptr)
        m_Window->Hide();
    m_BackgroundWindow = gui->CreateWindowIn(m_BackgroundType, m_Shell.GetRootWindow());
    if (m_BackgroundWindow != nullptr)
        m_BackgroundWindow->Hide();
}

// Both pointers end up null, so a second call, or one after a failed build, does nothing.
void CCountryView::DestroyWindows()
{
    if (m_Window != nullptr)
        m_Window->Destroy();
    m_Window = nullptr;
    if (m_BackgroundWindow != nullptr)
    {
        m_BackgroundWindow->Hide();
        m_BackgroundWindow->Destroy();
    }
    m_BackgroundWindow = nullptr;
}

void CCountryView::AttachButtons()
{
    // DetachButtons must list the same pairs: a glue attached only here would leave a button
    // pointing into a destroyed screen.
    const std::pair<const char*, CButtonObserver*> bindings[] = {
        {CLOSE_BUTTON, &m_CloseGlue}, {LEFT_ARROW, &m_LeftArrowGlue}, {RIGHT_ARROW, &m_RightArrowGlue}};
    for (const auto& [name, glue] : bindings)
        if (CButton* button = FindButton(m_Window, name))
            button->AddObserver(glue);
}

// The old window's buttons live until the manager's next dispatch: they must
// not reach this screen after it is gone.
void CCountryView::DetachButtons()
{
    const std::pair<const char*, CButtonObserver*> bindings[] = {
        {CLOSE_BUTTON, &m_CloseGlue}, {LEFT_ARROW, &m_LeftArrowGlue}, {RIGHT_ARROW, &m_RightArrowGlue}};
    for (const auto& [name, glue] : bindings)
        if (CButton* button = FindButton(m_Window, name))
            button->RemoveObserver(glue);
}

void CCountryView::Show()
{
    if (m_BackgroundWindow != nullptr)
        m_BackgroundWindow->Show();
    if (m_Window != nullptr)
        m_Window->Show();
    UpdateAutomation();
}

void CCountryView::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
    if (m_BackgroundWindow != nullptr)
        m_BackgroundWindow->Hide();
}

bool CCountryView::IsOpen() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

void CCountryView::BringToFront()
{
    if (m_BackgroundWindow != nullptr)
        m_BackgroundWindow->BringToFront();
    if (m_Window != nullptr)
        m_Window->BringToFront();
}

std::string CCountryView::GetSkinPath() const
{
    const CCountryTag tag = m_Shell.GetPlayerTag();
    if (!CInGameIdler::IsFileNameTag(tag))
        return std::string();
    // A tag whose text is GER gives "gfx/interface/skins/country_bg_GER.dds".
    return std::string(SKIN_PREFIX) + tag.ToString() + ".dds";
}

void CCountryView::RefreshSkin()
{
    const std::string path = GetSkinPath();
    std::int64_t length = 0;
    std::int64_t modified = 0;
    // Only the answer matters, as the test that the file exists; the length and the time are not
    // used.
    if (path.empty() || !CVirtualFileSystem::GetFileFacts(path, length, modified))
        return;
    ShowSkin(path);
}

// The icon is found first: a picture made for a window without the icon
// would stand alone on the screen.
void CCountryView::ShowSkin(const std::string& path)
{
    CIcon* icon = m_Window != nullptr ? m_Window->FindIcon(SKIN_ICON) : nullptr;
    CGraphics* graphics = m_Shell.GetGui() != nullptr ? m_Shell.GetGui()->GetGraphics() : nullptr;
    if (icon == nullptr || graphics == nullptr)
        return;
    C2dObject* picture = graphics->CreateAnimated2dObject(SKIN_SPRITE, path, nullptr);
    if (picture == nullptr)
        return;
    icon->ReplaceObject(picture);
    m_ShownSkin = path;
    // After a reload the new window is still hidden, and the icon must not appear without it.
    if (m_Window->IsVisible())
        icon->Show();
}

STooltip CCountryView::GetTooltip(const CGuiObject*) const
{
    return STooltip();
}

const CHumanPlayer* CCountryView::FindSessionPlayer() const
{
    const CSession* session = m_Shell.GetSession();
    if (session == nullptr)
        return nullptr;
    // The player is matched by the session's machine id. ReadAutomation repeats this search on
    // each call and keeps no pointer to the record.
    for (const CHumanPlayer& player : CCurrentGameState::Get().GetHumanPlayers())
        if (player.GetId() == session->GetMachineId())
            return &player;
    return nullptr;
}

int CCountryView::ReadAutomation() const
{
    const CHumanPlayer* player = FindSessionPlayer();
    // The fallback 0 is the normal setting, so without a session the screen shows the normal text
    // and stays unlocked.
    return player != nullptr ? player->GetAutomation(m_AutomationIndex) : 0;
}

void CCountryView::UpdateAutomation()
{
    CInstantTextBox* text = m_Window != nullptr ? m_Window->FindInstantTextBox(AUTOMATION_TEXT) : nullptr;
    // A window without the text box leaves here, before the lock, and so keeps its enabled state.
    if (text == nullptr)
        return;
    text->SetText(GetAutomationText(ReadAutomation()));
    ApplyAutomationLock();
    // This has to follow the lock, which disables every element of the window. In the other order
    // a screen run by the computer would have no working arrow to take it back and no way to close
    // it by button.
    for (const char* name : {LEFT_ARROW, RIGHT_ARROW, CLOSE_BUTTON})
        EnableButton(name);
}

void CCountryView::ApplyAutomationLock()
{
    // Any value but 1 leaves the window enabled, including one that has no text.
    if (m_Window != nullptr)
        m_Window->SetEnabled(ReadAutomation() != 1);
}

void CCountryView::EnableButton(const char* name) const
{
    if (m_Window == nullptr)
        return;
    if (CGuiObject* button = m_Window->FindButton(name))
        button->SetEnabled(true);
}

void CCountryView::NextAutomation()
{
    StepAutomation(1);
}

void CCountryView::PreviousAutomation()
{
    StepAutomation(-1);
}

// The record changes when the command runs, on every machine; its run shows
// the screen again here. A step that stores nothing only refreshes.
void CCountryView::StepAutomation(int step)
{
    // Stepping up, 0 gives 1, and 1 gives 2, which wraps to 0; stepping down, 0 gives -1, which
    // wraps to 1. A stored 5 stepped down gives 4, which is not wrapped and is left to the range
    // check in PostAutomation.
    int value = ReadAutomation() + step;
    if (step > 0 && value >= 2)
        value = 0;
    else if (step < 0 && value < 0)
        value = 1;
    if (!PostAutomation(value))
        RefreshAndReopen();
}

bool CCountryView::PostAutomation(int value) const
{
    CSession* session = m_Shell.GetSession();
    if (session == nullptr || !IsAutomationEntry(m_AutomationIndex) ||
        !CSetAutomationCommand::IsInRange(CSetAutomationCommand::FIELD_ENTRY, m_AutomationIndex, value))
        return false;
    // Posting does not touch the record here: ReadAutomation goes on answering the old value until
    // the command has run, so the text is not updated on success.
    session->PostCommand(
        std::make_unique<CSetAutomationCommand>(CSetAutomationCommand::ForEntry(m_AutomationIndex, value)));
    return true;
}

// Closing and opening the screen builds its contents afresh.
void CCountryView::RefreshAndReopen()
{
    UpdateAutomation();
    m_Shell.ToggleCurrentCountryView();
    m_Shell.ToggleCurrentCountryView();
}

void CCountryView::OnCloseButton()
{
    Close();
}

void CCountryView::Close()
{
    // The toggle opens a screen as well as closing one, so calling it with none open would not be
    // a close.
    if (m_Pinned || !m_Shell.IsCountryViewOpen())
        return;
    m_Shell.ToggleCurrentCountryView();
}
