// The quick-start screen's own buttons.

#include "frontend/easymode_view.h"

#include "frontend/front_end.h"
#include "gui/button.h"
#include "gui/window.h"
#include "rules/game_settings.h"

namespace
{
// Ties the quick-start screen's own buttons to its handlers through a table of button names and
// member functions. The constructor makes one glue for each row and the destructor takes them off
// again, so the window must outlive the view.
struct SEasymodeBinding
{
    const char* m_Button;
    void (CEasymodeView::*m_Handler)();
};
// The row number is also the index into m_Glues, whose size has to match this table.
constexpr std::array<SEasymodeBinding, 3> EASYMODE_BINDINGS = {{
    {"toggle_quick_normal", &CEasymodeView::OnToggleQuickNormal},
    {"exit_button", &CEasymodeView::OnExit},
    {"tutorial_button", &CEasymodeView::OnTutorial},
}};

CButton* FindEasymodeButton(CWindow& window, const char* name)
{
    return dynamic_cast<CButton*>(window.FindButton(name));
}
} // namespace

CEasymodeView::CEasymodeView(CWindow& window, CFrontEnd& frontEnd) : m_FrontEnd(frontEnd), m_Window(window)
{
    for (std::size_t i = 0; i < EASYMODE_BINDINGS.size(); ++i)
    {
        m_Glues[i] = std::make_unique<TGlue>(this);
        m_Glues[i]->m_OnClick = EASYMODE_BINDINGS[i].m_Handler;
        // A button the interface lacks is passed over; its glue is made all the same and stays
        // unattached.
        if (CButton* button = FindEasymodeButton(m_Window, EASYMODE_BINDINGS[i].m_Button))
            button->AddObserver(m_Glues[i].get());
    }
}

CEasymodeView::~CEasymodeView()
{
    for (std::size_t i = 0; i < EASYMODE_BINDINGS.size(); ++i)
        if (CButton* button = FindEasymodeButton(m_Window, EASYMODE_BINDINGS[i].m_Button))
            button->RemoveObserver(m_Glues[i].get());
}

void CEasymodeView::Show()
{
    m_Window.Show();
}

void CEasymodeView::Hide()
{
    m_Window.Hide();
}

void CEasymodeView::OnToggleQuickNormal()
{
    // The front end chooses its opening screen by this setting, so clearing it makes the full menu
    // the one to come back to.
    CSettings::GetInstance().SetSimple(false);
    m_FrontEnd.SetScreen(CFrontEnd::SCREEN_MAIN_MENU);
}

void CEasymodeView::OnExit()
{
    m_FrontEnd.Quit();
}

void CEasymodeView::OnTutorial()
{
    m_FrontEnd.SetScreen(CFrontEnd::SCREEN_TUTORIAL);
}
