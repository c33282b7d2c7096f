#pragma once
// A standing trade agreement between two countries: for each of the seven
// goods the amount each side delivers every day, and the money that pays
// for it. The route is a relation of the diplomacy container, linked into
// the trade route lists of both countries' statuses; the daily trade moves
// its goods and suspends it when its convoy cannot carry them.

#include "diplomacy/relation.h"
#include "persistence/id.h"
#include "rules/goods_keys.h"

#include <array>
#include <string>

class CConvoy;
class CStateHash;

class CTradeRoute : public CRelation
{
public:
    using CAmounts = std::array<CFixedPoint, GOODS_TRADED_COUNT>;
    // The largest amount a deal may carry per goods and day: 1,000,000.000.
    static constexpr int MAX_AMOUNT_RAW = 1000000000;
    // A suspension within this many hours of the previous one's start keeps
    // that start as its date.
    static constexpr int SUSPENSION_MEMORY_HOURS = 552;

    CTradeRoute();
    CTradeRoute(const CCountryTag& from, const CCountryTag& to);
    // The trade action's copy: the countries, the suspension, both sides,
    // the dates and the cancel flag; no convoy and the default last
    // inactive date.
    CTradeRoute(const CTradeRoute& other);
    CTradeRoute& operator=(const CTradeRoute&) = delete;

    // Every member, the convoy and the last inactive date included.
    void CopyFrom(const CTradeRoute& other);

    // to, from, trade_from, trade_to, convoy (when there is one), then the
    // base members. The suspension is not saved.
    void WriteMembers(CWriter& writer) const override;
    // A side without exactly seven amounts, or with a negative one, is
    // reported and marks the route malformed.
    bool ReadMember(CReader& reader, int token) override;
    bool IsMalformed() const override { return m_Malformed; }

    bool IsExpired() const override { return false; }
    int GetType() const override;
    // Into the lists of both statuses, then the convoy marked as serving a
    // trade route; Detach undoes both.
    void Attach() override;
    void Detach() override;

    const CCountryTag& GetFrom() const { return GetFirst(); }
    const CCountryTag& GetTo() const { return GetSecond(); }
    const CAmounts& GetTradeFrom() const { return m_TradeFrom; }
    const CAmounts& GetTradeTo() const { return m_TradeTo; }
    // 0 outside the seven goods.
    CFixedPoint GetTradedFromOf(int goods) const;
    CFixedPoint GetTradedToOf(int goods) const;
    // Nothing outside the seven goods.
    void SetTradedFrom(int goods, CFixedPoint amount);
    void SetTradedTo(int goods, CFixedPoint amount);
    // The same countries and all fourteen amounts equal.
    bool IsSameDeal(const CTradeRoute& other) const;

    // Free gifts between two countries with the rule; otherwise goods in one
    // direction, money on some side, and a convoy (when it still exists)
    // between ports of the two.
    bool IsValid() const;
    // "NO_TRADE_RULE" when goods go both ways; empty otherwise.
    std::string GetRuleText() const;
    // The country whose convoy carries the goods: to when it pays money,
    // from otherwise.
    const CCountryTag& GetConvoyResponsible() const;

    // Sets the country's side of the goods (clearing the other side's for a
    // positive amount); with recomputeMoney both money entries are priced
    // again from the goods, each goods in order.
    void ApplyTradeChange(int goods, CFixedPoint amount, const CCountryTag& country, bool recomputeMoney);
    // The price in money of the amount of the goods, by B's relation towards A.
    static CFixedPoint GetCost(int goods, CFixedPoint amount, const CCountryTag& a, const CCountryTag& b);

    bool IsInactive() const { return m_Inactive; }
    // A new suspension dates itself now, unless the previous one began
    // within SUSPENSION_MEMORY_HOURS.
    void SetInactive(bool inactive);
    const COrvDate& GetLastInactive() const { return m_LastInactive; }
    const CCountryTag& GetInactiveCountry() const { return m_InactiveCountry; }
    const std::string& GetInactiveReason() const { return m_InactiveReason; }
    void SetInactiveCause(const CCountryTag& country, const std::string& reason);

    const CID& GetConvoyId() const { return m_Convoy; }
    // The convoy of the identity, typed; null for a missing or foreign object.
    CConvoy* FindConvoy() const;
    // Records the convoy and marks it as serving a trade route; none clears
    // the record.
    void AssignConvoy(CConvoy* convoy);

    // What later days read of the route, into the state hash; the
    // suspension, which is not saved, stays out.
    void Hash(CStateHash& hash) const;

private:
    bool ReadSide(CReader& reader, CAmounts& side);
    void MarkConvoy(bool trade) const;

    CAmounts m_TradeTo{};
    CAmounts m_TradeFrom{};
    bool m_Inactive = false;
    CCountryTag m_InactiveCountry;
    std::string m_InactiveReason;
    CID m_Convoy;
    COrvDate m_LastInactive;
    bool m_Malformed = false;
};
