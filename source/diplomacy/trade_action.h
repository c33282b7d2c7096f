#pragma once
// The trade agreement action: the actor proposes a deal to the recipient
// (value yes), or cancels a standing one (value no), whichever side of the
// route it is. The deal is a trade route from the actor to the recipient
// that the action carries; once accepted a copy of it becomes a standing
// route, with a convoy of the paying country when the goods go by sea, and
// the two like each other better. A cancellation ends the route at once and
// costs relation.

#include "diplomacy/diplomatic_action.h"
#include "diplomacy/proposal_dialogs.h"
#include "diplomacy/trade_route.h"

struct CGoodsValues;

class CTradeAction final : public CDiplomaticAction
{
public:
    // The factory's empty action: an empty route, filled by reading.
    CTradeAction() = default;
    // A new deal from the actor to the recipient, every amount 0.
    CTradeAction(const CCountryTag& actor, const CCountryTag& recipient);
    // The base members and the whole route.
    CTradeAction(const CTradeAction& other);

    // The base members, then "trade" with the route's block.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    void Execute() override;
    std::string CanDo() const override;
    std::string GetDescription() const override;
    bool IsValid() const override;
    bool IsSelectable() const override;
    // The route a sender hands in must be this action's own deal: from the
    // actor to the recipient (a cancellation: between the two, either side
    // ending it), every amount from 0 to 1,000,000.000, no convoy and no
    // cancel flag of its own, read without fault.
    bool KeepsStandingRules() const override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override;
    bool IsOffer() const override { return GetValue(); }
    // The answer dialog of an unanswered proposal of value yes.
    void OpenDialog() override { ProposalDialogs::OpenIfOpenOffer(*this, true); }
    std::string GetCommandKey() const override { return GetValue() ? "TRADE" : "CANCELTRADE"; }
    bool NeedsDiplomat() const override { return GetValue(); }

    // A positive amount is the recipient's side of the goods, a negative one
    // (its sign removed) the actor's; 0 clears both. Money is priced again
    // unless both countries give freely.
    void SetTrading(CFixedPoint amount, int goods);
    // The actor's amount when the country is the actor, else the recipient's.
    CFixedPoint GetTrading(int goods, const CCountryTag& country) const;
    // A copy of the route's deal, dates and suspension; the action keeps its
    // own countries, and a proposal names no convoy: the one its acceptance
    // makes is the only one an agreed route may have.
    void SetRoute(const CTradeRoute& route);
    const CTradeRoute& GetRoute() const { return m_Route; }
    std::string GetRuleText() const { return m_Route.GetRuleText(); }
    // No convoy needed, or the two ports found.
    bool IsConvoyPossible() const;

    // "§Y5.00 Metal§W , ..." of the amounts that are not 0, the last two
    // joined by "AND"; "TRADE_NOTHING" when none.
    static std::string DescribeTradeGoods(const CTradeRoute::CAmounts& amounts);
    // The amounts / 1000 as the scripts' record.
    static CGoodsValues ToGoodsValues(const CTradeRoute::CAmounts& amounts);

private:
    bool NamesItsCountries() const;
    bool IsExiledAway(const CCountryTag& tag) const;
    bool HasEmbargoBetween() const;
    bool NeedsConvoy() const;
    bool LacksPorts() const;
    void ExecuteAcceptance();
    void ExecuteRefusal() const;
    void ExecuteCancellation();
    void ShowTradeMessage(const char* type, const CCountryTag& concerned, const CTradeRoute::CAmounts* reader,
                          const CTradeRoute::CAmounts* other) const;

    CTradeRoute m_Route;
};
