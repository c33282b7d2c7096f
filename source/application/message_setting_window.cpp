// The settings window of one message type.

#include "application/message_setting_window.h"

#include "application/element_tooltips.h"

#include "application/orv_dialog.h"
#include "application/orv_gui.h"
#include "application/orv_idler.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/sprite_button.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type.h"
#include "platform/log.h"
#include "text/localised_text.h"
#include "text/text_format.h"

// Edits one message type's settings through a dialog whose check boxes are filled once, in the
// constructor, and read back only when OK is pressed. Until then the type is untouched, so Cancel
// has nothing to undo. Both buttons end by setting m_Closed, which makes Update return false. The
// dialog itself stays up until the destructor, which unhooks the buttons and destroys it.
std::string MakeMessageSetupText(const CMessageType& type)
{
    // A type named "WAR" would look up the key "WAR_SETUP".
    return CLocalisedText(type.GetName() + "_SETUP").Format(GetCurrentTextFormat());
}

CMessageSettingWindow::CMessageSettingWindow(COrvIdler* shell, CGui& gui, std::string_view windowType,
                                             CMessageType& type)
    : m_Shell(shell), m_Type(&type), m_OkGlue(this), m_CancelGlue(this)
{
    m_OkGlue.m_OnClick = &CMessageSettingWindow::OnOk;
    m_CancelGlue.m_OnClick = &CMessageSettingWindow::OnCancel;
    const auto* dialogType = dynamic_cast<const COrvDialogGuiType*>(gui.FindType(windowType));
    // m_Window stays null on this path, so the destructor, IsTicked and OwnsElement each test for
    // it.
    if (dialogType == nullptr)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "No dialog type " << windowType << std::endl;
        m_Closed = true;
        return;
    }
    m_Window = new COrvDialogGui(gui.GetGraphics(), &gui, *dialogType, gui.GetRootGroup());
    m_Window->SetTooltipScope(ElementTooltips::DIALOG_SCOPE);
    gui.AddElement(m_Window);
    m_Window->Show();
    Hook(OK_BUTTON, m_OkGlue);
    Hook(CANCEL_BUTTON, m_CancelGlue);
    SetElementText(*m_Window, TITLE, MakeMessageSetupText(type));
    Tick(LOG_BOX, type.IsLogged());
    Tick(POPUP_BOX, type.IsPopup());
    Tick(ON_MAP_BOX, type.IsOnMap());
    Tick(PAUSE_BOX, type.IsPausePopup());
    m_Window->BringToFront();
}

// The glues are members of this object, so they must leave the buttons before the object goes.
CMessageSettingWindow::~CMessageSettingWindow()
{
    if (m_Window == nullptr)
        return;
    Unhook(OK_BUTTON, m_OkGlue);
    Unhook(CANCEL_BUTTON, m_CancelGlue);
    m_Window->Destroy();
}

// Needs a window: m_Window is used unchecked. A button the dialog lacks is passed over.
void CMessageSettingWindow::Hook(const char* button, CButtonObserver& observer) const
{
    if (auto* found = dynamic_cast<CButton*>(m_Window->FindButton(button)))
        found->AddObserver(&observer);
}

void CMessageSettingWindow::Unhook(const char* button, CButtonObserver& observer) const
{
    if (auto* found = dynamic_cast<CButton*>(m_Window->FindButton(button)))
        found->RemoveObserver(&observer);
}

void CMessageSettingWindow::Tick(const char* box, bool ticked) const
{
    CCheckBox* found = m_Window->FindCheckBox(box);
    if (found == nullptr)
        return;
    if (ticked)
        found->SetCheckedSilently();
    else
        found->ResetSilently();
}

// A box that can't be found yields the fallback; OnOk passes the current setting, so a dialog
// without "pause_button" leaves the pause setting as it was.
bool CMessageSettingWindow::IsTicked(const char* box, bool otherwise) const
{
    const CCheckBox* found = m_Window != nullptr ? m_Window->FindCheckBox(box) : nullptr;
    return found != nullptr ? found->IsChecked() : otherwise;
}

bool CMessageSettingWindow::Update() { return !m_Closed; }

bool CMessageSettingWindow::OwnsElement(const CGuiObject* element) const
{
    // Without this test a null element would equal a null m_Window and count as owned.
    if (element == nullptr || m_Window == nullptr)
        return false;
    return element == m_Window || element == static_cast<const CGuiObject*>(m_Window->GetBackground()) ||
           m_Window->IsSame(element);
}

void CMessageSettingWindow::OnOk()
{
    m_Type->SetLogged(IsTicked(LOG_BOX, m_Type->IsLogged()));
    m_Type->SetPopup(IsTicked(POPUP_BOX, m_Type->IsPopup()));
    m_Type->SetOnMap(IsTicked(ON_MAP_BOX, m_Type->IsOnMap()));
    m_Type->SetPausePopup(IsTicked(PAUSE_BOX, m_Type->IsPausePopup()));
    m_Closed = true;
    // The setters have to run first, so that the new values are in the type when the custom types
    // are written.
    CMessageHandler::GetInstance().WriteCustomMessageTypes();
    // Menu rows read the type only when they are constructed, so they are made anew to show the
    // new settings. The shell may be null.
    if (m_Shell != nullptr)
        m_Shell->RebuildMessageSettingsMenu();
}

void CMessageSettingWindow::OnCancel() { m_Closed = true; }
