// The trade rows of the production screen and their cancel confirmation.

#include "screens/production/trade_item.h"

#include "application/confirmations.h"
#include "application/in_game_idler.h"
#include "diplomacy/diplomatic_action_command.h"
#include "diplomacy/trade_action.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/overlapping_elements_box.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "net/session.h"
#include "rules/goods_keys.h"
#include "screens/top_bar_figures.h"
#include "text/localised_text.h"
#include "core/string_helpers.h"

namespace
{
constexpr const char* SALES_BOX = "sales_box";
constexpr const char* PURCHASE_BOX = "purchase_box";
constexpr const char* INACTIVE_ICON = "inactive_icon";

// Compares addresses only and never reads through element, so it may be any object of the
// interface.
bool Holds(const std::vector<const CIcon*>& icons, const CGuiObject* element)
{
    for (const CIcon* icon : icons)
        if (icon == element)
            return true;
    return false;
}
} // namespace

const CCountryTag& GetTradePartner(const CTradeRoute& agreement, const CCountryTag& player)
{
    // Any player other than the from side gets the from side back. The result refers into the
    // agreement, so it lives only as long as that does.
    return agreement.GetFrom().GetIndex() == player.GetIndex() ? agreement.GetTo() : agreement.GetFrom();
}

// The agreement and the partner's tag are copied, so the row does not depend on the caller's route
// afterwards. Without a window the row stays empty and the observer is not attached.
CTradeItem::CTradeItem(CInGameIdler& shell, const CTradeRoute& agreement)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Shell(shell),
      m_Agreement(agreement), m_CancelGlue(this), m_Partner(GetTradePartner(agreement, shell.GetPlayerTag()))
{
    m_CancelGlue.m_OnClick = &CTradeItem::OnCancel;
    if (m_Window == nullptr)
        return;
    if (CGuiTextBox* name = m_Window->FindTextBox("name"))
        name->SetText("@" + m_Partner.ToString() + " " + m_Partner.GetName());
    for (int goods = 0; goods < GOODS_TRADED_COUNT; ++goods)
    {
        // Each goods gets at most one icon: a positive amount on the from side is taken first, and
        // the to side is looked at only without one.
        if (m_Agreement.GetTradedFromOf(goods).GetRaw() > 0)
            AddGoods(goods, true);
        else if (m_Agreement.GetTradedToOf(goods).GetRaw() > 0)
            AddGoods(goods, false);
    }
    // Laid out once after all goods are in, instead of after each row.
    for (const char* box : {SALES_BOX, PURCHASE_BOX})
        if (COverlappingElementsBox* found = FindBox(box))
            found->Relayout();
    // Raised above the goods rows, which were added after the window and its mark were made.
    m_Window->RaiseChild(INACTIVE_ICON);
    if (auto* cancel = dynamic_cast<CButton*>(m_Window->FindButton("cancel")))
        cancel->AddObserver(&m_CancelGlue);
}

CTradeItem::~CTradeItem()
{
    if (m_Window == nullptr)
        return;
    // The glue dies with the row, so the button must drop it while the window can still be
    // searched.
    if (auto* cancel = dynamic_cast<CButton*>(m_Window->FindButton("cancel")))
        cancel->RemoveObserver(&m_CancelGlue);
    EmptyBoxes();
    m_Window->Hide();
}

bool CTradeItem::IsPlayerTo() const
{
    return m_Agreement.GetTo().GetIndex() == m_Shell.GetPlayerTag().GetIndex();
}

COverlappingElementsBox* CTradeItem::FindBox(const char* name) const
{
    return m_Window != nullptr ? m_Window->FindOverlappingElementsBox(name) : nullptr;
}

// The goods rows belong to the boxes, which delete them.
void CTradeItem::EmptyBoxes()
{
    for (const char* box : {PURCHASE_BOX, SALES_BOX})
        if (COverlappingElementsBox* found = FindBox(box))
            found->DeleteAll();
    // The icons sit in the rows just deleted, so their pointers must go too, or GetTooltip would
    // compare against dead addresses.
    m_FromIcons.clear();
    m_ToIcons.clear();
}

// What the partner sends goes to the sales box, what the player sends to
// the purchase box.
void CTradeItem::AddGoods(int goods, bool fromSide)
{
    CGui* gui = m_Shell.GetGui();
    const std::string type = std::string(GetGoodsKey(goods)) + ICON_SUFFIX;
    // True when the goods reach the player: the from side sends and the player is the to side, or
    // the to side sends and the player is the from side. With the player as the from side,
    // fromSide true gives false and so the purchase box.
    const bool toPlayer = fromSide == IsPlayerTo();
    COverlappingElementsBox* box = FindBox(toPlayer ? SALES_BOX : PURCHASE_BOX);
    if (gui == nullptr || box == nullptr)
        return;
    auto* row = new CStandardlistboxItem(gui, m_Shell.GetRootWindow(), GOODS_ROW_TYPE);
    CIcon* icon = row->GetWindow() != nullptr ? gui->CreateIcon(type, 0) : nullptr;
    // The row has not been handed to a box yet, so it must be deleted here.
    if (icon == nullptr)
    {
        delete row;
        return;
    }
    // GetTooltip finds the goods again from this name through GoodsOfIcon, so both must build it
    // from the same key and suffix.
    icon->SetName(type);
    row->GetWindow()->AddElement(type, icon);
    // From here on the box owns the row. The icon lists are kept by side of the route, not by box,
    // because the tooltip picks the amount by side.
    box->Append(row, false);
    (fromSide ? m_FromIcons : m_ToIcons).push_back(icon);
}

void CTradeItem::Refresh()
{
    CIcon* mark = m_Window != nullptr ? m_Window->FindIcon(INACTIVE_ICON) : nullptr;
    if (mark == nullptr)
        return;
    // A hidden row keeps its mark hidden as well, so the mark is placed and shown only while the
    // window is visible.
    if (!m_Agreement.IsInactive() || !m_Window->IsVisible())
    {
        mark->Hide();
        return;
    }
    const bool onSales = m_Agreement.GetInactiveCountry().GetIndex() == m_Shell.GetPlayerTag().GetIndex();
    if (const COverlappingElementsBox* box = FindBox(onSales ? SALES_BOX : PURCHASE_BOX))
    {
        const SGuiPoint at = box->GetLayoutPosition();
        // Only the horizontal place is shifted: a box at 100, 40 puts the mark at 132, 40. The sum
        // is an int, hence the cast back to 16 bits.
        mark->SetLayoutPosition({static_cast<std::int16_t>(at.m_X + INACTIVE_OFFSET), at.m_Y});
    }
    mark->Show();
}

void CTradeItem::Show()
{
    // The base must show the window first, since Refresh hides the mark while the window is not
    // visible.
    CStandardlistboxItem::Show();
    Refresh();
}

void CTradeItem::DestroyWindow()
{
    if (m_Window == nullptr)
        return;
    if (auto* cancel = dynamic_cast<CButton*>(m_Window->FindButton("cancel")))
        cancel->RemoveObserver(&m_CancelGlue);
    // Boxes are found through the window, so they are emptied before the base class destroys it.
    EmptyBoxes();
    CStandardlistboxItem::DestroyWindow();
}

int CTradeItem::GoodsOfIcon(const std::string& name)
{
    for (int goods = 0; goods < GOODS_TRADED_COUNT; ++goods)
        if (name == std::string(GetGoodsKey(goods)) + ICON_SUFFIX)
            return goods;
    return -1;
}

STooltip CTradeItem::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    if (element == nullptr)
        return tooltip;
    const bool fromIcon = Holds(m_FromIcons, element);
    // An element outside both icon lists can only be the suspension mark; anything else gets an
    // empty tooltip.
    if (!fromIcon && !Holds(m_ToIcons, element))
    {
        if (m_Window != nullptr && element == m_Window->FindIcon(INACTIVE_ICON))
        {
            tooltip.m_Texts[0] = GetLocalisedText("TRADE_IS_INACTIVE");
            tooltip.m_Texts[1] = m_Agreement.GetInactiveReason();
        }
        return tooltip;
    }
    const int goods = GoodsOfIcon(element->GetName());
    if (goods < 0)
        return tooltip;
    // The player exports what the own side sends: a from icon while the player is the from side,
    // or a to icon while the player is the to side. This is the reverse of toPlayer in AddGoods,
    // so purchase box icons read as exports.
    const bool exporting = fromIcon != IsPlayerTo();
    const CFixedPoint amount = fromIcon ? m_Agreement.GetTradedFromOf(goods) : m_Agreement.GetTradedToOf(goods);
    CLocalisedText text(exporting ? "PW_EXPORTING" : "PW_IMPORTING");
    text.SetParameter("COUNTRY", m_Partner.GetName());
    // Raw amounts are thousandths: 2500 becomes 2.5 and is written with two decimals.
    text.SetParameter("NUM", FloatToString(static_cast<float>(amount.GetRaw()) / 1000.0f, 2));
    text.SetParameter("TYPE", GetGoodsName(goods));
    tooltip.m_Texts[0] = top_bar_figures::RenderText(text);
    return tooltip;
}

void CTradeItem::OnCancel()
{
    // The dialog gets the row's agreement and copies it, so it can still be answered after the row
    // is gone.
    m_Shell.AddUpdateable(new CTradeCancelConfirm(m_Shell, m_Agreement));
}

CTradeCancelConfirm::CTradeCancelConfirm(CInGameIdler& shell, const CTradeRoute& agreement)
    : COrvDialog(&shell, *shell.GetGui(), DIALOG_TYPE), m_Shell(shell), m_Agreement(agreement)
{
    SetTitle(GetLocalisedText("CANCELTRADETITLE"));
    CLocalisedText description("CANCELTRADENEWDESC");
    description.SetParameter("COUNTRY", GetTradePartner(m_Agreement, shell.GetPlayerTag()).GetName());
    description.SetParameter("SELL", CTradeAction::DescribeTradeGoods(m_Agreement.GetTradeFrom()));
    description.SetParameter("BUY", CTradeAction::DescribeTradeGoods(m_Agreement.GetTradeTo()));
    SetDescription(top_bar_figures::RenderText(description));
    CentreOnScreen(*this, *shell.GetGui());
}

// The cancelling form names the two countries in either order, so the
// player may end an agreement from whichever side of it.
void CTradeCancelConfirm::Agree()
{
    const CCountryTag player = m_Shell.GetPlayerTag();
    // The player comes first whichever side of the route that is; the route itself is passed on
    // unchanged in SetRoute.
    CTradeAction action(player, GetTradePartner(m_Agreement, player));
    const COrvDate& today = CCurrentGameState::Get().GetDate();
    action.SetDate(today);
    action.SetLastCommandDate(today);
    action.SetValue(false);
    action.SetRoute(m_Agreement);
    // Without a session nothing is posted, yet the dialog still goes through its usual agreement.
    if (CSession* session = m_Shell.GetSession())
        session->PostCommand(action.MakeCommand());
    COrvDialog::Agree();
}
