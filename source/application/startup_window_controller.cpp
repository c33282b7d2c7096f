// The start-up window's controller.

#include "application/startup_window_controller.h"

#include "gui/check_box.h"
#include "gui/gui.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/radio_button_group.h"
#include "gui/window.h"
#include "gui/window_type.h"

CStartupWindowController::CStartupWindowController(CGui& gui)
    : m_Gui(gui), m_OkGlue(this), m_ChoiceGlue(this, &CStartupWindowController::OnChoice)
{
    m_OkGlue.m_OnClick = &CStartupWindowController::OnOk;
    Build();
}

CStartupWindowController::~CStartupWindowController() { Release(); }

void CStartupWindowController::Build()
{
    m_Window = m_Gui.CreateWindow(WINDOW_TYPE);
    if (m_Window == nullptr)
        return;
    m_FileName = m_Window->GetWindowType()->GetSourceFile();
    m_Registration.RegisterForReload(m_FileName, this);
    if (auto* ok = dynamic_cast<CButton*>(m_Window->FindButton(OK_BUTTON)))
        ok->AddObserver(&m_OkGlue);
    m_TooltipButton = m_Gui.CreateButtonVariant(TOOLTIP_BUTTON_TYPE);
    if (m_TooltipButton != nullptr)
        m_Window->AddElement(TOOLTIP_BUTTON_TYPE, m_TooltipButton);
    m_Choices = new CRadioButtonGroup(&m_Gui, m_Gui.GetGraphics());
    m_Gui.AddElement(m_Choices);
    for (const char* name : CHOICES)
        m_Choices->AddMember(m_Window->FindCheckBox(name), name);
    m_Choices->AddObserver(&m_ChoiceGlue);
    m_Label = m_Window->FindInstantTextBox(LABEL);
    m_NameField = m_Window->FindEditBox(NAME_FIELD);
    m_Window->Show();
    m_Choices->Show();
}

void CStartupWindowController::Release()
{
    if (m_Window == nullptr)
        return;
    if (auto* ok = dynamic_cast<CButton*>(m_Window->FindButton(OK_BUTTON)))
        ok->RemoveObserver(&m_OkGlue);
    m_Choices->RemoveObserver(&m_ChoiceGlue);
    m_Choices->Clear();
    m_Choices->Kill();
    // The manager deletes the window, its children and the added tooltip
    // button at its next dispatch.
    m_Window->Destroy();
    m_Window = nullptr;
    m_Choices = nullptr;
    m_TooltipButton = nullptr;
    m_Label = nullptr;
    m_NameField = nullptr;
}

bool CStartupWindowController::Reload()
{
    Release();
    Build();
    return m_Window != nullptr;
}

std::string CStartupWindowController::GetChoice() const
{
    if (m_Choices == nullptr)
        return {};
    for (const char* name : CHOICES)
        if (m_Choices->GetSelected() != nullptr && m_Choices->GetSelected() == m_Choices->FindMember(name))
            return name;
    return {};
}

std::string CStartupWindowController::GetLabelText() const
{
    return m_Label != nullptr ? m_Label->GetShownText() : std::string();
}

void CStartupWindowController::OnOk()
{
    ++m_OkClicks;
    ShowState();
}

void CStartupWindowController::OnChoice() { ShowState(); }

void CStartupWindowController::ShowState()
{
    if (m_Label == nullptr)
        return;
    std::string text = "OK " + std::to_string(m_OkClicks) + "x";
    const std::string choice = GetChoice();
    if (!choice.empty())
        text += ", choice " + choice.substr(choice.size() - 1);
    m_Label->SetText(text);
}
