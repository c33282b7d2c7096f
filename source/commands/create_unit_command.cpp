// The unit creation command.

#include "commands/create_unit_command.h"

#include "units/unit_owners.h"

#include "commands/command_members.h"
#include "commands/convoy_commands.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/session_door.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "map/unit_base_province.h"
#include "net/session.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "units/construction_owners.h"
#include "units/unit.h"
#include "units/unit_owners.h"

#include <memory>

namespace
{
// A "%i" integer member: text that is no whole 32-bit number is reported as
// malformed and reads as the fallback.
std::int32_t CreateUnitReadSigned(CReader& reader, std::int32_t fallback)
{
    int value = 0;
    // The fallback also covers a failed read that may have touched value.
    return reader.ReadInt(value) ? value : fallback;
}

// Exactly the keyword yes sets the flag.
bool CreateUnitReadYes(CReader& reader)
{
    bool value = false;
    return reader.ReadBool(value) && value;
}

bool CreateUnitHasBuilding(const CProvinceBuilding* building)
{
    // A missing building counts the same as one that is too small. The bound is inclusive: a raw
    // size of 1000 passes and 999 does not.
    return building != nullptr && building->GetCurrentSize().GetRaw() >= 1000;
}

// Whether this machine holds the session's authority; a machine without a
// session plays alone and holds none to leave out.
bool CreateUnitIsAuthority()
{
    const CSession* session = GetGameSession();
    return session != nullptr && session->HasAuthority();
}
} // namespace

CCreateUnitCommand::CCreateUnitCommand(const CCountryTag& country, std::int32_t province, std::int32_t type,
                                       std::int32_t base, bool allowedEmpty)
    : m_Country(country), m_Province(province), m_Base(base), m_Id(ReserveIds(1)), m_Type(type),
      m_AllowedEmpty(allowedEmpty)
{
}

// The identity stays at its default here, and IsValid refuses a null one, so ReserveTokenId or
// TakeTokenId has to supply it before the command is checked.
CCreateUnitCommand::CCreateUnitCommand(const CCountryTag& country, std::int32_t province, std::int32_t type,
                                       std::int32_t base, std::uint32_t idToken)
    : m_Country(country), m_Province(province), m_Base(base), m_Type(type), m_IdToken(idToken)
{
}

CID CCreateUnitCommand::ReserveTokenId()
{
    // Each call reserves a fresh identity and replaces the one held, so a second call would change
    // the unit's identity.
    m_Id = ReserveIds(1);
    return m_Id;
}

void CCreateUnitCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    writer.WriteInt(TOKEN_province, m_Province);
    writer.WriteMemberName(TOKEN_id);
    writer.WriteId(m_Id);
    writer.WriteNewline();
    writer.WriteInt(TOKEN_type, m_Type);
    // Written only when set; a text without the key reads back as false, the member's default. The
    // same holds for is_allowed_empty below.
    if (m_ClientOnly)
        writer.WriteBool(TOKEN_client_only, true);
    writer.WriteInt(TOKEN_base, m_Base);
    if (m_AllowedEmpty)
        writer.WriteBool(TOKEN_is_allowed_empty, true);
}

bool CCreateUnitCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_province: m_Province = CreateUnitReadSigned(reader, -1); return true;
    case TOKEN_id: reader.ReadId(m_Id); return true;
    case TOKEN_type: m_Type = ReadDecimalMember(reader); return true;
    case TOKEN_client_only: m_ClientOnly = CreateUnitReadYes(reader); return true;
    // The fallback -1 is also the value for no base, so a malformed base reads as a unit without
    // one.
    case TOKEN_base: m_Base = CreateUnitReadSigned(reader, -1); return true;
    case TOKEN_is_allowed_empty: m_AllowedEmpty = CreateUnitReadYes(reader); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CCreateUnitCommand::MayStandIn(std::int32_t type, const CProvince& province)
{
    if (!IsProvinceInPlay(province))
        return false;
    switch (type)
    {
    case KIND_ARMY: return IsLandProvince(province);
    // A navy may be made at sea or in a port, so a land province with a large enough naval base
    // passes too.
    case KIND_NAVY: return IsSeaProvince(province) || CreateUnitHasBuilding(province.GetNavalBaseBuilding());
    case KIND_AIR: return CreateUnitHasBuilding(province.GetAirBaseBuilding());
    default: return false;
    }
}

// Stricter than MayStandIn for navies: open sea is a place to stand but not a base. Armies have no
// base at all, so an army command that names one is refused.
bool CCreateUnitCommand::HasBaseIn(std::int32_t type, const CProvince& province)
{
    switch (type)
    {
    case KIND_NAVY: return CreateUnitHasBuilding(province.GetNavalBaseBuilding());
    case KIND_AIR: return CreateUnitHasBuilding(province.GetAirBaseBuilding());
    default: return false;
    }
}

bool CCreateUnitCommand::IsValid() const
{
    // The kind is checked before anything is looked up, and the identity must be both a valid
    // reservation and not null.
    if (m_Type < KIND_ARMY || m_Type > KIND_AIR || !IsCommandedCountry(*this, m_Country) ||
        !AreReservedIdsValid(m_Id, 1) || m_Id.IsNull())
        return false;
    // On its own this flag would make the unit on some machines and not on others, so only the
    // host may send it.
    if (m_ClientOnly && GetSender() != GetHostMachineId())
        return false;
    const CCurrentGameState& state = CCurrentGameState::Get();
    const CProvince* province = state.GetProvince(m_Province);
    // A negative base means none and stays null. A base of 0 or more that finds no province is
    // refused just below, so that null reaches MayBeMadeIn only with the meaning of no base.
    const CProvince* base = m_Base < 0 ? nullptr : state.GetProvince(m_Base);
    if (province == nullptr || (m_Base >= 0 && base == nullptr))
        return false;
    return MayBeMadeIn(m_Type, *province, base);
}

bool CCreateUnitCommand::MayBeMadeIn(std::int32_t type, const CProvince& province, const CProvince* base)
{
    return MayStandIn(type, province) && (base == nullptr || HasBaseIn(type, *base));
}

void CCreateUnitCommand::Execute()
{
    // The authority leaves before anything is changed. A machine without a session is not counted
    // as the authority and goes on to make the unit.
    if (m_ClientOnly && CreateUnitIsAuthority())
        return;
    CCountry* country = m_Country.GetCountry();
    CCurrentGameState& state = CCurrentGameState::Get();
    CProvince* province = state.GetProvince(m_Province);
    // Execute does not call IsValid, so it tests again what the lines below dereference or choose
    // by.
    if (country == nullptr || province == nullptr || m_Type < KIND_ARMY || m_Type > KIND_AIR)
        return;
    // The command's kinds and the unit levels are separate numberings; with the range tested
    // above, what is neither navy nor air here is an army, made at division level.
    const int level = m_Type == KIND_NAVY ? LEVEL_NAVY : m_Type == KIND_AIR ? LEVEL_AIR : LEVEL_DIVISION;
    std::unique_ptr<CUnit> made = CUnit::Create(level);
    made->RegisterId(m_Id);
    made->SetOwner(m_Country);
    made->SetKeepWhenEmpty(m_AllowedEmpty);
    made->SetGraphicsOwner(GetConstructionOwners().GetUnitGraphics());
    // The country names the unit from the unit itself, so this comes after the owner is set and
    // before the pointer is moved away.
    made->SetName(country->GetUnitName(*made));
    // Ownership passes to the country here; made is empty afterwards, and the rest works through
    // the returned reference.
    CUnit& unit = country->AddUnit(std::move(made));
    unit.SetLocation(province);
    unit.SetGraphicsRefresh();
    unit.SetLocation(province);
    unit.UpdateIntelLevel();
    // Land units skip this. With land excluded, a unit that is not naval takes the air base of the
    // province.
    if (m_Base >= 0 && !unit.IsLand())
        if (CProvince* base = state.GetProvince(m_Base))
            unit.SetBase(unit.IsNaval() ? &base->GetNavalBase() : &base->GetAirBase());
    // Comes last, so that whoever is told finds the unit registered, placed and based.
    GetUnitOwners().NotifyUnitCreated(unit);
}
