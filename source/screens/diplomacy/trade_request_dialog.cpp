// The trade agreement's request dialog.

#include "screens/diplomacy/trade_request_dialog.h"

#include "application/in_game_idler.h"
#include "core/string_helpers.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/trade_action.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/scrollbar.h"
#include "gui/scroll_range.h"
#include "gui/window.h"
#include "rules/defines.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>

// Turns six goods sliders into the amounts of a trade deal and posts it on agreement. Each Update
// reads the bars in the order of this table, converts positions to daily amounts and compares them
// with m_LastAmounts; if one moved, the deal in the request is rewritten and its description and
// chance are refreshed. The agree button's state and Agree itself rest on the same test,
// IsDealPossible. GetTrade casts the request without checking, so the constructor, Update and
// IsStillValid first make sure that it is a CTradeAction.
const std::array<CTradeDiplomacyDialog::SGoodsSlider, 6> CTradeDiplomacyDialog::SLIDERS = {{
    {3, "crude_slider", "value_crude_oil", "reset_crude_oil"},
    {1, "fuel_slider", "value_fuel", "reset_fuel"},
    {0, "supplies_slider", "value_supplies", "reset_supplies"},
    {4, "metal_slider", "value_metal", "reset_metal"},
    {6, "rare_met_slider", "value_rare_met", "reset_rare_met"},
    {5, "energy_slider", "value_energy", "reset_energy"},
}};

namespace
{
// The same six goods as in SLIDERS. Index 2 is MONEY, which has no slider: its entry in
// m_LastAmounts keeps the initial fill and must not reach the deal.
constexpr int WRITTEN_GOODS[] = {0, 1, 3, 4, 5, 6};
} // namespace

CTradeDiplomacyDialog::CTradeDiplomacyDialog(CInGameIdler& shell, const CDiplomaticAction& action,
                                             CDiplomacyView& view)
    : CDiplomaticRequestDialog(shell, action, view, WINDOW_TYPE), m_ResetGlue(this)
{
    // The fill differs from the 0 of a centred slider, so the first Update counts such a slider as
    // moved and writes its text and amount.
    m_LastAmounts.fill(-1000);
    m_ResetGlue.m_OnButtonClicked = &CTradeDiplomacyDialog::OnReset;
    if (GetWindow() == nullptr || dynamic_cast<const CTradeAction*>(&GetRequest()) == nullptr)
        return;
    m_ResetButtons = HookButtons({SLIDERS[0].m_Reset, SLIDERS[1].m_Reset, SLIDERS[2].m_Reset, SLIDERS[3].m_Reset,
                                  SLIDERS[4].m_Reset, SLIDERS[5].m_Reset},
                                 m_ResetGlue);
    SetElementShown(FindElement(DEBT_TEXT), HasDebtAgreementAtWar());
    RefreshDescription();
}

CTradeDiplomacyDialog::~CTradeDiplomacyDialog()
{
    Detach();
}

void CTradeDiplomacyDialog::Detach()
{
    UnhookButtons(m_ResetButtons, m_ResetGlue);
}

const CTradeAction& CTradeDiplomacyDialog::GetTrade() const
{
    return static_cast<const CTradeAction&>(GetRequest());
}

CTradeAction& CTradeDiplomacyDialog::GetMutableTrade()
{
    return static_cast<CTradeAction&>(GetMutableRequest());
}

std::int32_t CTradeDiplomacyDialog::AmountOf(std::int32_t position, std::int32_t maxDailyRaw)
{
    // With maxDailyRaw 50000, position 750 gives 250 * 50000 / 1000 = 12500, and position 1200 is
    // clamped to 1000 and gives 25000. Each end thus reaches half of maxDailyRaw, in opposite
    // directions. The product is formed in 64 bits because it can pass the 32-bit range before the
    // division.
    const std::int64_t clamped = std::clamp(position, 0, LAST_POSITION);
    const std::int64_t offset = clamped - CENTRE;
    return static_cast<std::int32_t>(offset * maxDailyRaw / 1000);
}

bool CTradeDiplomacyDialog::UpdateAmount(const SGoodsSlider& slider, std::int32_t position)
{
    const std::int32_t amount = AmountOf(position, CDefines::GetInstance().Get(EEconomyDefine::MAX_DAILY_TRADE).GetRaw());
    std::int32_t& last = m_LastAmounts[static_cast<std::size_t>(slider.m_Goods)];
    if (amount == last)
        return false;
    last = amount;
    CLocalisedText text("TRADE_DAY");
    text.SetParameter("VAL", FloatToString(static_cast<float>(amount) / 1000.0f, 2));
    SetElementText(*GetWindow(), slider.m_Value, text.Format(GetCurrentTextFormat()));
    return true;
}

void CTradeDiplomacyDialog::WriteDeal()
{
    // All six amounts are written, not just the one that moved, so the deal matches m_LastAmounts
    // as a whole.
    for (int goods : WRITTEN_GOODS)
        GetMutableTrade().SetTrading(CFixedPoint::FromRaw(m_LastAmounts[static_cast<std::size_t>(goods)]), goods);
}

void CTradeDiplomacyDialog::RefreshDescription()
{
    SetDescription(GetRequest().GetDescription());
    SetChanceText(GetDiplomaticChanceText(GetRequest()));
}

bool CTradeDiplomacyDialog::IsDealPossible() const
{
    return GetTrade().GetRoute().IsValid() && GetTrade().IsConvoyPossible() && IsPossible();
}

bool CTradeDiplomacyDialog::Update()
{
    if (GetWindow() != nullptr && dynamic_cast<const CTradeAction*>(&GetRequest()) != nullptr)
    {
        bool changed = false;
        // UpdateAmount stands left of the || on purpose: with changed first, a slider after the
        // first moved one would be skipped in this pass.
        for (const SGoodsSlider& slider : SLIDERS)
            if (const CScrollbar* bar = GetWindow()->FindScrollbar(slider.m_Slider))
                changed = UpdateAmount(slider, bar->GetValueThousandths()) || changed;
        if (changed)
        {
            WriteDeal();
            RefreshDescription();
        }
        // Tested on each pass, moved slider or not, because the route, the convoys or the game
        // state can change while the sliders rest.
        EnableAgree(IsDealPossible());
    }
    return CDiplomaticRequestDialog::Update();
}

void CTradeDiplomacyDialog::Agree()
{
    if (IsDealPossible())
        PostDated();
    RebuildShownActions();
    Close();
}

void CTradeDiplomacyDialog::Decline()
{
    RebuildShownActions();
    Close();
}

bool CTradeDiplomacyDialog::IsStillValid() const
{
    if (dynamic_cast<const CTradeAction*>(&GetRequest()) == nullptr)
        return false;
    // When the screen has closed or the action has become impossible, the list of actions is
    // rebuilt before the dialog reports itself invalid. Being merely superseded by a newer request
    // rebuilds nothing.
    if (GetView().IsOpen() && IsPossible())
        return IsNewestRequest();
    RebuildShownActions();
    return false;
}

void CTradeDiplomacyDialog::OnReset(CButton* button)
{
    for (const SGoodsSlider& slider : SLIDERS)
        if (IsButton(button, slider.m_Reset))
        {
            // Only the bar moves here; the amount, its text and the deal follow when Update next
            // reads the position.
            if (CScrollbar* bar = GetWindow()->FindScrollbar(slider.m_Slider))
                bar->ResetToStart();
            return;
        }
}

bool CTradeDiplomacyDialog::OwnsElement(const CGuiObject* element) const
{
    return element != nullptr && GetWindow() != nullptr && element == GetWindow()->GetAgreeButton();
}

STooltip CTradeDiplomacyDialog::GetTooltip(const CGuiObject* /*element*/) const
{
    STooltip tooltip;
    const CTradeAction& trade = GetTrade();
    // The reasons are tried in the order of IsDealPossible: route, then convoy, then the action's
    // own text, which also serves when the deal can go.
    if (!trade.GetRoute().IsValid())
        tooltip.m_Texts[0] = trade.GetRuleText();
    else if (!trade.IsConvoyPossible())
    {
        // A non-zero money amount on the recipient's side puts the recipient's name in the convoy
        // message; otherwise the actor is named.
        const bool recipientPays = trade.GetTrading(MONEY, trade.GetRecipient()).GetRaw() != 0;
        CLocalisedText text("TR_CANT_CONVOY");
        text.SetParameter("ACTOR", (recipientPays ? trade.GetRecipient() : trade.GetActor()).GetName());
        tooltip.m_Texts[0] = text.Format(GetCurrentTextFormat());
    }
    else
        tooltip.m_Texts[0] = trade.CanDo();
    return tooltip;
}
