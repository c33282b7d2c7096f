// The convoy details panel of the production screen.

#include "screens/production/convoy_details.h"

#include "application/in_game_idler.h"
#include "commands/convoy_commands.h"
#include "country/convoy.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/instant_text_box.h"
#include "gui/window.h"
#include "input/keyboard.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "net/session.h"
#include "rules/goods_keys.h"
#include "screens/production/panel_window.h"
#include "screens/top_bar_figures.h"
#include "text/localised_text.h"

#include <algorithm>
#include <memory>

namespace
{
// Shows the figures of one convoy and turns presses into session commands; nothing here changes
// the convoy directly. SetConvoy chooses the convoy and Show then loads the goods boxes, while
// Update refreshes texts and button states and hides the panel once the convoy or its owner cannot
// be found. The ship handlers look the convoy up again, work out a signed amount with the static
// helpers and pass it to PostShips. The buttons, their handlers and their glues are tied together
// only by position in their arrays.
struct SCargoRow
{
    int m_Goods;
    const char* m_Box;
    const char* m_Amount;
};
// Ties a goods index to its check box and its amount text. Binding, display and the cargo command
// all walk this table, so a good without a row can be neither seen nor selected here.
constexpr SCargoRow CARGO_ROWS[] = {
    {GOODS_FUEL, "ship_fuel", "fuel_value"},          {GOODS_SUPPLIES, "ship_supplies", "supplies_value"},
    {GOODS_OIL, "ship_oil", "oil_value"},             {GOODS_RAREMAT, "ship_raremat", "raremat_value"},
    {GOODS_METAL, "ship_metal", "metal_value"},       {GOODS_ENERGY, "ship_energy", "energy_value"},
};
// Entry by entry this matches DETAILS_HANDLERS and m_ButtonGlues. A new or moved button has to
// change in both tables, and the size of the glue array has to follow.
constexpr const char* DETAILS_BUTTONS[] = {"close",          "cancel",          "escorts_plus",
                                   "escorts_minus",  "transports_plus", "transports_minus"};
constexpr void (CConvoyDetails::*DETAILS_HANDLERS[])() = {
    &CConvoyDetails::Hide,          &CConvoyDetails::OnCancelConvoy,  &CConvoyDetails::OnEscortsPlus,
    &CConvoyDetails::OnEscortsMinus, &CConvoyDetails::OnTransportsPlus, &CConvoyDetails::OnTransportsMinus,
};
// The buttons whose amount depends on Ctrl; only the tooltip uses this list.
constexpr const char* STEP_BUTTONS[] = {"transports_minus", "transports_plus", "escorts_minus", "escorts_plus"};

std::string DetailsPortName(const CProvince* province)
{
    return province != nullptr ? province->GetName() : std::string();
}

// A route that runs: more than its start, manned, and usable now.
bool IsRunning(const CConvoy& convoy)
{
    return convoy.HasRoute() && convoy.GetTransports() > 0 && convoy.IsRouteValid();
}
} // namespace

CConvoyDetails::CConvoyDetails(CInGameIdler& shell, std::string windowType)
    : CSidePanel(shell, std::move(windowType)),
      m_ButtonGlues{CButtonObserverGlue<CConvoyDetails>(this), CButtonObserverGlue<CConvoyDetails>(this),
                    CButtonObserverGlue<CConvoyDetails>(this), CButtonObserverGlue<CConvoyDetails>(this),
                    CButtonObserverGlue<CConvoyDetails>(this), CButtonObserverGlue<CConvoyDetails>(this)},
      m_CargoGlue(this)
{
    // The handlers are in place before CreateWindow runs, so the glues are complete by the time
    // they are bound to elements.
    for (std::size_t index = 0; index < m_ButtonGlues.size(); ++index)
        m_ButtonGlues[index].m_OnClick = DETAILS_HANDLERS[index];
    m_CargoGlue.m_OnChanged = &CConvoyDetails::OnCargoChanged;
    CreateWindow();
}

CConvoyDetails::~CConvoyDetails()
{
    // Done here and not left to the base destructor: by then the glues would be destroyed and a
    // virtual call would no longer reach this class's BindElements.
    DestroyWindow();
}

// Needs a window, as GetWindow() is used unchecked. Attaching and detaching walk the same tables,
// so an observer that was added is found again for removal; elements the layout lacks are skipped.
void CConvoyDetails::BindElements(bool attach)
{
    for (std::size_t index = 0; index < std::size(DETAILS_BUTTONS); ++index)
        if (auto* button = dynamic_cast<CButton*>(GetWindow()->FindButton(DETAILS_BUTTONS[index])))
        {
            if (attach)
                button->AddObserver(&m_ButtonGlues[index]);
            else
                button->RemoveObserver(&m_ButtonGlues[index]);
        }
    // One glue serves all the boxes, because OnCargoChanged reads the state of the whole set and
    // does not care which box changed.
    for (const SCargoRow& row : CARGO_ROWS)
        if (CCheckBox* box = FindBox(row.m_Box))
        {
            if (attach)
                box->AddObserver(&m_CargoGlue);
            else
                box->RemoveObserver(&m_CargoGlue);
        }
}

// Replaces only the reference. The boxes still show the previous convoy's cargo until Show is
// called, so the two calls belong together in this order.
void CConvoyDetails::SetConvoy(CConvoy* convoy)
{
    m_Convoy = CRef<CConvoy>(convoy);
}

CConvoy* CConvoyDetails::GetConvoy()
{
    return m_Convoy.Get();
}

CCheckBox* CConvoyDetails::FindBox(const char* name) const
{
    return GetWindow() != nullptr ? GetWindow()->FindCheckBox(name) : nullptr;
}

void CConvoyDetails::Show()
{
    m_ConvoyGone = false;
    if (!ShowInFront())
        return;
    const CConvoy* convoy = m_Convoy.Get();
    if (convoy == nullptr)
        return;
    // A box disabled for a lend-lease convoy keeps the state it shows.
    for (const SCargoRow& row : CARGO_ROWS)
        if (CCheckBox* box = FindBox(row.m_Box))
        {
            // The ticks are loaded here and not in Update, which would otherwise undo a click
            // before its command has taken effect. The silent setter matters, since a change
            // notice would reach OnCargoChanged and post a cargo command merely for opening the
            // panel.
            box->SetEnabled(!convoy->IsLendLease());
            if (!convoy->IsLendLease())
                box->SetCheckedSilently(convoy->Ships(row.m_Goods));
        }
}

void CConvoyDetails::SetText(const char* name, const std::string& text) const
{
    // The name may belong to either kind of text element; the instant text box wins, and a name
    // that is neither is ignored. The caller must make sure there is a window.
    if (CInstantTextBox* box = GetWindow()->FindInstantTextBox(name))
        box->SetText(text);
    else if (CGuiTextBox* other = GetWindow()->FindTextBox(name))
        other->SetText(text);
}

void CConvoyDetails::SetButtonEnabled(const char* name, bool enabled) const
{
    EnablePanelButton(GetWindow(), name, enabled);
}

void CConvoyDetails::Update()
{
    const CConvoy* convoy = m_Convoy.Get();
    const CCountry* owner = convoy != nullptr ? convoy->GetOwnerCountry() : nullptr;
    // Past this check the window exists, which SetText relies on.
    if (owner == nullptr || GetWindow() == nullptr)
    {
        m_ConvoyGone = true;
        Hide();
        return;
    }
    const auto& convoys = owner->GetConvoys();
    // Counts over all convoys of the owner, the shown one included: five convoys, one of them
    // without transports, give at most 4 of 5.
    const auto active = std::count_if(convoys.begin(), convoys.end(),
                                      [](const std::unique_ptr<CConvoy>& each) { return IsRunning(*each); });
    CLocalisedText running("CONVOYS_RUNNING");
    running.SetParameter("ACTIVE", static_cast<std::int32_t>(active));
    running.SetParameter("TOTAL", static_cast<std::int32_t>(convoys.size()));
    SetText("convoys_running", top_bar_figures::RenderText(running));
    CLocalisedText available("CONVOYS_AVAIL");
    available.SetParameter("TRA", owner->GetTransports());
    available.SetParameter("ESC", owner->GetEscorts());
    SetText("convoys_available", top_bar_figures::RenderText(available));
    const int needed = convoy->CalculateNeededTransports();
    SetText("transports_value", std::to_string(convoy->GetTransports()) + "/" + std::to_string(needed));
    SetText("escorts_value", std::to_string(convoy->GetEscorts()));
    SetButtonEnabled("transports_minus", convoy->GetTransports() > 0);
    SetButtonEnabled("escorts_minus", convoy->GetEscorts() > 0);
    SetButtonEnabled("escorts_plus", owner->GetEscorts() > 0);
    // Unlike escorts, transports are capped by the need: at 4 of 4 the button is off even with 20
    // free in the pool.
    SetButtonEnabled("transports_plus", owner->GetTransports() > 0 && convoy->GetTransports() < needed);
    SetText("from_name", DetailsPortName(convoy->GetStartProvince()));
    SetText("to_name", DetailsPortName(convoy->GetEndProvince()));
    // Trade and lend-lease convoys keep their cargo and cannot be cancelled from here, yet their
    // transports and escorts stay adjustable.
    const bool fixedCargo = convoy->IsForTradeRoute() || convoy->IsLendLease();
    for (const SCargoRow& row : CARGO_ROWS)
    {
        SetText(row.m_Amount, ThousandthsToString(convoy->GetDaily().Get(row.m_Goods).GetRaw(), 0));
        if (CCheckBox* box = FindBox(row.m_Box))
            box->SetEnabled(!fixedCargo);
    }
    SetButtonEnabled("cancel", !fixedCargo);
}

int CConvoyDetails::GetStep() const
{
    // Ctrl is read at the moment of the press; without a gui or a keyboard the step is 1.
    const CKeyboard* keyboard = (GetShell().GetGui() != nullptr ? GetShell().GetGui()->GetKeyboard() : nullptr);
    return keyboard != nullptr && keyboard->IsControlDown() ? CTRL_STEP : 1;
}

int CConvoyDetails::GetPlusAmount(int pool, int step)
{
    // A pool of 7 with a step of 10 gives 7; an empty pool gives 0, which PostShips drops.
    return std::max(std::min(pool, step), 0);
}

int CConvoyDetails::GetMinusAmount(int onBoard, int step)
{
    // The result is zero or negative. With 15 on board and a step of 10 it is -10; with 4 on board
    // it is -4, so the convoy is emptied but not overdrawn.
    return onBoard - step < 0 ? -std::max(onBoard, 0) : -step;
}

int CConvoyDetails::GetTransportsPlusAmount(int assigned, int needed, int pool, int step)
{
    // With 3 assigned, 8 needed and a step of 10, 13 exceeds the need and 5 are wanted; a pool of
    // 2 cuts that to 2. If 9 are assigned and 8 needed, wanted is -1 and the lower bound makes it
    // 0, so a press on plus cannot remove ships.
    const int wanted = assigned + step > needed ? needed - assigned : step;
    return std::max(std::min(pool, wanted), 0);
}

// The sign of the amount carries the direction, positive to add and negative to remove. The
// handlers rely on the checks here for a zero amount and a lacking session.
void CConvoyDetails::PostShips(bool escorts, int amount)
{
    CConvoy* convoy = m_Convoy.Get();
    CSession* session = GetShell().GetSession();
    if (amount == 0 || convoy == nullptr || session == nullptr)
        return;
    if (escorts)
        session->PostCommand(std::make_unique<CChangeEscortsInConvoyCommand>(convoy, amount));
    else
        session->PostCommand(std::make_unique<CChangeTransportsInConvoyCommand>(convoy, amount));
}

void CConvoyDetails::OnEscortsPlus()
{
    const CConvoy* convoy = m_Convoy.Get();
    const CCountry* owner = convoy != nullptr ? convoy->GetOwnerCountry() : nullptr;
    // Escorts have no needed number, so only the owner's free pool limits the press.
    if (owner != nullptr)
        PostShips(true, GetPlusAmount(owner->GetEscorts(), GetStep()));
}

void CConvoyDetails::OnEscortsMinus()
{
    if (const CConvoy* convoy = m_Convoy.Get())
        PostShips(true, GetMinusAmount(convoy->GetEscorts(), GetStep()));
}

// The numbers may have changed since the button was last enabled: only a
// positive amount is posted.
void CConvoyDetails::OnTransportsPlus()
{
    const CConvoy* convoy = m_Convoy.Get();
    const CCountry* owner = convoy != nullptr ? convoy->GetOwnerCountry() : nullptr;
    if (owner != nullptr)
        PostShips(false, GetTransportsPlusAmount(convoy->GetTransports(), convoy->CalculateNeededTransports(),
                                                 owner->GetTransports(), GetStep()));
}

void CConvoyDetails::OnTransportsMinus()
{
    if (const CConvoy* convoy = m_Convoy.Get())
        PostShips(false, GetMinusAmount(convoy->GetTransports(), GetStep()));
}

void CConvoyDetails::OnCancelConvoy()
{
    CConvoy* convoy = m_Convoy.Get();
    CSession* session = GetShell().GetSession();
    if (convoy != nullptr && session != nullptr)
        session->PostCommand(std::make_unique<CCancelConvoyCommand>(convoy));
    // Closes at once without waiting for the command to take effect, and also when none could be
    // posted.
    Hide();
}

void CConvoyDetails::OnCargoChanged(CCheckBox*)
{
    CConvoy* convoy = m_Convoy.Get();
    CSession* session = GetShell().GetSession();
    if (convoy == nullptr || session == nullptr)
        return;
    // Indexed by goods number and sent as the complete selection, not as a change. Goods start at
    // 0, so an unticked box, a box the layout lacks and a good outside CARGO_ROWS are all sent as
    // not shipped.
    std::array<std::uint8_t, CChangeResourcesInConvoyCommand::GOODS_COUNT> flags{};
    for (const SCargoRow& row : CARGO_ROWS)
        if (const CCheckBox* box = FindBox(row.m_Box); box != nullptr && box->IsChecked())
            flags[static_cast<std::size_t>(row.m_Goods)] = 1;
    session->PostCommand(std::make_unique<CChangeResourcesInConvoyCommand>(convoy, flags));
}

STooltip CConvoyDetails::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    if (element == nullptr)
        return tooltip;
    // The 10 in the text is written out and has to be kept equal to CTRL_STEP by hand.
    for (const char* name : STEP_BUTTONS)
        if (element->GetName() == name)
            tooltip.m_Texts[0] = GetLocalisedTextWithParameter("NUM", "BUILD_ADD_REM_BUNDLE", "10");
    return tooltip;
}
