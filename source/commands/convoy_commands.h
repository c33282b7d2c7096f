#pragma once
// The commands that keep a country's sea convoys: building transports and
// escorts, opening and closing a route, moving ships between a route and the
// free pools, choosing a route's goods, and the three automatic convoy
// policies. Every machine tests the sender: he must act for the country whose
// pools or routes change.

#include "commands/country_command.h"
#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/keywords.h"
#include "persistence/ref.h"

#include <array>
#include <cstdint>

class CConvoy;

class CConstructConvoyCommand : public TCommand<CConstructConvoyCommand, TOKEN_construct_convoy, false>
{
public:
    // The most ships one order may queue.
    static constexpr std::int32_t MAX_AMOUNT = 1000;

    CConstructConvoyCommand() = default;
    // Reserves 2 x amount + 1 identities; an amount outside 1 to MAX_AMOUNT
    // reserves none and leaves the command invalid.
    CConstructConvoyCommand(std::int32_t amount, bool escort, const CCountryTag& country);
    // The same order with no identities until an outbox posts it.
    CConstructConvoyCommand(SIdsAtPost, const CCountryTag& country, bool escort, std::int32_t amount);

    // The base members, then country, id, amount and status (the escort flag).
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    int GetControllingCountry() const override { return m_Country.GetIndex(); }
    // Takes a fresh block of 2 x amount + 1 (none outside the bound).
    void ReserveIdsAtPost() override;
    // Queues the convoys (or escorts) at the country's build cost and time
    // of a ship.
    void Execute() override;

    const CCountryTag& GetCountry() const { return m_Country; }
    const CID& GetFirstId() const { return m_Id; }
    bool IsEscort() const { return m_Escort; }
    std::int32_t GetAmount() const { return m_Amount; }

private:
    CCountryTag m_Country;
    CID m_Id;
    bool m_Escort = false;
    std::int32_t m_Amount = 0;
};

class CCreateConvoyCommand : public TCommand<CCreateConvoyCommand, TOKEN_create_convoy, false>
{
public:
    CCreateConvoyCommand() = default;
    CCreateConvoyCommand(std::int32_t from, std::int32_t to, bool supply);

    // The base members, then from, to and supply.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Two distinct provinces of the map; the sender acts for the controller
    // of the start.
    bool IsValid() const override;
    // The start's controller opens the convoy route.
    void Execute() override;

    std::int32_t GetFrom() const { return m_From; }
    std::int32_t GetTo() const { return m_To; }
    bool IsSupply() const { return m_Supply; }

private:
    std::int32_t m_From = 0;
    std::int32_t m_To = 0;
    bool m_Supply = false;
};

// The route commands share the reference to the route and the sender rule.
class CConvoyRouteCommand : public CCommand
{
public:
    explicit CConvoyRouteCommand(int type) : CCommand(type) {}
    CConvoyRouteCommand(int type, CConvoy* convoy);

    const CRef<CConvoy>& GetConvoy() const { return m_Convoy; }

protected:
    void WriteConvoy(CWriter& writer) const;
    // The convoy key; false for any other.
    bool ReadConvoy(CReader& reader, int token);
    // The route still there and the sender acting for its owner; the route
    // found is cached in the reference.
    CConvoy* ResolveControlled() const;

private:
    mutable CRef<CConvoy> m_Convoy;
};

template <class TDerived, int TOKEN>
class TConvoyRouteCommand : public CConvoyRouteCommand
{
public:
    static constexpr int TYPE = TOKEN;

    TConvoyRouteCommand() : CConvoyRouteCommand(TOKEN) {}
    explicit TConvoyRouteCommand(CConvoy* convoy) : CConvoyRouteCommand(TOKEN, convoy) {}
    int GetType() const override { return TOKEN; }
    bool IsKeptForSynch() const override { return false; }
    std::unique_ptr<CCommand> Clone(const std::string&) const override
    {
        return std::make_unique<TDerived>(static_cast<const TDerived&>(*this));
    }
};

class CCancelConvoyCommand : public TConvoyRouteCommand<CCancelConvoyCommand, TOKEN_cancel_convoy>
{
public:
    using TConvoyRouteCommand::TConvoyRouteCommand;

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    // The route's ships go back to the owner's pools and the route is deleted.
    void Execute() override;
};

// Moves escorts (or transports) between the owner's free pool and the route:
// a positive amount into the route, a negative one back.
class CChangeShipsInConvoyCommand : public CConvoyRouteCommand
{
public:
    CChangeShipsInConvoyCommand(int type, bool escorts) : CConvoyRouteCommand(type), m_Escorts(escorts) {}
    CChangeShipsInConvoyCommand(int type, bool escorts, CConvoy* convoy, std::int32_t amount)
        : CConvoyRouteCommand(type, convoy), m_Escorts(escorts), m_Amount(amount)
    {
    }

    // The base members, then convoy and amount.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // The side that gives holds at least the amount.
    bool IsValid() const override;
    void Execute() override;

    std::int32_t GetAmount() const { return m_Amount; }

private:
    int GetPool(const CConvoy& convoy) const;
    int GetOnRoute(const CConvoy& convoy) const;

    bool m_Escorts;
    std::int32_t m_Amount = 0;
};

template <class TDerived, int TOKEN, bool ESCORTS>
class TChangeShipsInConvoyCommand : public CChangeShipsInConvoyCommand
{
public:
    static constexpr int TYPE = TOKEN;

    TChangeShipsInConvoyCommand() : CChangeShipsInConvoyCommand(TOKEN, ESCORTS) {}
    TChangeShipsInConvoyCommand(CConvoy* convoy, std::int32_t amount)
        : CChangeShipsInConvoyCommand(TOKEN, ESCORTS, convoy, amount)
    {
    }
    int GetType() const override { return TOKEN; }
    bool IsKeptForSynch() const override { return false; }
    std::unique_ptr<CCommand> Clone(const std::string&) const override
    {
        return std::make_unique<TDerived>(static_cast<const TDerived&>(*this));
    }
};

class CChangeEscortsInConvoyCommand
    : public TChangeShipsInConvoyCommand<CChangeEscortsInConvoyCommand, TOKEN_modify_escorts, true>
{
public:
    using TChangeShipsInConvoyCommand::TChangeShipsInConvoyCommand;
};

class CChangeTransportsInConvoyCommand
    : public TChangeShipsInConvoyCommand<CChangeTransportsInConvoyCommand, TOKEN_modify_transports, false>
{
public:
    using TChangeShipsInConvoyCommand::TChangeShipsInConvoyCommand;
};

class CChangeResourcesInConvoyCommand
    : public TConvoyRouteCommand<CChangeResourcesInConvoyCommand, TOKEN_change_resources_in_convoy>
{
public:
    static constexpr int GOODS_COUNT = 7;

    CChangeResourcesInConvoyCommand() = default;
    // One flag per good, in the route's goods order; any non-zero byte ships it.
    CChangeResourcesInConvoyCommand(CConvoy* convoy, const std::array<std::uint8_t, GOODS_COUNT>& flags);

    // The base members, then convoy and status = { the seven flags }.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

    const std::array<std::int32_t, GOODS_COUNT>& GetGoods() const { return m_Goods; }

private:
    std::array<std::int32_t, GOODS_COUNT> m_Goods{};
};

// Each toggle flips one of the country's automatic convoy policies.
template <class TDerived, int TOKEN, int AUTOMATION>
class TToggleConvoyAutomationCommand : public TCountryCommand<TDerived, TOKEN, false>
{
public:
    using TCountryCommand<TDerived, TOKEN, false>::TCountryCommand;

    bool IsValid() const override;
    void Execute() override;
};

class CToggleAutoMaintainConvoysCommand
    : public TToggleConvoyAutomationCommand<CToggleAutoMaintainConvoysCommand, TOKEN_auto_maintain_convoy, 0>
{
public:
    using TToggleConvoyAutomationCommand::TToggleConvoyAutomationCommand;
};

class CToggleAutoSupplyConvoysCommand
    : public TToggleConvoyAutomationCommand<CToggleAutoSupplyConvoysCommand, TOKEN_auto_supply_convoy, 1>
{
public:
    using TToggleConvoyAutomationCommand::TToggleConvoyAutomationCommand;
};

class CToggleAutoResourceConvoysCommand
    : public TToggleConvoyAutomationCommand<CToggleAutoResourceConvoysCommand, TOKEN_auto_resource_convoy, 2>
{
public:
    using TToggleConvoyAutomationCommand::TToggleConvoyAutomationCommand;
};

// Whether the country may be commanded by the command's sender: a loaded
// country other than the null one, acted for by the sender.
bool IsCommandedCountry(const CCommand& command, const CCountryTag& country);
