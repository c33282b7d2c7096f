// The province window's allied co-operation rows.

#include "screens/province_allied_item.h"

#include "application/in_game_idler.h"
#include "commands/record_commands.h"
#include "gui/check_box.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "map/province.h"
#include "net/session.h"

#include <memory>

// Links the check box of an ally's row to the session: a check or uncheck reaches Post through
// m_Glue and leaves as a command, while Set only fills the row. The check box holds the address of
// m_Glue, so the observer is removed before the window or the row goes away.
CAlliedItem::CAlliedItem(CInGameIdler& shell, C3dObjectGroup* parent)
    : CStandardlistboxItem(shell.GetGui(), parent, WINDOW_TYPE), m_Shell(shell), m_Glue(this)
{
    m_Glue.m_OnCheck = &CAlliedItem::OnChecked;
    m_Glue.m_OnUncheck = &CAlliedItem::OnUnchecked;
    if (m_Window == nullptr)
        return;
    m_CheckBox = m_Window->FindCheckBox(CHECK_BOX);
    if (m_CheckBox != nullptr)
        m_CheckBox->AddObserver(&m_Glue);
}

CAlliedItem::~CAlliedItem()
{
    DetachCheckBox();
}

void CAlliedItem::DestroyWindow()
{
    // Must come before the base call, while the check box still exists.
    DetachCheckBox();
    CStandardlistboxItem::DestroyWindow();
}

void CAlliedItem::DetachCheckBox()
{
    if (m_CheckBox != nullptr)
        m_CheckBox->RemoveObserver(&m_Glue);
    // Lets the destructor detach again after DestroyWindow without touching the old check box.
    m_CheckBox = nullptr;
}

void CAlliedItem::Set(const CProvince& province, bool marked, const CCountryTag& ally)
{
    // Stored before the window test, as Post reads both.
    m_Ally = ally;
    m_ProvinceId = province.GetProvinceID();
    if (m_Window == nullptr)
        return;
    if (CIcon* flag = m_Window->FindIcon(FLAG))
        flag->SetCountryIndex(ally.GetIndex());
    SetElementText(*m_Window, NAME, ally.GetName());
    if (m_CheckBox == nullptr)
        return;
    if (marked)
        m_CheckBox->SetCheckedSilently();
    else if (!m_CheckBox->WasCheckedWhileLocked())
        m_CheckBox->ResetSilently();
}

void CAlliedItem::OnChecked()
{
    Post(true);
}

void CAlliedItem::OnUnchecked()
{
    Post(false);
}

void CAlliedItem::Post(bool active)
{
    CSession* session = m_Shell.GetSession();
    // A row that Set has not filled yet has province id 0 and posts nothing.
    if (session == nullptr || m_ProvinceId == 0 || !m_Ally.IsValid())
        return;
    session->PostCommand(
        std::make_unique<CSetAlliedObjectiveCommand>(m_Ally, m_Shell.GetPlayerTag(), m_ProvinceId, active));
}
