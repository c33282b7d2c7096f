// The brigade view's window, buttons and name.

#include "screens/brigade/brigade_view.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/edit_box.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/window.h"
#include "net/session.h"
#include "screens/brigade/confirm_make_pride.h"
#include "screens/brigade/sunken_ships_view.h"
#include "screens/unitpanel/subunit_entry.h"
#include "unitcommands/disband_commands.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"

#include <algorithm>
#include <memory>

namespace
{
// Builds the window of one sub-unit, keeps its ship buttons current and posts a typed name as it
// closes. The constructor creates the window, binds the buttons, then fills the badge, name box
// and list; of all this only the ship buttons are looked at again in Update. Close sets a flag
// that makes the next Update return false, and the destructor posts the name and takes the window
// down. The sub-unit is held through a reference that is resolved at each later use, since it can
// be lost while the window is open.
constexpr const char* BRIGADE_EXPERIENCE_ICONS[] = {"unit_experience_land", "unit_experience_air", "unit_experience_naval"};

CButton* FindViewButton(const CWindow* window, const char* name)
{
    return window != nullptr ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr;
}

void SetViewText(const CWindow& window, const char* name, const std::string& text)
{
    if (CGuiTextBox* box = window.FindTextBox(name))
        box->SetText(text);
}

void ShowViewButton(CButton* button, bool enabled)
{
    if (button == nullptr)
        return;
    // Update leads here repeatedly, so the state is compared first and the button is touched only
    // when it has to change.
    if (!button->IsVisible())
        button->Show();
    if (enabled && button->IsDisabled())
        button->Enable();
    else if (!enabled && !button->IsDisabled())
        button->Disable();
}

void HideViewButton(CButton* button)
{
    if (button != nullptr && button->IsVisible())
        button->Hide();
}

// A row of two texts in the list.
class CBrigadeStatsEntry : public CStandardlistboxItem
{
public:
    CBrigadeStatsEntry(CInGameIdler& shell, const std::string& label, const std::string& value)
        : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), CBrigadeView::ROW_TYPE)
    {
        if (m_Window == nullptr)
            return;
        SetViewText(*m_Window, "label", label);
        SetViewText(*m_Window, "value", value);
    }
};

// The ship sank at least one of the game's lost ships.
bool HasSunkAny(const CSubUnit& ship)
{
    // The stored id is resolved and compared by address. The search stops at the first match, as
    // Update repeats it while a ship's view is open.
    for (const std::unique_ptr<CShip>& lost : CCurrentGameState::Get().GetSunkShips())
        if (CRef<CSubUnit>::Resolve(lost->GetSunkBy()) == &ship)
            return true;
    return false;
}
} // namespace

CBrigadeView::CBrigadeView(CSubUnit& subUnit, CInGameIdler& shell)
    : m_CloseGlue(this), m_SunkGlue(this), m_PrideGlue(this), m_SubUnit(&subUnit), m_Shell(shell)
{
    // Handlers are set before BindButtons attaches the glues. Either early return below leaves
    // m_Window null, which Update and the destructor accept.
    m_CloseGlue.m_OnClick = &CBrigadeView::OnClose;
    m_SunkGlue.m_OnClick = &CBrigadeView::OnShowSunkShips;
    m_PrideGlue.m_OnClick = &CBrigadeView::OnMakePride;
    if (shell.GetGui() == nullptr)
        return;
    m_Window = shell.GetGui()->CreateWindowIn(WINDOW_TYPE, shell.GetRootWindow());
    if (m_Window == nullptr)
        return;
    if (const CCountry* country = brigade_statistics::GetPictureCountry(subUnit))
        shell.ShowShipModel(m_Window->FindIcon("photo"), country->GetTag().GetTag(), country->GetTag().GetIndex(),
                            subUnit);
    SetViewText(*m_Window, "label", brigade_statistics::GetModelText(subUnit));
    BindButtons(true);
    m_Window->Show();
    ShowExperience(subUnit);
    SetUpNameBox(subUnit);
    FillStatisticsList(subUnit);
    UpdateShipButtons(subUnit);
}

CBrigadeView::~CBrigadeView()
{
    // The name must be read before the window that holds the edit box is destroyed.
    CommitName();
    if (m_Window != nullptr)
    {
        // The glues are members of this view, so the buttons must let go of them before it is
        // gone.
        BindButtons(false);
        if (CListBox* list = m_Window->FindListBox("list"))
            list->DeleteAllRows();
        m_Window->Destroy();
    }
    // Runs even when no window was made, so that the sub-unit does not stay listed as open.
    std::vector<CID>& open = m_Shell.GetOpenBrigadeViews();
    if (const auto found = std::find(open.begin(), open.end(), m_SubUnit.GetId()); found != open.end())
        open.erase(found);
}

void CBrigadeView::BindButtons(bool bind)
{
    // One table serves both directions, so whatever is attached at construction is detached at
    // destruction.
    const std::pair<const char*, CButtonObserver*> buttons[] = {
        {"close", &m_CloseGlue}, {"sunk", &m_SunkGlue}, {"make_pride", &m_PrideGlue}};
    for (const auto& [name, glue] : buttons)
        if (CButton* button = FindViewButton(m_Window, name))
        {
            if (bind)
                button->AddObserver(glue);
            else
                button->RemoveObserver(glue);
        }
}

void CBrigadeView::ShowExperience(const CSubUnit& subUnit) const
{
    const CSubUnitDefinition& type = subUnit.GetType();
    // The number indexes BRIGADE_EXPERIENCE_ICONS, so the order land, air, naval must match that
    // array. A type of none of these kinds leaves the icons as they are.
    const int kind = type.IsLand() ? 0 : type.IsAir() ? 1 : type.IsNaval() ? 2 : -1;
    if (kind < 0)
        return;
    const int frame = brigade_figures::GetExperienceFrame(subUnit.GetExperience().GetRaw());
    for (int index = 0; index < 3; ++index)
        if (CIcon* icon = m_Window->FindIcon(BRIGADE_EXPERIENCE_ICONS[index]))
        {
            if (index == kind)
            {
                // Frames count from 1 and icon states from 0, so frame 3 is state 2.
                icon->SetState(frame - 1);
                icon->Show();
            }
            else
                icon->Hide();
        }
}

// The name box takes no quotes or control bytes, and none at all in a
// scenario, whose names are the scenario's.
void CBrigadeView::SetUpNameBox(const CSubUnit& subUnit) const
{
    CEditBox* box = m_Window->FindEditBox(NAME_BOX);
    if (box == nullptr)
        return;
    box->SetText(subUnit.GetName().GetString());
    box->UpdateDisplayedText();
    box->AddForbiddenCharacter('"');
    // The box refuses what CleanName would later strip: the quote and bytes 1 to 31.
    for (int byte = 1; byte < 32; ++byte)
        box->AddForbiddenCharacter(static_cast<char>(byte));
    if (CCurrentGameState::Get().GetScenario() != nullptr)
        box->SetReadOnly(true);
}

void CBrigadeView::FillStatisticsList(const CSubUnit& subUnit) const
{
    CListBox* list = m_Window->FindListBox("list");
    if (list == nullptr)
        return;
    for (const auto& [label, value] : brigade_statistics::GetRows(subUnit))
    {
        // Rows are allocated here and removed by DeleteAllRows in the destructor, before the
        // window goes.
        auto* row = new CBrigadeStatsEntry(m_Shell, label, value);
        list->AddRow(row, true);
    }
}

bool CBrigadeView::Update()
{
    const CSubUnit* subUnit = m_SubUnit.Get();
    if (subUnit == nullptr)
        return false;
    UpdateShipButtons(*subUnit);
    return !m_Closed;
}

void CBrigadeView::UpdateShipButtons(const CSubUnit& subUnit) const
{
    CButton* sunk = FindViewButton(m_Window, "sunk");
    CButton* pride = FindViewButton(m_Window, "make_pride");
    if (!subUnit.IsShip())
    {
        HideViewButton(sunk);
        HideViewButton(pride);
        return;
    }
    // A ship that has sunk nothing still shows the button, but disabled. The pride button is
    // likewise disabled for the ship that already holds the title, while a type that cannot be the
    // pride shows no such button.
    ShowViewButton(sunk, HasSunkAny(subUnit));
    if (subUnit.GetType().CanBePride())
        ShowViewButton(pride, !subUnit.IsPride());
    else
        HideViewButton(pride);
}

bool CBrigadeView::OwnsElement(const CGuiObject* element) const
{
    return element != nullptr && m_Window != nullptr && m_Window->IsSame(element);
}

void CBrigadeView::OnShowSunkShips()
{
    if (CSubUnit* ship = m_SubUnit.Get())
        m_Shell.AddUpdateable(new CSunkenShipsView(*ship, m_Shell));
}

void CBrigadeView::OnMakePride()
{
    if (CSubUnit* ship = m_SubUnit.Get())
        m_Shell.AddUpdateable(new CConfirmMakePride(m_Shell, *ship));
}

// A lost sub-unit takes its typed name with it.
void CBrigadeView::CommitName()
{
    CSubUnit* subUnit = m_SubUnit.Get();
    const CEditBox* box = m_Window != nullptr ? m_Window->FindEditBox(NAME_BOX) : nullptr;
    // Nothing is posted without a live sub-unit, a name box and a session, or in a scenario, where
    // the box is read-only as well.
    if (subUnit == nullptr || box == nullptr || m_Shell.GetSession() == nullptr ||
        CCurrentGameState::Get().GetScenario() != nullptr)
        return;
    const std::string name = brigade_statistics::CleanName(box->GetText());
    // An emptied box keeps the old name, and an unchanged one costs no command: Alpha typed with
    // trailing spaces cleans to Alpha and is dropped if that is already the name.
    if (name.empty() || name == subUnit->GetName().GetString())
        return;
    m_Shell.GetSession()->PostCommand(std::make_unique<CRenameSubUnitCommand>(*subUnit, name));
}
