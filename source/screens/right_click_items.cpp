// The right-click menu's rows: the close row, the reload row and the
// build-units row.

#include "screens/right_click_items.h"

#include "combat/combat.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/reloadable.h"
#include "gui/window.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "text/localised_text.h"

namespace
{
// The row window's button labelled with the text and watched by the glue;
// null when the window or its button is missing.
CButton* AttachRightClickButton(CWindow* window, const std::string& text, CButtonObserver& glue)
{
    if (window == nullptr)
        return nullptr;
    auto* button = dynamic_cast<CButton*>(window->FindButton(CRightClickItemInterface::BUTTON_NAME));
    if (button == nullptr)
        return nullptr;
    SetButtonLabel(button, text);
    button->AddObserver(&glue);
    return button;
}

// Takes the pointer by reference and clears it, so a second call does nothing. The rows rely on
// this, since both DestroyWindow and the destructor come here.
void DetachRightClickButton(CButton*& button, CButtonObserver& glue)
{
    if (button != nullptr)
        button->RemoveObserver(&glue);
    button = nullptr;
}

void EnableRightClickButton(CButton* button, bool enabled)
{
    // Acts only on a change of state. The rows refresh every frame, and without this test the look
    // would be applied again each time.
    if (button == nullptr || enabled == !button->IsDisabled())
        return;
    if (enabled)
    {
        // Enable leaves the look to the next state change; the row shows it now.
        button->Enable();
        button->ApplyState(nullptr);
    }
    else
        button->Disable();
}
} // namespace

CRightClickCloseItem::CRightClickCloseItem(CGui* gui, C3dObjectGroup* parent)
    : CStandardlistboxItem(gui, parent, ENTRY_TYPE), m_Glue(this)
{
    // The handler is set before the glue is attached to the button, so no click can reach a glue
    // without one.
    m_Glue.m_OnClick = &CRightClickCloseItem::Activate;
    m_Button = AttachRightClickButton(m_Window, GetLocalisedText(TEXT_KEY), m_Glue);
    Refresh();
}

// The glue is a member of the row, so the button must stop watching through it before the row is
// gone.
CRightClickCloseItem::~CRightClickCloseItem() { DetachRightClickButton(m_Button, m_Glue); }

void CRightClickCloseItem::Refresh() { EnableRightClickButton(m_Button, IsAvailable()); }

// Selecting the row in the list ends in the same Activate as a click on its button. Should both
// happen, the flag is merely set twice.
void CRightClickCloseItem::Select()
{
    CStandardlistboxItem::Select();
    Activate();
}

void CRightClickCloseItem::DestroyWindow()
{
    // The button belongs to the window, so it is let go while the window still exists. Afterwards
    // m_Button is null and a later Refresh does nothing.
    DetachRightClickButton(m_Button, m_Glue);
    CStandardlistboxItem::DestroyWindow();
}

CRightClickReloadItem::CRightClickReloadItem(CGui* gui, C3dObjectGroup* parent, const std::string& fileName)
    : CStandardlistboxItem(gui, parent, ENTRY_TYPE), m_FileName(fileName), m_Glue(this)
{
    m_Glue.m_OnClick = &CRightClickReloadItem::Activate;
    // The label is the fixed prefix with the file name as given; unlike the close row's label, it
    // is not looked up in the localised text.
    m_Button = AttachRightClickButton(m_Window, TEXT_PREFIX + m_FileName, m_Glue);
    Refresh();
}

CRightClickReloadItem::~CRightClickReloadItem() { DetachRightClickButton(m_Button, m_Glue); }

void CRightClickReloadItem::Refresh() { EnableRightClickButton(m_Button, IsAvailable()); }

// A row with an empty file name still becomes done, so the menu closes, but no reload is marked
// due.
void CRightClickReloadItem::Activate()
{
    m_Pressed = true;
    if (IsAvailable())
        m_ReloadPending = true;
}

// Clearing the flag before the reload starts makes a second call return false, even one made while
// the reload runs.
bool CRightClickReloadItem::RunPendingReload()
{
    if (!m_ReloadPending)
        return false;
    // The reload may delete this row: nothing of it is used once it starts.
    m_ReloadPending = false;
    // A local copy, because m_FileName goes with the row if the reload deletes it while the name
    // is still in use.
    const std::string fileName = m_FileName;
    CReloadDispatcher::ReloadFile(fileName);
    return true;
}

void CRightClickReloadItem::Select()
{
    CStandardlistboxItem::Select();
    Activate();
}

void CRightClickReloadItem::DestroyWindow()
{
    DetachRightClickButton(m_Button, m_Glue);
    CStandardlistboxItem::DestroyWindow();
}

CRightClickBuildUnitsItem::CRightClickBuildUnitsItem(CGui* gui, C3dObjectGroup* parent, const SBuildUnitsEntry* entry,
                                                     CProvince* province)
    : CStandardlistboxItem(gui, parent, ENTRY_TYPE), m_Entry(entry), m_Province(province), m_Glue(this)
{
    m_Glue.m_OnClick = &CRightClickBuildUnitsItem::Activate;
    // A null entry gives an empty label; IsAvailable then answers false and the Refresh below
    // disables the button.
    m_Button = AttachRightClickButton(m_Window, entry != nullptr ? entry->m_Name : std::string(), m_Glue);
    Refresh();
}

CRightClickBuildUnitsItem::~CRightClickBuildUnitsItem() { DetachRightClickButton(m_Button, m_Glue); }

// Asks the game state afresh on each call and stores nothing, so the button follows changes of
// control, manpower and battles from one refresh to the next.
bool CRightClickBuildUnitsItem::IsAvailable() const
{
    if (m_Entry == nullptr || m_Province == nullptr)
        return false;
    CCurrentGameState* state = CCurrentGameState::Peek();
    // Without a game state, or with a local tag that has no country, nobody can build and the row
    // is unavailable.
    const CCountry* country = state != nullptr ? state->GetLocalTag().GetCountry() : nullptr;
    // The controller decides, compared by tag index; who owns the province plays no part.
    if (country == nullptr || m_Province->GetController().GetIndex() != country->GetTag().GetIndex())
        return false;
    if (m_Entry->m_NeedsManpower && country->GetManpower() < CFixedPoint(1))
        return false;
    // One land battle is enough to block the row. Battles of another kind and null entries are
    // passed over.
    for (const CCombat* battle : m_Province->GetBattles())
        if (battle != nullptr && battle->GetKind() == CCombat::KIND_LAND)
            return false;
    return true;
}

void CRightClickBuildUnitsItem::Refresh() { EnableRightClickButton(m_Button, IsAvailable()); }

void CRightClickBuildUnitsItem::Select()
{
    CStandardlistboxItem::Select();
    Activate();
}

void CRightClickBuildUnitsItem::DestroyWindow()
{
    DetachRightClickButton(m_Button, m_Glue);
    CStandardlistboxItem::DestroyWindow();
}
