// The found-games list's rows.

#include "frontend/game_name_member.h"

#include "gui/check_box.h"
#include "gui/element_texts.h"
#include "gui/window.h"
#include "net/session_configuration.h"

// Builds a found-games row with its own copy of the configuration and ties the check box to the
// row through m_Glue, which is untied before the window or the row goes.
CGameNameMember::CGameNameMember(CGui* gui, C3dObjectGroup* parent, const CSessionConfiguration& configuration)
    : CStandardlistboxItem(gui, parent, WINDOW_TYPE),
      m_Configuration(std::make_unique<CSessionConfiguration>(configuration)),
      m_Glue(this)
{
    m_Glue.m_OnCheck = &CGameNameMember::OnChecked;
    m_Glue.m_OnUncheck = &CGameNameMember::OnUnchecked;
    if (m_Window == nullptr)
        return;
    SetElementText(*m_Window, std::string(CHECK_BOX) + "_label", configuration.GetGameName());
    m_CheckBox = m_Window->FindCheckBox(CHECK_BOX);
    if (m_CheckBox != nullptr)
        m_CheckBox->AddObserver(&m_Glue);
}

CGameNameMember::~CGameNameMember()
{
    DetachCheckBox();
}

void CGameNameMember::DestroyWindow()
{
    DetachCheckBox();
    CStandardlistboxItem::DestroyWindow();
}

void CGameNameMember::DetachCheckBox()
{
    if (m_CheckBox != nullptr)
        m_CheckBox->RemoveObserver(&m_Glue);
    // Nulled so that the destructor, coming after DestroyWindow, does not reach for a check box
    // that went with its window.
    m_CheckBox = nullptr;
}
