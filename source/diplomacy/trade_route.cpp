// Trade routes: their saved form, links, validity, prices and suspension.

#include "diplomacy/trade_route.h"

#include "country/convoy.h"
#include "country/country.h"
#include "country/value_lists.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "maths/state_hash.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/defines.h"
#include "rules/rule.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace
{
// Stores what two countries deliver to each other daily, decides whether such a deal may stand,
// prices it and remembers its suspension. The base relation keeps the two countries, read here as
// from (first) and to (second), and money is one entry in the same arrays as the goods.
// ApplyTradeChange writes the amounts and prices them through GetCost, while IsValid and
// GetConvoyResponsible work from those amounts alone. The convoy is kept as an id and looked up at
// each use. Attach and Detach are a pair around the route's time in the statuses' lists.
constexpr int MONEY = GOODS_MONEY;

bool IsGoods(int goods)
{
    return goods >= 0 && goods < GOODS_TRADED_COUNT;
}

// Above 0.001: a thousandth alone does not count as a flow.
bool Flows(CFixedPoint amount)
{
    return std::abs(static_cast<std::int64_t>(amount.GetRaw())) > 1;
}

// One thousandth is enough here, unlike in Flows, so a price that rounds down to 0.001 still
// counts as payment. Widening before abs keeps the smallest 32-bit value from overflowing.
bool PaysMoney(CFixedPoint amount)
{
    return std::abs(static_cast<std::int64_t>(amount.GetRaw())) >= 1;
}

bool FlowsOtherThanMoney(const CTradeRoute::CAmounts& side)
{
    for (int goods = 0; goods < GOODS_TRADED_COUNT; ++goods)
        if (goods != MONEY && Flows(side[static_cast<std::size_t>(goods)]))
            return true;
    return false;
}

// A tag without a country has no rules to ask and counts as having no free gifts.
bool HasFreeGifts(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr && country->GetRules().GetValue(_RULE_FREE_RESOURCE_GIFTS_);
}

// The owner must be valid first, or an unowned province could match a route whose own tag is
// invalid.
bool IsEitherOf(const CProvince* province, const CCountryTag& a, const CCountryTag& b)
{
    if (province == nullptr)
        return false;
    const CCountryTag& owner = province->GetOwner();
    return owner.IsValid() && (owner == a || owner == b);
}

// Prices are worked out in 64 bits; a result beyond 32 bits stops at the limit instead of wrapping
// to the other sign.
CFixedPoint Saturated(std::int64_t raw)
{
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(
        std::clamp<std::int64_t>(raw, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
}

// The whole array is passed on, zeros included, because ReadSide refuses a list with fewer
// entries.
void WriteSide(CWriter& writer, int key, const CTradeRoute::CAmounts& side)
{
    WriteFixedPointVector(key, std::vector<CFixedPoint>(side.begin(), side.end()), writer);
}

void HashSide(CStateHash& hash, const CTradeRoute::CAmounts& side)
{
    for (const CFixedPoint amount : side)
        hash.AddInt(amount.GetRaw());
}
} // namespace

// The default date means that no suspension has been dated yet; SetInactive tests for it.
CTradeRoute::CTradeRoute() : m_LastInactive(DEFAULT_DATE)
{
}

CTradeRoute::CTradeRoute(const CCountryTag& from, const CCountryTag& to) : CTradeRoute()
{
    SetFirst(from);
    SetSecond(to);
}

// The convoy id stays null, so the copy does not claim the convoy of the original, and the
// malformed flag starts out false.
CTradeRoute::CTradeRoute(const CTradeRoute& other)
    : CRelation(other), m_TradeTo(other.m_TradeTo), m_TradeFrom(other.m_TradeFrom), m_Inactive(other.m_Inactive),
      m_InactiveCountry(other.m_InactiveCountry), m_InactiveReason(other.m_InactiveReason),
      m_LastInactive(DEFAULT_DATE)
{
}

// Sets values only: neither the lists of the statuses nor the mark on the convoy are touched,
// which is the work of Attach. Afterwards both routes name the same convoy.
void CTradeRoute::CopyFrom(const CTradeRoute& other)
{
    SetFirst(other.GetFirst());
    SetSecond(other.GetSecond());
    SetStartDate(other.GetStartDate());
    SetEndDate(other.GetEndDate());
    SetCancel(other.IsCancelled());
    m_TradeTo = other.m_TradeTo;
    m_TradeFrom = other.m_TradeFrom;
    m_Inactive = other.m_Inactive;
    m_InactiveCountry = other.m_InactiveCountry;
    m_InactiveReason = other.m_InactiveReason;
    m_Convoy = other.m_Convoy;
    m_LastInactive = other.m_LastInactive;
    m_Malformed = other.m_Malformed;
}

int CTradeRoute::GetType() const
{
    return TOKEN_trade;
}

void CTradeRoute::WriteMembers(CWriter& writer) const
{
    writer.WriteStringMember(TOKEN_to, GetTo().GetLetters());
    writer.WriteStringMember(TOKEN_from, GetFrom().GetLetters());
    WriteSide(writer, TOKEN_trade_from, m_TradeFrom);
    WriteSide(writer, TOKEN_trade_to, m_TradeTo);
    if (!m_Convoy.IsNull())
    {
        writer.WriteMemberName(TOKEN_convoy);
        writer.WriteId(m_Convoy);
    }
    CRelation::WriteMembers(writer);
}

// The two country keys are handed to the base under its own names for them, so the base fills the
// same fields it would fill for other relations.
bool CTradeRoute::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_from: return CRelation::ReadMember(reader, TOKEN_first);
    case TOKEN_to: return CRelation::ReadMember(reader, TOKEN_second);
    case TOKEN_trade_from: return ReadSide(reader, m_TradeFrom);
    case TOKEN_trade_to: return ReadSide(reader, m_TradeTo);
    case TOKEN_convoy: reader.ReadId(m_Convoy); return true;
    default: return CRelation::ReadMember(reader, token);
    }
}

// Returns true in the failing cases too, since the value has been consumed and the reader can go
// on; the failure is carried by m_Malformed. The side is overwritten only after both checks pass,
// so a refused list leaves the earlier amounts standing.
bool CTradeRoute::ReadSide(CReader& reader, CAmounts& side)
{
    const std::string key(reader.GetKeyText());
    std::vector<CFixedPoint> values;
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed(key);
        reader.SkipValue();
        m_Malformed = true;
        return true;
    }
    ReadFixedPointList(reader, values);
    const bool negative =
        std::any_of(values.begin(), values.end(), [](CFixedPoint value) { return value.GetRaw() < 0; });
    // With seven goods, a list of six amounts is refused as a whole, not padded with a zero.
    if (values.size() != side.size() || negative)
    {
        reader.ReportMalformed(key);
        m_Malformed = true;
        return true;
    }
    std::copy(values.begin(), values.end(), side.begin());
    return true;
}

// The lists receive the route's own address, so Detach has to run before the route is destroyed. A
// side whose status is missing is passed over.
void CTradeRoute::Attach()
{
    if (CDiplomacyStatus* status = GetFirstStatus())
        status->AddTradeRoute(this);
    if (CDiplomacyStatus* status = GetSecondStatus())
        status->AddTradeRoute(this);
    MarkConvoy(true);
}

void CTradeRoute::Detach()
{
    if (CDiplomacyStatus* status = GetFirstStatus())
        status->RemoveTradeRoute(this);
    if (CDiplomacyStatus* status = GetSecondStatus())
        status->RemoveTradeRoute(this);
    MarkConvoy(false);
}

void CTradeRoute::MarkConvoy(bool trade) const
{
    if (CConvoy* convoy = FindConvoy())
        convoy->SetTrade(trade);
}

CFixedPoint CTradeRoute::GetTradedFromOf(int goods) const
{
    return IsGoods(goods) ? m_TradeFrom[static_cast<std::size_t>(goods)] : CFixedPoint();
}

CFixedPoint CTradeRoute::GetTradedToOf(int goods) const
{
    return IsGoods(goods) ? m_TradeTo[static_cast<std::size_t>(goods)] : CFixedPoint();
}

void CTradeRoute::SetTradedFrom(int goods, CFixedPoint amount)
{
    if (IsGoods(goods))
        m_TradeFrom[static_cast<std::size_t>(goods)] = amount;
}

void CTradeRoute::SetTradedTo(int goods, CFixedPoint amount)
{
    if (IsGoods(goods))
        m_TradeTo[static_cast<std::size_t>(goods)] = amount;
}

// Compares the deal only: suspension, convoy, dates and the cancel flag may differ.
bool CTradeRoute::IsSameDeal(const CTradeRoute& other) const
{
    return GetFirst().GetIndex() == other.GetFirst().GetIndex() &&
           GetSecond().GetIndex() == other.GetSecond().GetIndex() && m_TradeTo == other.m_TradeTo &&
           m_TradeFrom == other.m_TradeFrom;
}

bool CTradeRoute::IsValid() const
{
    // Checked first because it waives everything below, the convoy's ports included. Both
    // countries need the rule; one alone is not enough.
    if (HasFreeGifts(GetFrom()) && HasFreeGifts(GetTo()))
        return true;
    // Flows ignores 0.001, so a remnant of that size in the return direction does not make the
    // deal two-way.
    if (FlowsOtherThanMoney(m_TradeFrom) && FlowsOtherThanMoney(m_TradeTo))
        return false;
    if (!PaysMoney(m_TradeTo[MONEY]) && !PaysMoney(m_TradeFrom[MONEY]))
        return false;
    // The port check applies only while the convoy can be found. A route whose convoy is gone, or
    // that never had one, passes on its amounts alone.
    if (const CConvoy* convoy = FindConvoy())
        return IsEitherOf(convoy->GetStartProvince(), GetFrom(), GetTo()) &&
               IsEitherOf(convoy->GetEndProvince(), GetFrom(), GetTo());
    return true;
}

std::string CTradeRoute::GetRuleText() const
{
    if (!FlowsOtherThanMoney(m_TradeFrom) || !FlowsOtherThanMoney(m_TradeTo))
        return {};
    const CRuleDefinition* rule = GetRuleDefinition(_RULE_FREE_RESOURCE_GIFTS_);
    CLocalisedText text("NO_TRADE_RULE");
    text.SetParameter("RULE", GetLocalisedText(rule != nullptr ? rule->GetName() : "RULE_FREE_RESOURCE_GIFTS"));
    return text.Format(GetCurrentTextFormat());
}

// Tests for any non-zero amount of money. When to pays, it is the buyer and fetches the goods; for
// a free gift nobody pays and the giver, from, carries them.
const CCountryTag& CTradeRoute::GetConvoyResponsible() const
{
    return m_TradeTo[MONEY].GetRaw() != 0 ? GetTo() : GetFrom();
}

void CTradeRoute::ApplyTradeChange(int goods, CFixedPoint amount, const CCountryTag& country, bool recomputeMoney)
{
    if (!IsGoods(goods))
        return;
    const auto index = static_cast<std::size_t>(goods);
    // Any country other than to is taken as from; the tag is not checked against the route.
    CAmounts& own = country == GetTo() ? m_TradeTo : m_TradeFrom;
    CAmounts& other = country == GetTo() ? m_TradeFrom : m_TradeTo;
    own[index] = amount;
    // Keeps a single goods from flowing both ways. A zero amount leaves the other side alone, and
    // different goods may still run in opposite directions until IsValid refuses them.
    if (amount.GetRaw() > 0)
        other[index] = CFixedPoint();
    if (!recomputeMoney)
        return;
    // Each money entry is priced with what it holds when its turn comes.
    m_TradeTo[MONEY] = CFixedPoint();
    m_TradeFrom[MONEY] = CFixedPoint();
    // Each side's money is the price of what the other side delivers. Both calls pass from and to
    // in the same order, so both directions use to's relation towards from.
    for (int each = 0; each < GOODS_TRADED_COUNT; ++each)
    {
        const auto at = static_cast<std::size_t>(each);
        m_TradeTo[MONEY] = m_TradeTo[MONEY] + GetCost(each, m_TradeFrom[at], GetFrom(), GetTo());
        m_TradeFrom[MONEY] = m_TradeFrom[MONEY] + GetCost(each, m_TradeTo[at], GetFrom(), GetTo());
    }
}

// Good relations lower the price, from the full price at the worst relation to half at the best.
// With relation value 0 the share is 500 of 1000 and the discount 250; 10.000 goods at a cost of
// 0.100 have the base 1.000 and come to 0.750. A missing country or status counts as value 0.
CFixedPoint CTradeRoute::GetCost(int goods, CFixedPoint amount, const CCountryTag& a, const CCountryTag& b)
{
    if (!IsGoods(goods))
        return CFixedPoint();
    constexpr std::int64_t range = 2 * static_cast<std::int64_t>(CDiplomacyStatus::MAX_VALUE_RAW);
    const CCountry* countryB = b.GetCountry();
    const CDiplomacyStatus* status = countryB != nullptr ? countryB->GetRelation(a.GetIndex()) : nullptr;
    const std::int64_t value = status != nullptr ? status->GetValue().GetRaw() : 0;
    const std::int64_t relation = CDiplomacyStatus::MAX_VALUE_RAW + value;
    const std::int64_t share = std::clamp<std::int64_t>(relation * CFixedPoint::ONE / range, 0, CFixedPoint::ONE);
    const std::int64_t discount = share * 500 / CFixedPoint::ONE;
    const std::int64_t cost = CDefines::GetInstance().Get(static_cast<EGoodsCostDefine>(goods)).GetRaw();
    // Dividing here, before the discount is multiplied in, keeps the next product inside 64 bits.
    // It also truncates: 0.001 goods at a cost of 0.100 come to 0.
    const std::int64_t base = static_cast<std::int64_t>(amount.GetRaw()) * cost / CFixedPoint::ONE;
    return Saturated((CFixedPoint::ONE - discount) * base / CFixedPoint::ONE);
}

void CTradeRoute::SetInactive(bool inactive)
{
    // Only the step from active to suspended can set the date; suspending a suspended route again
    // changes nothing.
    if (!m_Inactive && inactive)
    {
        const COrvDate& now = CCurrentGameState::Get().GetDate();
        const std::int64_t since = static_cast<std::int64_t>(now.GetHours()) - m_LastInactive.GetHours();
        // With a date at hour 1000, a new suspension at hour 1552 keeps it, while one at hour 1553
        // replaces it.
        if (m_LastInactive == DEFAULT_DATE || since > SUSPENSION_MEMORY_HOURS)
            m_LastInactive = now;
    }
    m_Inactive = inactive;
}

void CTradeRoute::SetInactiveCause(const CCountryTag& country, const std::string& reason)
{
    m_InactiveCountry = country;
    m_InactiveReason = reason;
}

CConvoy* CTradeRoute::FindConvoy() const
{
    if (m_Convoy.IsNull())
        return nullptr;
    // Looked up by id each time, so a convoy that has left the registry gives null here instead of
    // a stale pointer.
    return dynamic_cast<CConvoy*>(CIdRegistry::GetInstance().FindById(m_Convoy));
}

void CTradeRoute::AssignConvoy(CConvoy* convoy)
{
    if (convoy == nullptr)
    {
        // Only the record is cleared. From then on Detach cannot reach the former convoy, so its
        // trade mark has to be taken off before this.
        m_Convoy = CID();
        return;
    }
    m_Convoy = convoy->GetId();
    convoy->SetTrade(true);
}

void CTradeRoute::Hash(CStateHash& hash) const
{
    hash.AddPair(GetFrom().GetIndex(), GetTo().GetIndex());
    HashSide(hash, m_TradeFrom);
    HashSide(hash, m_TradeTo);
    hash.AddPair(static_cast<int>(m_Convoy.GetType()), static_cast<int>(m_Convoy.GetId()));
    hash.AddInt(GetStartDate().GetHours());
}
