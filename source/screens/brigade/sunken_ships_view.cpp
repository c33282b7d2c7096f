// The ships one ship has sunk.

#include "screens/brigade/sunken_ships_view.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "gamestate/current_game_state.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "screens/brigade/brigade_view.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"

#include <memory>

namespace
{
// Lists the lost ships credited to one ship. The view walks the game's sunk ships once, in its
// constructor, and makes a CSunkenShipEntry row for each match, so a ship sunk later appears only
// in a newly opened view. Update merely reports whether the view should stay: it returns false
// once the ship is lost or the close button has been pressed.
constexpr const char* SUNK_COUNTER_PREFIX = "GFX_counter_";

void SetSunkText(const CWindow& window, const char* name, const std::string& text)
{
    if (CGuiTextBox* box = window.FindTextBox(name))
        box->SetText(text);
}

CButton* FindSunkCloseButton(const CWindow* window)
{
    return window != nullptr ? dynamic_cast<CButton*>(window->FindButton("close")) : nullptr;
}
} // namespace

CSunkenShipEntry::CSunkenShipEntry(CInGameIdler& shell, const CSubUnit& lost)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE)
{
    if (m_Window == nullptr)
        return;
    SetSunkText(*m_Window, "name", lost.GetName().GetString());
    const std::string sprite = SUNK_COUNTER_PREFIX + lost.GetType().GetKey();
    const CGraphics* graphics = shell.GetGui()->GetGraphics();
    // The counter changes only if the graphics know the composed name, which is the prefix
    // followed by the type's key; otherwise the icon keeps the sprite it had.
    if (CIcon* counter = m_Window->FindIcon("counter_type");
        counter != nullptr && graphics != nullptr && graphics->GetTypes().FindSpriteType(sprite) != nullptr)
        counter->ReplaceSprite(sprite);
    if (CIcon* flag = m_Window->FindIcon("country"))
        flag->SetCountryIndex(lost.GetOwner().GetIndex());
    const std::string model = brigade_statistics::GetNearestModelName(lost);
    // An empty model name means no model was found, so the type's name stands in.
    SetSunkText(*m_Window, "model", model.empty() ? lost.GetType().GetName() : model);
}

CSunkenShipsView::CSunkenShipsView(CSubUnit& ship, CInGameIdler& shell) : m_CloseGlue(this), m_Ship(&ship)
{
    m_CloseGlue.m_OnClick = &CSunkenShipsView::OnClose;
    if (shell.GetGui() == nullptr)
        return;
    m_Window = shell.GetGui()->CreateWindowIn(WINDOW_TYPE, shell.GetRootWindow());
    if (m_Window == nullptr)
        return;
    if (CButton* close = FindSunkCloseButton(m_Window))
        close->AddObserver(&m_CloseGlue);
    // Each lost ship stores the id of its sinker, which is resolved and compared by address; one
    // that resolves to null matches no ship.
    if (CListBox* list = m_Window->FindListBox("list"))
        for (const std::unique_ptr<CShip>& lost : CCurrentGameState::Get().GetSunkShips())
            if (CRef<CSubUnit>::Resolve(lost->GetSunkBy()) == &ship)
            {
                auto* row = new CSunkenShipEntry(shell, *lost);
                list->AddRow(row, true);
            }
    SetSunkText(*m_Window, "label", ElementTooltips::Render("SUNK_SHIP_LABEL", {{"NAME", ship.GetName().GetString()}}));
    m_Window->Show();
}

CSunkenShipsView::~CSunkenShipsView()
{
    if (m_Window == nullptr)
        return;
    // The button was given a pointer to m_CloseGlue, a member of this view, so it is detached
    // before the window and the view go.
    if (CButton* close = FindSunkCloseButton(m_Window))
        close->RemoveObserver(&m_CloseGlue);
    if (CListBox* list = m_Window->FindListBox("list"))
        list->DeleteAllRows();
    m_Window->Destroy();
}

bool CSunkenShipsView::Update()
{
    return m_Ship.Get() != nullptr && !m_Closed;
}

bool CSunkenShipsView::OwnsElement(const CGuiObject* element) const
{
    return element != nullptr && m_Window != nullptr && m_Window->IsSame(element);
}
