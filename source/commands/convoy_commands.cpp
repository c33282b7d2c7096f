// The convoy commands.

#include "commands/convoy_commands.h"

#include "commands/command_members.h"
#include "country/convoy.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "units/construction.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// A true result also promises that GetCountry is not null, and callers here and in the
// construction commands rely on that when they dereference it.
bool IsCommandedCountry(const CCommand& command, const CCountryTag& country)
{
    return country.IsValid() && country.GetCountry() != nullptr && SenderControls(command, country);
}

namespace
{
// The size of an identity block of factor x amount + 1, or 0 for an amount
// outside 1 to the command's bound.
std::uint32_t ConvoyBlockSize(std::int32_t amount, std::int32_t bound, std::uint32_t factor)
{
    // The range test comes before the cast, so a negative amount never becomes a large unsigned
    // one. With factor 2, an amount of 1 gives 3 identities and 1000 gives 2001.
    if (amount < 1 || amount > bound)
        return 0;
    return factor * static_cast<std::uint32_t>(amount) + 1;
}

// A "%i" integer member: a text that is no whole 32-bit number is reported
// as malformed and reads as 0.
std::int32_t ConvoyReadSignedMember(CReader& reader)
{
    int value = 0;
    // Setting the value again after a failed read gives 0 whatever the reader left in it. An
    // amount of 0 is then refused by IsValid.
    if (!reader.ReadInt(value))
        value = 0;
    return value;
}
} // namespace

CConstructConvoyCommand::CConstructConvoyCommand(std::int32_t amount, bool escort, const CCountryTag& country)
    : m_Country(country), m_Escort(escort), m_Amount(amount)
{
    // An amount out of range skips the reservation and leaves the identity at its default.
    if (const std::uint32_t size = ConvoyBlockSize(amount, MAX_AMOUNT, 2))
        m_Id = ReserveIds(size);
}

// The tag argument tells this overload from the reserving one, and the parameters come in a
// different order there. No identities are taken until ReserveIdsAtPost runs.
CConstructConvoyCommand::CConstructConvoyCommand(SIdsAtPost, const CCountryTag& country, bool escort,
                                                 std::int32_t amount)
    : m_Country(country), m_Escort(escort), m_Amount(amount)
{
}

void CConstructConvoyCommand::ReserveIdsAtPost()
{
    const std::uint32_t size = ConvoyBlockSize(m_Amount, MAX_AMOUNT, 2);
    // Assigning in both cases drops any block the command held before, even when the amount earns
    // no new one.
    m_Id = size != 0 ? ReserveIds(size) : CID();
}

void CConstructConvoyCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    writer.WriteMemberName(TOKEN_id);
    writer.WriteId(m_Id);
    writer.WriteNewline();
    writer.WriteInt(TOKEN_amount, m_Amount);
    writer.WriteBool(TOKEN_status, m_Escort);
}

bool CConstructConvoyCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_id: reader.ReadId(m_Id); return true;
    case TOKEN_amount: m_Amount = ConvoyReadSignedMember(reader); return true;
    case TOKEN_status: reader.ReadBool(m_Escort); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CConstructConvoyCommand::IsValid() const
{
    // The size comes from the amount as read, so the amount and the identity block are judged
    // together. Testing it first means an empty block is never passed on to the identity check.
    const std::uint32_t size = ConvoyBlockSize(m_Amount, MAX_AMOUNT, 2);
    return size != 0 && IsCommandedCountry(*this, m_Country) && AreReservedIdsValid(m_Id, size);
}

void CConstructConvoyCommand::Execute()
{
    CCountry* country = m_Country.GetCountry();
    // Only what the steps below depend on is tested again: a country to queue in and an amount in
    // range. The sender is tested in IsValid alone.
    if (country == nullptr || ConvoyBlockSize(m_Amount, MAX_AMOUNT, 2) == 0)
        return;
    auto made = std::make_unique<CConvoyConstruction>(m_Escort);
    made->RegisterId(m_Id);
    made->SetCountry(m_Country);
    made->SetSize(m_Amount);
    // The cost is that of one ship and is not multiplied by the amount, which the construction
    // holds separately as its size.
    made->SetCost(m_Escort ? country->GetEscortBuildCost() : country->GetConvoyBuildCost());
    // The build time counts in whole days.
    const CFixedPoint time = m_Escort ? country->GetEscortBuildTime() : country->GetConvoyBuildTime();
    // Raw values count thousandths, and the integer division followed by the multiplication cuts
    // off the part of a day: 12750 becomes 12000, or 12 days.
    made->SetDuration(CFixedPoint::FromRaw(time.GetRaw() / 1000 * 1000));
    // Ownership passes to the country here, so everything on the construction must be set before
    // this line. The country's own updates follow once the new entry is in its queue.
    country->AddConstruction(std::move(made));
    country->UpdateRelationsAndLists();
    country->DailyPactAndStrategyCheck();
    country->RecountProductionNeed();
}

CCreateConvoyCommand::CCreateConvoyCommand(std::int32_t from, std::int32_t to, bool supply)
    : m_From(from), m_To(to), m_Supply(supply)
{
}

void CCreateConvoyCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteInt(TOKEN_from, m_From);
    writer.WriteInt(TOKEN_to, m_To);
    writer.WriteBool(TOKEN_supply, m_Supply);
}

bool CCreateConvoyCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_from: m_From = ReadDecimalMember(reader); return true;
    case TOKEN_to: m_To = ReadDecimalMember(reader); return true;
    case TOKEN_supply: reader.ReadBool(m_Supply); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CCreateConvoyCommand::IsValid() const
{
    if (m_From == m_To)
        return false;
    const CCurrentGameState& state = CCurrentGameState::Get();
    const CProvince* from = state.GetProvince(m_From);
    if (from == nullptr || state.GetProvince(m_To) == nullptr)
        return false;
    // Only the start decides who may give the order. The destination has to exist, but its
    // controller is not asked.
    return IsCommandedCountry(*this, from->GetController());
}

void CCreateConvoyCommand::Execute()
{
    CCurrentGameState& state = CCurrentGameState::Get();
    CProvince* from = state.GetProvince(m_From);
    CProvince* to = state.GetProvince(m_To);
    if (from == nullptr || to == nullptr || from == to)
        return;
    // The controller is looked up when the command runs, so the route goes to whoever holds the
    // start at that moment.
    CCountry* owner = from->GetController().GetCountry();
    if (owner == nullptr)
        return;
    // Every peer advances the saved convoy counter alike, so the identity
    // {42, counter} is the same everywhere.
    owner->CreateConvoy(*from, *to, m_Supply, state.MakeConvoyId(), CCountryTag());
}

CConvoyRouteCommand::CConvoyRouteCommand(int type, CConvoy* convoy) : CCommand(type), m_Convoy(convoy)
{
}

// Only the identity of the route travels, and each machine finds its own convoy object by it.
void CConvoyRouteCommand::WriteConvoy(CWriter& writer) const
{
    writer.WriteMemberName(TOKEN_convoy);
    writer.WriteId(m_Convoy.GetId());
    writer.WriteNewline();
}

bool CConvoyRouteCommand::ReadConvoy(CReader& reader, int token)
{
    if (token != TOKEN_convoy)
        return false;
    CID id;
    // A failed read leaves the reference as it was. The key still counts as handled, so the caller
    // does not offer it to the base class.
    if (reader.ReadId(id))
        m_Convoy.SetId(id);
    return true;
}

// IsValid and Execute of the route commands both come through here, so the existence of the route
// and the sender's right are tested again at execution. An earlier command may have closed the
// route in between. The owner is taken from the convoy, never from the command.
CConvoy* CConvoyRouteCommand::ResolveControlled() const
{
    CConvoy* convoy = m_Convoy.Get();
    if (convoy == nullptr || !IsCommandedCountry(*this, convoy->GetOwner()))
        return nullptr;
    return convoy;
}

void CCancelConvoyCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteConvoy(writer);
}

bool CCancelConvoyCommand::ReadMember(CReader& reader, int token)
{
    // The base class is asked only when the key was not the convoy, so each key is read once.
    return ReadConvoy(reader, token) || CCommand::ReadMember(reader, token);
}

bool CCancelConvoyCommand::IsValid() const
{
    return ResolveControlled() != nullptr;
}

void CCancelConvoyCommand::Execute()
{
    CConvoy* convoy = ResolveControlled();
    if (convoy == nullptr)
        return;
    // The owner is fetched before the removal, since the convoy must not be touched once
    // RemoveConvoy has deleted it.
    CCountry* owner = convoy->GetOwnerCountry();
    // Removing the convoy sends its transports and escorts back to the pools.
    if (owner != nullptr)
        owner->RemoveConvoy(*convoy);
}

void CChangeShipsInConvoyCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteConvoy(writer);
    writer.WriteInt(TOKEN_amount, m_Amount);
}

bool CChangeShipsInConvoyCommand::ReadMember(CReader& reader, int token)
{
    if (ReadConvoy(reader, token))
        return true;
    if (token != TOKEN_amount)
        return CCommand::ReadMember(reader, token);
    m_Amount = ReadDecimalMember(reader);
    return true;
}

// The escort flag chooses the same kind of ship here and in GetOnRoute, so the two always describe
// both sides of one transfer. A convoy without an owner country counts as an empty pool.
int CChangeShipsInConvoyCommand::GetPool(const CConvoy& convoy) const
{
    const CCountry* owner = convoy.GetOwnerCountry();
    if (owner == nullptr)
        return 0;
    return m_Escorts ? owner->GetEscorts() : owner->GetTransports();
}

int CChangeShipsInConvoyCommand::GetOnRoute(const CConvoy& convoy) const
{
    return m_Escorts ? convoy.GetEscorts() : convoy.GetTransports();
}

bool CChangeShipsInConvoyCommand::IsValid() const
{
    const CConvoy* convoy = ResolveControlled();
    if (convoy == nullptr || convoy->GetOwnerCountry() == nullptr)
        return false;
    // 64 bits: the negation of the least 32-bit amount does not fit 32.
    const std::int64_t amount = m_Amount;
    // The sign tells which side gives. With 10 ships in the pool and 5 on the route, amounts from
    // -5 to 10 pass: 11 asks too much of the pool and -6 too much of the route. An amount of 0
    // passes and moves nothing.
    return amount >= 0 ? GetPool(*convoy) >= amount : GetOnRoute(*convoy) >= -amount;
}

void CChangeShipsInConvoyCommand::Execute()
{
    // The full test is repeated because earlier commands may have changed the pool or the route.
    // It also guarantees that the convoy and its owner dereferenced below exist.
    if (!IsValid())
        return;
    CConvoy& convoy = *ResolveControlled();
    CCountry& owner = *convoy.GetOwnerCountry();
    // Both results are worked out before either is stored. With 5 on the route and 10 in the pool,
    // an amount of -3 gives 2 and 13, so the total stays 15.
    const int onRoute = static_cast<int>(std::int64_t{GetOnRoute(convoy)} + m_Amount);
    const int pool = static_cast<int>(std::int64_t{GetPool(convoy)} - m_Amount);
    if (m_Escorts)
    {
        convoy.SetEscorts(onRoute);
        owner.SetEscorts(pool);
    }
    else
    {
        convoy.SetTransports(onRoute);
        owner.SetTransports(pool);
    }
}

CChangeResourcesInConvoyCommand::CChangeResourcesInConvoyCommand(CConvoy* convoy,
                                                                 const std::array<std::uint8_t, GOODS_COUNT>& flags)
    : TConvoyRouteCommand(convoy)
{
    // Non-zero bytes become 1, so a command made here writes only 0 or 1 for each good.
    for (int i = 0; i < GOODS_COUNT; ++i)
        m_Goods[static_cast<std::size_t>(i)] = flags[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
}

void CChangeResourcesInConvoyCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteConvoy(writer);
    WriteIntVector(writer, TOKEN_status, std::vector<int>(m_Goods.begin(), m_Goods.end()));
}

bool CChangeResourcesInConvoyCommand::ReadMember(CReader& reader, int token)
{
    if (ReadConvoy(reader, token))
        return true;
    if (token != TOKEN_status)
        return CCommand::ReadMember(reader, token);
    // A single value in place of a list is reported and skipped, which keeps the reader in step
    // with the next member. The goods keep their earlier values.
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return true;
    }
    std::vector<int> values;
    ReadIntVector(reader, values);
    // Both bounds matter: a list that is too long has its surplus ignored, and a short one such as
    // { 1 0 1 } sets the first three goods and leaves the other four unchanged.
    for (std::size_t i = 0; i < values.size() && i < m_Goods.size(); ++i)
        m_Goods[i] = values[i];
    return true;
}

// The flags need no range test, because Execute takes any non-zero number as yes.
bool CChangeResourcesInConvoyCommand::IsValid() const
{
    return ResolveControlled() != nullptr;
}

void CChangeResourcesInConvoyCommand::Execute()
{
    CConvoy* convoy = ResolveControlled();
    if (convoy == nullptr)
        return;
    // Every good is set, also to false, so the command replaces the whole choice and does not add
    // to it.
    for (int i = 0; i < GOODS_COUNT; ++i)
        convoy->SetShips(i, m_Goods[static_cast<std::size_t>(i)] != 0);
}

template <class TDerived, int TOKEN, int AUTOMATION>
bool TToggleConvoyAutomationCommand<TDerived, TOKEN, AUTOMATION>::IsValid() const
{
    // The "this->" is needed because GetCountry comes from a base class that depends on the
    // template's parameters, where a plain name would not be looked up.
    return IsCommandedCountry(*this, this->GetCountry());
}

template <class TDerived, int TOKEN, int AUTOMATION>
void TToggleConvoyAutomationCommand<TDerived, TOKEN, AUTOMATION>::Execute()
{
    // The command carries no wanted state, it inverts the present one. Two toggles in a row cancel
    // out, and machines agree afterwards only if they agreed before.
    if (CCountry* country = this->GetCountry().GetCountry())
        country->SetAutomation(AUTOMATION, !country->GetAutomation(AUTOMATION));
}

// The member functions are defined in this source file, not in the header, so each toggle has to
// be instantiated here or linking fails. The token and the policy number must match those in the
// class declaration.
template class TToggleConvoyAutomationCommand<CToggleAutoMaintainConvoysCommand, TOKEN_auto_maintain_convoy, 0>;
template class TToggleConvoyAutomationCommand<CToggleAutoSupplyConvoysCommand, TOKEN_auto_supply_convoy, 1>;
template class TToggleConvoyAutomationCommand<CToggleAutoResourceConvoysCommand, TOKEN_auto_resource_convoy, 2>;
