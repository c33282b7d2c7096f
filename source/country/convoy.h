#pragma once
// A standing sea route of one country between two ports, served by
// transports and escorts from the country's pool. Each day it moves goods
// from the owner's national stockpile overseas or from an overseas port back
// home; raids sink its ships. The owner country keeps and saves its convoys;
// every province on the route lists the convoy while it passes there, and
// the owner areas list the convoys that leave and arrive.

#include "institutions/goods_pool.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/reference_object.h"
#include "rules/date.h"

#include <array>
#include <cstdint>
#include <vector>

class CCountry;
class CProvince;
class CStateHash;

class CConvoy : public CReferenceObject
{
public:
    static constexpr int SHIP_COUNT = 7;
    // Escorts count five times in the escort strength.
    static constexpr int ESCORT_STRENGTH_RAW = 5000;

    // The null identity, no ports and no route, every pool and flag 0, a
    // lend-lease efficiency of 1.000, started today, last attacked 1.1.1.
    explicit CConvoy(const CCountryTag& owner);
    CConvoy(const CConvoy&) = delete;
    CConvoy& operator=(const CConvoy&) = delete;
    // Leaves every province's passing list and every owner area's lists.
    ~CConvoy() override;

    // The saved block: id, ports, ships, route, dates, the last day's goods
    // and the flags.
    void WriteMembers(CWriter& writer) const override;
    // A port or route province outside the map, a negative count or an
    // identity another object holds refuses the block (IsRefused) and is
    // reported, so that a saved game with it fails to load.
    bool ReadMember(CReader& reader, int token) override;
    // Registers a saved identity that is not the null one.
    void PostRead() override;
    // What the convoy's later days read, into the game's state hash.
    void Hash(CStateHash& hash) const;
    bool IsRefused() const { return m_Refused; }

    // The cheapest sea route from start to goal for the country's convoys:
    // the provinces after the start up to the goal, in order. False, the
    // route left empty, when there is none.
    static bool FindRoute(const CProvince& start, const CProvince& goal, std::vector<int>& path,
                          const CCountryTag& tag);

    const CCountryTag& GetOwner() const { return m_Owner; }
    CCountry* GetOwnerCountry() const;
    int GetStartProvinceId() const { return m_Start; }
    int GetEndProvinceId() const { return m_End; }
    // The provinces of the two ports; null where the map has none.
    CProvince* GetStartProvince() const;
    CProvince* GetEndProvince() const;
    // The ports; the route stays as it is until it is rebuilt.
    void SetPorts(int start, int end);
    // The start province first, then the sea provinces to the destination.
    const std::vector<int>& GetRoute() const { return m_Route; }
    // One entry is the start alone: no route.
    bool HasRoute() const { return m_Route.size() >= 2; }

    int GetTransports() const { return m_Transports; }
    void SetTransports(int transports) { m_Transports = transports; }
    int GetEscorts() const { return m_Escorts; }
    void SetEscorts(int escorts) { m_Escorts = escorts; }
    int GetDesiredTransports() const { return m_DesiredTransports; }
    void SetDesiredTransports(int transports) { m_DesiredTransports = transports; }
    // The escort priority that ComputeEscortPriority left.
    int GetDesiredEscorts() const { return m_EscortPriority; }

    bool IsForTradeRoute() const { return m_Trade; }
    void SetTrade(bool trade) { m_Trade = trade; }
    bool IsLendLease() const { return m_LendLease; }
    // The receiver is kept only for a lend-lease convoy.
    void SetLendLease(bool lendLease, const CCountryTag& target);
    const CCountryTag& GetLendLeaseTarget() const { return m_LendLeaseTarget; }
    CFixedPoint GetLendLeaseEfficiency() const { return m_LendLeaseEfficiency; }
    void SetLendLeaseEfficiency(CFixedPoint efficiency) { m_LendLeaseEfficiency = efficiency; }
    // LL_CONVOY_EFF_REGAIN more, up to 1.000.
    void RegainLendLeaseEfficiency();
    // (1.000 - efficiency) / LL_CONVOY_EFF_REGAIN in whole days; 0 without a regain.
    int GetLendLeaseRegainDays() const;

    // The goods the day's transport moved; empty on a day without one.
    const CGoodsPool& GetDaily() const { return m_Daily; }
    // A new day: nothing moved yet.
    void ClearDaily() { m_Daily.Clear(); }
    // The day's cargo of a goods type that the trade carried.
    void SetDaily(int goods, CFixedPoint amount) { m_Daily.Set(goods, amount); }
    // The current production of the start province's owner area.
    const CGoodsPool& GetPotential() const { return m_Potential; }
    // The convoy carries the goods type; false outside the seven.
    bool Ships(int goods) const;
    void SetShips(int goods, bool ships);
    bool ShipsSupplies() const;
    bool ShipsFuel() const;
    // Supplies and fuel only.
    void MakeSupplyConvoy();
    // Neither lend-lease nor trade, and supplies or fuel on board.
    bool IsSupplyConvoy() const;

    const COrvDate& GetStartDate() const { return m_StartDate; }
    const COrvDate& GetLastAttack() const { return m_LastAttack; }
    void SetLastAttack(const COrvDate& date) { m_LastAttack = date; }

    // The route and its tests (convoy_route_checks.cpp).
    // Leaves the old route's lists and asks the route search again; with a
    // route, the provinces after the start list the convoy.
    void RebuildRoute();
    // The whole route is in the lists of its provinces, each once.
    void ListOnRoute();
    // The same while the lists are built again one convoy after another.
    void ListOnRouteInTurn();
    // A sea province of the route the owner may not enter, or may not reach
    // from the start port's sea zone past the straits.
    bool IsRouteBlocked() const;
    // Both ports held, by the owner or its puppets (or, for trade and
    // lend-lease, by no enemy), in different areas unless supplies or fuel
    // are carried, and the route not blocked.
    bool IsRouteValid() const;

    // Transports and escorts (convoy.cpp).
    // 1 + the whole part of route length x CONVOY_PATH_LENGTH_MULT (x
    // CONVOY_TRADE_WEIGHT_MULT for trade) x the destination's naval base / 10.
    int CalculateNeededTransports() const;
    // Transports / needed, not capped; x the lend-lease efficiency.
    CFixedPoint GetEfficiency() const;
    // Escorts x 5.000 over the route length, x (1 + escort_efficiency).
    CFixedPoint GetEscortStrength() const;
    // The day's transport (convoy_transport.cpp).
    void DailyTransport();
    // The same, for a convoy whose route with transports was just found valid.
    void DailyTransportOnValidRoute();
    // A raid sank ships: the losses, cut to what the convoy has, lower the
    // lend-lease efficiency and the counts and raise the attacker's threat;
    // the local player hears of it (convoy_losses.cpp).
    void OnAttacked(int transportsLost, int escortsLost, CProvince& province, const CCountryTag& attacker);

    // What the automatic convoy management weighs.
    void ComputePotential();
    void ComputeEscortPriority();
    CFixedPoint GetCargoValue() const;

private:
    // The map's province of the id; null for any other id or without a map.
    static CProvince* FindProvince(int id);
    // The country is the owner or a puppet of it.
    bool IsOwnerOrPuppet(const CCountryTag& tag) const;
    // The convoy is out of every passing list and every owner area's lists.
    void LeaveLists();
    void Refuse(CReader& reader, const char* reason);
    void ReadIdentity(CReader& reader);
    // A province id of the map; anything else refuses the block.
    int ReadProvinceId(CReader& reader, const char* key);
    void ReadPath(CReader& reader);
    int ReadCount(CReader& reader, const char* key);
    void ReadShips(CReader& reader);
    // The day's goods from the source to the destination (the route is
    // valid, so both ports exist); false when the start's controller is
    // neither the owner nor its puppet.
    bool TransportGoods();
    void Deliver(CProvince& start, CProvince& end, bool home, const std::array<std::int64_t, SHIP_COUNT>& amounts);
    // The local player hears of a raid on the convoy or by the country.
    void ReportAttack(int transportsLost, int escortsLost, CProvince& province, const CCountryTag& attacker) const;

    CCountryTag m_Owner;
    CGoodsPool m_Daily;
    std::array<int, SHIP_COUNT> m_Ship{};
    CGoodsPool m_Potential;
    int m_DesiredTransports = 0;
    int m_EscortPriority = 0;
    int m_Transports = 0;
    int m_Escorts = 0;
    bool m_Trade = false;
    bool m_LendLease = false;
    CCountryTag m_LendLeaseTarget;
    CFixedPoint m_LendLeaseEfficiency = CFixedPoint::FromRaw(CFixedPoint::ONE);
    std::vector<int> m_Route;
    int m_Start = 0;
    int m_End = 0;
    COrvDate m_StartDate;
    COrvDate m_LastAttack;
    bool m_Refused = false;
};
