// The trade agreement action: proposal, answer, cancellation, texts and score.

#include "diplomacy/trade_action.h"

#include "ai/goods_values.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacy_members.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/diplomatic_score.h"
#include "diplomacy/trade_convoy.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gamestate/player_screen.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/defines.h"
#include "rules/rule.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <cstdio>

namespace
{
// The raw value counts thousandths, like every GetRaw() amount here, so callers may compare the
// two directly or hand it to CFixedPoint::FromRaw without scaling.
int DefineRaw(EDiplomacyDefine define)
{
    return CDefines::GetInstance().Get(define).GetRaw();
}

bool HasFreeGifts(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr && country->GetRules().GetValue(_RULE_FREE_RESOURCE_GIFTS_);
}

bool Exists(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr && country->Exists();
}

// Both limits are allowed values. Each direction of a deal has its own array of amounts, so a
// negative amount is refused instead of being read as goods going the other way.
bool IsWithinBounds(const CTradeRoute::CAmounts& amounts)
{
    for (const CFixedPoint amount : amounts)
        if (amount.GetRaw() < 0 || amount.GetRaw() > CTradeRoute::MAX_AMOUNT_RAW)
            return false;
    return true;
}

bool PaysMoney(const CTradeRoute::CAmounts& amounts)
{
    return amounts[GOODS_MONEY].GetRaw() > 0;
}

// The local player has handed the outcome of trades to the computer.
bool IsTradeAutomated()
{
    return CCurrentGameState::Get().GetLocalHumanPlayer().IsTradeAutomated();
}

bool IsDiplomacyAutomated()
{
    return CCurrentGameState::Get().GetLocalHumanPlayer().GetAutomation(0) == 1;
}

// Raw thousandths become two decimals: 5250 gives "5.25", and 4 gives "0.00". The longest int
// value divided by 1000 fits the buffer with room to spare.
std::string FormatAmount(CFixedPoint amount)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(amount.GetRaw()) / 1000.0);
    return text;
}

std::string Localised(const char* key, const char* parameter, const std::string& value)
{
    CLocalisedText text(key);
    text.SetParameter(parameter, value);
    return text.Format(GetCurrentTextFormat());
}
} // namespace

CTradeAction::CTradeAction(const CCountryTag& actor, const CCountryTag& recipient)
    : CDiplomaticAction(actor, recipient), m_Route(actor, recipient)
{
}

CTradeAction::CTradeAction(const CTradeAction& other) : CDiplomaticAction(other)
{
    m_Route.CopyFrom(other.m_Route);
}

void CTradeAction::WriteMembers(CWriter& writer) const
{
    CDiplomaticAction::WriteMembers(writer);
    writer.WriteObjectMember(TOKEN_trade, m_Route);
}

bool CTradeAction::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_trade)
        return CDiplomaticAction::ReadMember(reader, token);
    // A value that is not a block is skipped and leaves the route as it was; the member still
    // counts as handled, so the base class is not asked about it.
    if (reader.IsValueBlock())
        reader.ReadBlock(m_Route);
    else
        reader.SkipValue();
    return true;
}

int CTradeAction::GetActionType() const
{
    return TOKEN_trade_action;
}

// A government in exile counts as away only when it has no acting capital or another country owns
// the province. One that still owns its acting capital may trade.
bool CTradeAction::IsExiledAway(const CCountryTag& tag) const
{
    const CCountry* country = tag.GetCountry();
    if (country == nullptr || !country->IsGovernmentInExile())
        return false;
    const CProvince* capital = country->GetActingCapitalLocation();
    return capital == nullptr || capital->GetOwner() != tag;
}

// An embargo in either direction is enough. A missing country or relation counts as no embargo, so
// callers that need both countries must test that themselves, as IsValid does first.
bool CTradeAction::HasEmbargoBetween() const
{
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    const CDiplomacyStatus* ours = actor != nullptr ? actor->GetRelation(GetRecipient().GetIndex()) : nullptr;
    const CDiplomacyStatus* theirs = recipient != nullptr ? recipient->GetRelation(GetActor().GetIndex()) : nullptr;
    return (ours != nullptr && ours->HasEmbargo()) || (theirs != nullptr && theirs->HasEmbargo());
}

bool CTradeAction::IsValid() const
{
    if (!Exists(GetActor()) || !Exists(GetRecipient()))
        return false;
    // Exists() is false for a tag without a country, so both pointers are known to be set here.
    const CCountry& actor = *GetActor().GetCountry();
    const CCountry& recipient = *GetRecipient().GetCountry();
    // A cancellation only needs a standing route that matches m_Route. War, exile, puppet status
    // and embargo are tested further down and do not keep a country from ending a deal.
    if (!GetValue())
    {
        const CDiplomacyStatus* status = actor.GetRelation(GetRecipient().GetIndex());
        return status != nullptr && status->FindTradeRoute(m_Route) != nullptr;
    }
    if (IsExiledAway(GetActor()) || IsExiledAway(GetRecipient()) || AreAtWar())
        return false;
    // A puppet may trade with its overlord and nobody else, whichever of the two proposes. If P is
    // the puppet of A, a deal between P and A passes, but one between P and B fails one of these
    // two tests.
    if (actor.IsPuppet() && actor.GetOverlord() != GetRecipient())
        return false;
    if (recipient.IsPuppet() && recipient.GetOverlord() != GetActor())
        return false;
    // An offer made before an embargo is not accepted after it.
    return !HasEmbargoBetween();
}

// The need is judged from the actor's side. Without an actor the answer is no, so callers have to
// deal with a missing country on their own.
bool CTradeAction::NeedsConvoy() const
{
    const CCountry* actor = GetActor().GetCountry();
    return actor != nullptr && NeedConvoyToTradeWith(*actor, GetRecipient());
}

// A missing country counts as having no ports. Ask this only together with NeedsConvoy(), since a
// deal that goes by land is possible without any port.
bool CTradeAction::LacksPorts() const
{
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    return actor == nullptr || recipient == nullptr || actor->GetNumOfPorts() == 0 || recipient->GetNumOfPorts() == 0;
}

bool CTradeAction::IsSelectable() const
{
    if (!CDiplomaticAction::IsSelectable())
        return false;
    if (!GetValue())
        return true;
    // A puppet can never pick a new proposal here, not even one to its overlord, although IsValid
    // accepts such a deal when it exists.
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    if (actor == nullptr || recipient == nullptr || AreAtWar() || actor->IsPuppet())
        return false;
    if (recipient->IsPuppet() && recipient->GetOverlord() != GetActor())
        return false;
    // Both sides are raw thousandths. An actor holding exactly the cost can still propose.
    if (actor->GetDiplomaticInfluence().GetRaw() < DefineRaw(EDiplomacyDefine::TRADE_INFLUENCE_COST))
        return false;
    if (NeedsConvoy() && LacksPorts())
        return false;
    const CDiplomacyStatus* theirs = recipient->GetRelation(GetActor().GetIndex());
    return theirs == nullptr || !theirs->HasEmbargo();
}

// A deal runs from the actor to the recipient; a route standing between the
// two may be ended by either side, so a cancellation names them in either
// order.
bool CTradeAction::NamesItsCountries() const
{
    // For a cancellation by B of a route from A to B, the actor is B, so only the reversed
    // comparison matches. A proposal has no such second chance, because its route must start at
    // the actor.
    const bool forward = m_Route.GetFrom() == GetActor() && m_Route.GetTo() == GetRecipient();
    if (GetValue())
        return forward;
    return forward || (m_Route.GetFrom() == GetRecipient() && m_Route.GetTo() == GetActor());
}

bool CTradeAction::KeepsStandingRules() const
{
    // ExecuteAcceptance builds the standing route from m_Route, so whatever passes here can end up
    // in the game. Both directions are therefore held to the bounds, and the route may not bring a
    // convoy or a cancel flag along.
    return NamesItsCountries() && !m_Route.IsMalformed() && m_Route.GetConvoyId().IsNull() &&
           !m_Route.IsCancelled() && IsWithinBounds(m_Route.GetTradeFrom()) && IsWithinBounds(m_Route.GetTradeTo());
}

// The first reason found is the one shown, so the order of the tests decides what the player
// reads. General refusals come first, then war, puppet status and influence; embargo and ports
// matter only for a proposal. The last line is the plain description, returned when nothing stands
// in the way.
std::string CTradeAction::CanDo() const
{
    if (std::string refusal = GetCommonRefusal(); !refusal.empty())
        return refusal;
    if (std::string refusal = GetPeaceRefusal(); !refusal.empty())
        return refusal;
    const CCountry* actor = GetActor().GetCountry();
    if (actor != nullptr && actor->IsPuppet())
        return GetLocalisedText("SUBJECT");
    // Proposing and cancelling have separate costs, so the influence test has to follow the value
    // of the action.
    const EDiplomacyDefine cost =
        GetValue() ? EDiplomacyDefine::TRADE_INFLUENCE_COST : EDiplomacyDefine::TRADE_CANCEL_INFLUENCE_COST;
    if (std::string refusal = GetInfluenceRefusal(DefineRaw(cost), 0); !refusal.empty())
        return refusal;
    if (GetValue())
    {
        const CCountry* recipient = GetRecipient().GetCountry();
        const CDiplomacyStatus* theirs = recipient != nullptr ? recipient->GetRelation(GetActor().GetIndex()) : nullptr;
        if (theirs != nullptr && theirs->HasEmbargo())
            return Localised("CDIP_EMBARGO", "LIST", GetRecipient().GetName());
        if (NeedsConvoy() && LacksPorts())
            return GetLocalisedText("TRADENO_PORTS");
    }
    return GetLocalisedText(GetValue() ? "TRADEDESC" : "CANCELTRADEDESC");
}

std::string CTradeAction::GetDescription() const
{
    if (!GetValue())
        return Localised("CANCELTRADENEWDESC", "COUNTRY", GetRecipient().GetName()) + "\n" +
               GetInfluenceCostText(DefineRaw(EDiplomacyDefine::TRADE_CANCEL_INFLUENCE_COST), 2);
    const CTradeRoute::CAmounts& ours = m_Route.GetTradeFrom();
    const CTradeRoute::CAmounts& theirs = m_Route.GetTradeTo();
    CLocalisedText text("TRADENEWDESCTWO");
    text.SetParameter("COUNTRY", GetRecipient().GetName());
    // Money on the actor's side decides which list fills which placeholder. With money there, the
    // actor's goods go to BUY and the recipient's to SELL; without it they change places. TYPE is
    // TRADE_TRADE only when both sides contain money.
    if (PaysMoney(ours))
    {
        text.SetParameter("BUY", DescribeTradeGoods(ours));
        text.SetParameter("SELL", DescribeTradeGoods(theirs));
        text.SetParameter("TYPE", GetLocalisedText(PaysMoney(theirs) ? "TRADE_TRADE" : "TRADE_SELL"));
    }
    else
    {
        text.SetParameter("SELL", DescribeTradeGoods(ours));
        text.SetParameter("BUY", DescribeTradeGoods(theirs));
        text.SetParameter("TYPE", GetLocalisedText("TRADE_BUY"));
    }
    return text.Format(GetCurrentTextFormat());
}

std::string CTradeAction::DescribeTradeGoods(const CTradeRoute::CAmounts& amounts)
{
    // Counted beforehand because the separator after an entry depends on how many entries are
    // still to come.
    int remaining = 0;
    for (const CFixedPoint amount : amounts)
        if (amount.GetRaw() > 0)
            ++remaining;
    std::string text;
    for (int goods = 0; goods < GOODS_TRADED_COUNT; ++goods)
    {
        const CFixedPoint amount = amounts[static_cast<std::size_t>(goods)];
        if (amount.GetRaw() == 0)
            continue;
        // Lowered before the separator is chosen. With three goods it is 2 after the first, giving
        // a comma, 1 after the second, giving "AND", and 0 after the last, giving nothing.
        --remaining;
        text += "\xA7Y" + FormatAmount(amount) + " " + GetGoodsName(goods) + "\xA7W ";
        if (remaining >= 2)
            text += ", ";
        else if (remaining == 1)
            text += " " + GetLocalisedText("AND");
    }
    return text.empty() ? GetLocalisedText("TRADE_NOTHING") : text;
}

CGoodsValues CTradeAction::ToGoodsValues(const CTradeRoute::CAmounts& amounts)
{
    // Turns raw thousandths into plain units, so a raw 2500 becomes 2.5. Each field is filled by
    // its goods constant, so the order of the fields in the record does not matter.
    const auto value = [&amounts](int goods) {
        return static_cast<float>(amounts[static_cast<std::size_t>(goods)].GetRaw()) / 1000.0f;
    };
    CGoodsValues values;
    values.m_Money = value(GOODS_MONEY);
    values.m_Fuel = value(GOODS_FUEL);
    values.m_CrudeOil = value(GOODS_OIL);
    values.m_Metal = value(GOODS_METAL);
    values.m_Energy = value(GOODS_ENERGY);
    values.m_RareMaterials = value(GOODS_RAREMAT);
    values.m_Supplies = value(GOODS_SUPPLIES);
    return values;
}

void CTradeAction::SetTrading(CFixedPoint amount, int goods)
{
    // False only when both countries have the free gifts rule; if just one has it, the money is
    // still priced again.
    const bool recompute = !(HasFreeGifts(GetActor()) && HasFreeGifts(GetRecipient()));
    // The sign picks the side and the route receives the bare size: -3 puts 3 on the actor's side,
    // and 3 puts 3 on the recipient's.
    if (amount.GetRaw() > 0)
        m_Route.ApplyTradeChange(goods, amount, GetRecipient(), recompute);
    else if (amount.GetRaw() < 0)
        m_Route.ApplyTradeChange(goods, -amount, GetActor(), recompute);
    else
    {
        // One call reaches one side of the goods, so clearing them takes a call for each country.
        m_Route.ApplyTradeChange(goods, amount, GetActor(), recompute);
        m_Route.ApplyTradeChange(goods, amount, GetRecipient(), recompute);
    }
}

CFixedPoint CTradeAction::GetTrading(int goods, const CCountryTag& country) const
{
    return country.GetIndex() == GetActor().GetIndex() ? m_Route.GetTradedFromOf(goods) : m_Route.GetTradedToOf(goods);
}

void CTradeAction::SetRoute(const CTradeRoute& route)
{
    m_Route.CopyFrom(route);
    // Done after the copy, so that the route ends without a convoy whatever was handed in;
    // KeepsStandingRules demands a null convoy id.
    m_Route.AssignConvoy(nullptr);
}

bool CTradeAction::IsConvoyPossible() const
{
    if (!NeedsConvoy())
        return true;
    // The ports found are thrown away, as only the result counts here. MakeTradeConvoy searches
    // again on acceptance, when the map may have changed.
    STradePorts ports;
    return FindTradePorts(m_Route, ports);
}

int CTradeAction::GetAIAcceptance() const
{
    if (GetActor().GetIndex() == GetRecipient().GetIndex())
        return 100;
    // Tested before the score is asked for, so a deal that could not be carried out is worth 0
    // however good its goods are.
    if (!IsValid() || !IsConvoyPossible())
        return 0;
    // The recipient's computer opponent turns down goods it already trades
    // the same way on an inactive route of the pair.
    if (COrvAI::AlreadyTradingDisabledResource(m_Route))
        return 0;
    return CallDiploScoreForTrade(GetActor(), GetRecipient(), GetRecipient(), GetScoreActionObject(*this),
                                  ToGoodsValues(m_Route.GetTradeFrom()), ToGoodsValues(m_Route.GetTradeTo()));
}

void CTradeAction::Execute()
{
    if (!GetValue())
    {
        ExecuteCancellation();
        return;
    }
    // A proposal runs through here once when it is sent and again when it is answered. The actor
    // pays influence at the sending, and neither answer gives it back.
    switch (GetAnswer())
    {
    case PROPOSE:
        if (CCountry* actor = GetActor().GetCountry())
            actor->ChangeDiplomaticInfluence(-CFixedPoint::FromRaw(DefineRaw(EDiplomacyDefine::TRADE_INFLUENCE_COST)));
        return;
    case ACCEPT: ExecuteAcceptance(); return;
    case DECLINE: ExecuteRefusal(); return;
    default: return;
    }
}

void CTradeAction::ExecuteAcceptance()
{
    if (!m_Route.IsValid())
        return;
    CCountry* actor = GetActor().GetCountry();
    if (actor == nullptr)
        return;
    // The standing route is a separate object with its own dates, starting today. m_Route stays
    // with the action and is still used for the messages below.
    auto* route = new CTradeRoute(m_Route);
    route->SetStartDate(GetDate());
    route->SetEndDate(DEFAULT_DATE);
    route->SetCancel(false);
    CDiplomacy& diplomacy = CCurrentGameState::Get().GetDiplomacy();
    if (!diplomacy.AddRelation(route))
        return;
    // The convoy is made only once the diplomacy has taken the route, and it is attached to the
    // standing route, not to m_Route.
    if (NeedsConvoy())
        MakeTradeConvoy(*route);
    actor->ChangeRelation(GetRecipient(),
                          CFixedPoint::FromRaw(DefineRaw(EDiplomacyDefine::TRADE_RELATION_CHANGES)));
    // The command rebuilds both countries' relations and lists after an answer.
    if (IsDiplomacyAutomated() || IsTradeAutomated())
    {
        if (IsLocalPlayerCountry(GetActor()) || IsLocalPlayerCountry(GetRecipient()))
            return;
    }
    const CTradeRoute::CAmounts& from = m_Route.GetTradeFrom();
    const CTradeRoute::CAmounts& to = m_Route.GetTradeTo();
    // The amounts are passed with the reader's own side first: "from" for the actor, "to" for the
    // recipient. Onlookers get the actor's side first, matching the country named.
    if (IsLocalPlayerCountry(GetActor()))
    {
        PlayAnswerSound();
        ShowTradeMessage("ACTRAWITHUS", GetRecipient(), &from, &to);
    }
    else if (IsLocalPlayerCountry(GetRecipient()))
        ShowTradeMessage("WETRADEAG", GetActor(), &to, &from);
    else
        ShowTradeMessage("OTHERTRADEAG", GetActor(), &from, &to);
}

void CTradeAction::ExecuteRefusal() const
{
    // Only the automation of trades silences a refusal, and only when the local player is one of
    // the two countries.
    const bool mine = IsLocalPlayerCountry(GetActor()) || IsLocalPlayerCountry(GetRecipient());
    if (mine && IsTradeAutomated())
        return;
    if (IsLocalPlayerCountry(GetActor()))
    {
        PlayAnswerSound();
        ShowTradeMessage("DETRAWITHUS", GetRecipient(), nullptr, nullptr);
    }
    else if (IsLocalPlayerCountry(GetRecipient()))
        ShowTradeMessage("WEDETRA", GetActor(), nullptr, nullptr);
    else
        ShowTradeMessage("DETRAWITHOTHER", GetActor(), nullptr, nullptr);
}

void CTradeAction::ExecuteCancellation()
{
    CCountry* actor = GetActor().GetCountry();
    CCountry* recipient = GetRecipient().GetCountry();
    if (actor == nullptr || recipient == nullptr)
        return;
    // Its convoy stays with the carrying country, no longer marked for trade.
    if (CDiplomacyStatus* status = actor->GetRelation(GetRecipient().GetIndex()))
        if (CTradeRoute* route = status->FindTradeRoute(m_Route))
            CCurrentGameState::Get().GetDiplomacy().EndRelation(route);
    // The define holds the loss as a positive number and is negated here, so a value of 10 lowers
    // the relation by 10.
    actor->ChangeRelation(GetRecipient(),
                          -CFixedPoint::FromRaw(DefineRaw(EDiplomacyDefine::TRADE_CANCEL_RELATION_COST)));
    if (IsLocalPlayerCountry(GetActor()))
        ShowTradeMessage("WEBRKTRADE", GetRecipient(), nullptr, nullptr);
    else if (IsLocalPlayerCountry(GetRecipient()))
    {
        // Either side may end a route, so the local player, here the recipient of the
        // cancellation, can be at either end of it. The action's own copy tells which side is
        // theirs, and it can still be read after the standing route has ended.
        const bool fromIsLocal = IsLocalPlayerCountry(m_Route.GetFrom());
        const CTradeRoute::CAmounts& from = m_Route.GetTradeFrom();
        const CTradeRoute::CAmounts& to = m_Route.GetTradeTo();
        ShowTradeMessage("BRKTRADEUS", GetActor(), fromIsLocal ? &from : &to, fromIsLocal ? &to : &from);
    }
    else
        ShowTradeMessage("BRKTRADEOTH", GetActor(), nullptr, nullptr);
    // Comes after the route has ended, so that the lists of both countries are rebuilt without it.
    // The open view is refreshed last and shows the new state.
    actor->RefreshRelations();
    recipient->RefreshRelations();
    if (IsLocalPlayerCountry(GetActor()) || IsLocalPlayerCountry(GetRecipient()))
        if (CPlayerScreen* view = CCurrentGameState::Get().GetInGameIdler())
            view->RefreshDiplomacyView(CCurrentGameState::Get().GetLocalTag());
}

void CTradeAction::ShowTradeMessage(const char* type, const CCountryTag& concerned,
                                    const CTradeRoute::CAmounts* reader, const CTradeRoute::CAmounts* other) const
{
    CExtraTexts extra;
    // Amounts are shown only when both sides are given; passing null for them yields a message
    // that names the countries alone.
    if (reader != nullptr && other != nullptr)
    {
        extra.emplace_back("ACT_TRADE", DescribeTradeGoods(*reader));
        extra.emplace_back("REC_TRADE", DescribeTradeGoods(*other));
    }
    ShowActionMessage(type, concerned, extra);
}
