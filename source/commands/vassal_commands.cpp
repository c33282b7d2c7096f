// The vassal, liberation and province name commands.

#include "commands/vassal_commands.h"

#include "commands/command_members.h"
#include "commands/rebel_commands.h"
#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "institutions/faction.h"
#include "institutions/government.h"
#include "map/area_group.h"
#include "map/province.h"
#include "map/rebel_faction.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <algorithm>
#include <vector>

namespace
{
// Counted in raw fixed-point units: it is added to GetRaw() or wrapped by FromRaw, so it must not
// be read as whole relation points.
constexpr std::int64_t VASSAL_COMMAND_RELATION_GAIN = 500000;

// Both parties and the start date are set before AddRelation, so the diplomacy never receives a
// half-filled relation. The callers pass the overlord or liberator first and the junior second.
template <class T>
T* VassalCommandBind(const CCountryTag& first, const CCountryTag& second)
{
    T* relation = new T;
    relation->SetFirst(first);
    relation->SetSecond(second);
    relation->SetStartDate(CCurrentGameState::Get().GetDate());
    CCurrentGameState::Get().GetDiplomacy().AddRelation(relation);
    return relation;
}

// The order of the tests matters: tags are checked before their countries are looked up. A true
// result is what lets the callers dereference both GetCountry() results, and it also rules out a
// country paired with itself.
bool VassalCommandCountries(const CCountryTag& from, const CCountryTag& to)
{
    return from.IsValid() && to.IsValid() && from != to && from.GetCountry() != nullptr && to.GetCountry() != nullptr;
}

bool VassalCommandContains(const std::vector<CCountryTag>& tags, const CCountryTag& tag)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The junior takes the senior's place on the alignment map, its form of
// government where that may start a country, a full cabinet and its faction.
void VassalCommandFollow(CCountry& junior, const CCountry& senior)
{
    junior.GetAlignment().SetPosition(senior.GetAlignment().GetX(), senior.GetAlignment().GetY());
    // Governments are compared by address, so a junior already sharing the senior's government
    // object is not set again.
    if (&junior.GetGovernment() != &senior.GetGovernment() && senior.GetGovernment().IsValidForNewCountry())
        junior.SetGovernment(senior.GetGovernment());
    junior.FillMinisterPositions(true, false);
    // Without a valid faction on the senior's side the junior's own membership is left as it was.
    if (senior.GetFaction().IsValid())
        junior.JoinFaction(&senior.GetFaction(), false, true);
}

void VassalCommandRefresh(CCountry& first, CCountry& second)
{
    // The first country finishes both steps before the second begins, so the order of the
    // arguments is the order of the updates.
    for (CCountry* country : {&first, &second})
    {
        country->UpdateRelationsAndLists();
        country->DailyPactAndStrategyCheck();
    }
}
} // namespace

template <class TDerived, int TOKEN>
void TFromToCommand<TDerived, TOKEN>::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_from, m_From);
    WriteCountryMember(writer, TOKEN_to, m_To);
}

// True means the member was consumed here; any other key falls through to the base command, which
// decides whether it knows it.
template <class TDerived, int TOKEN>
bool TFromToCommand<TDerived, TOKEN>::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_from: ReadCountryMember(reader, m_From); return true;
    case TOKEN_to: ReadCountryMember(reader, m_To); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

// The template's member bodies are defined in this source file, so other sources can link only to
// the instantiations listed here. A further command built on the pattern needs its own line.
template class TFromToCommand<CCreateVassalCommand, TOKEN_createvassal>;
template class TFromToCommand<CLiberateCountryCommand, TOKEN_liberate_country>;

bool CCreateVassalCommand::IsValid() const
{
    return VassalCommandCountries(GetFrom(), GetTo()) && SenderControls(*this, GetTo()) &&
           GetTo().GetCountry()->IsPossiblePuppet(GetFrom());
}

void CCreateVassalCommand::Execute()
{
    // Only the country check is repeated on execution; the sender and puppet conditions are left
    // to IsValid.
    if (!VassalCommandCountries(GetFrom(), GetTo()))
        return;
    CCountry& vassal = *GetFrom().GetCountry();
    CCountry& overlord = *GetTo().GetCountry();
    std::vector<CProvince*> released;
    const CProvince* capital = overlord.GetCapitalLocation();
    // A core is released only if the overlord owns it and either holds it or has lost it to
    // rebels. Its capital stays, as does a core occupied by another country. The list is completed
    // before independence is granted, so the walk over the cores is over before provinces change
    // hands.
    for (CProvince* province : vassal.GetCoreProvinces())
        if (province != capital && province->GetOwner() == GetTo() &&
            (province->GetController() == GetTo() || province->GetController().IsRebel()))
            released.push_back(province);
    CRebelFaction::GrantIndependence(released, GetFrom());

    VassalCommandBind<CVassal>(GetTo(), GetFrom());
    CDiplomacyStatus* down = overlord.GetRelation(GetFrom().GetIndex());
    CDiplomacyStatus* up = vassal.GetRelation(GetTo().GetIndex());
    if (down != nullptr && up != nullptr)
    {
        // The sum is made in 64 bits and clamped before it is narrowed. Both directions then take
        // the overlord's result: with raw values of 200000 down and -300000 up, both become
        // 700000, limits permitting, and the vassal's former value is lost.
        const std::int64_t value =
            std::clamp<std::int64_t>(std::int64_t{down->GetValue().GetRaw()} + VASSAL_COMMAND_RELATION_GAIN,
                                     -CDiplomacyStatus::MAX_VALUE_RAW, CDiplomacyStatus::MAX_VALUE_RAW);
        down->SetValue(CFixedPoint::FromRaw(static_cast<std::int32_t>(value)));
        up->SetValue(CFixedPoint::FromRaw(static_cast<std::int32_t>(value)));
    }
    VassalCommandFollow(vassal, overlord);
    if (down != nullptr && down->HasAlliance())
        VassalCommandBind<CAlliance>(GetTo(), GetFrom());
    VassalCommandRefresh(vassal, overlord);
}

bool CLiberateCountryCommand::IsValid() const
{
    return VassalCommandCountries(GetFrom(), GetTo()) && SenderControls(*this, GetTo()) &&
           GetFrom().GetCountry()->IsGovernmentInExile() &&
           VassalCommandContains(GetTo().GetCountry()->GetPossibleLiberations(), GetFrom());
}

void CLiberateCountryCommand::Execute()
{
    if (!VassalCommandCountries(GetFrom(), GetTo()))
        return;
    CCountry& exile = *GetFrom().GetCountry();
    CCountry& liberator = *GetTo().GetCountry();
    const COrvDate today = CCurrentGameState::Get().GetDate();
    // A copy is walked, so a change to the owned list caused by ChangeController cannot disturb
    // the loop.
    std::vector<CProvince*> owned(exile.GetOwnedProvinces().begin(), exile.GetOwnedProvinces().end());
    for (CProvince* province : owned)
    {
        // Provinces held by the liberator or by a country of its faction go back to the exile;
        // those held by others keep their controller.
        const CCountry* controller = province->GetController().GetCountry();
        if (controller != nullptr && &controller->GetFaction() == &liberator.GetFaction())
            province->ChangeController(GetFrom(), today);
    }
    // Rebuilt once after all the transfers, not for each province.
    RebuildAreaGroups();
    // An exile already in the liberator's faction regains its provinces but becomes no vassal. The
    // test must precede VassalCommandFollow, which may bring the exile into that faction.
    if (&liberator.GetFaction() != &exile.GetFaction())
    {
        VassalCommandBind<CVassal>(GetTo(), GetFrom());
        // Here each side gains from its own current value, whereas a new vassal's two values are
        // made equal.
        liberator.ChangeRelation(GetFrom(), CFixedPoint::FromRaw(VASSAL_COMMAND_RELATION_GAIN));
        exile.ChangeRelation(GetTo(), CFixedPoint::FromRaw(VASSAL_COMMAND_RELATION_GAIN));
        VassalCommandFollow(exile, liberator);
    }
    CGameState& state = CCurrentGameState::Get();
    CMessage::CTextValues values;
    // The local player's text parameters come first, if there is a local country; the values of
    // this event are appended to them.
    if (CCountry* local = state.GetLocalTag().IsValid() ? state.GetLocalTag().GetCountry() : nullptr)
        values = local->UpdateTextParameters();
    const CProvince* capital = exile.GetCapitalLocation();
    values.emplace_back("FREE", GetFrom().GetName());
    values.emplace_back("FROM", GetTo().GetName());
    values.emplace_back("FCAPITAL", capital != nullptr ? capital->GetName() : std::string());
    // The liberator's own machine shows a different message type from the others.
    const bool ours = state.GetLocalTag() == GetTo();
    CMessageHandler& handler = CMessageHandler::GetInstance();
    ShowMessage<CMessageHandler>(handler, &handler, nullptr,
                                 CMessage(handler.GetMessageType(ours ? MESSAGE_WE_RETURN_EXILE : MESSAGE_RETURN_EXILE),
                                          std::move(values), nullptr, {}, {}, GetFrom()));
    // IsValid requires this flag, so once it is cleared a repeated order for the same country is
    // refused.
    exile.SetGovernmentInExile(false);
    VassalCommandRefresh(exile, liberator);
}

CChangeProvinceNameCommand::CChangeProvinceNameCommand(std::int32_t province, const std::string& name)
    : m_Name(StripEscapes(name)), m_Province(province)
{
}

std::string CChangeProvinceNameCommand::StripEscapes(const std::string& text)
{
    // The byte 0xA7 is dropped together with the one after it, whatever that is: the bytes A,
    // 0xA7, R, B give "AB". As the last byte it simply ends the loop.
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // As a signed char, bytes from 0x80 up would be negative, fail the 0x20 test and vanish
        // from the name.
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte == 0xA7)
            ++i;
        else if (byte >= 0x20 && byte != 0x7F)
            plain += text[i];
    }
    return plain;
}

void CChangeProvinceNameCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_name, m_Name);
    writer.WriteInt(TOKEN_location, m_Province);
}

bool CChangeProvinceNameCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    // Stripped again on reading, since a name from the stream has not passed through this
    // machine's constructor.
    case TOKEN_name: m_Name = StripEscapes(reader.ReadString()); return true;
    case TOKEN_location: m_Province = ReadDecimalMember(reader); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CChangeProvinceNameCommand::IsValid() const
{
    const CProvince* province = FindCommandProvince(m_Province);
    // The length is counted in bytes after stripping, and an empty name passes. The host may
    // rename a province without an owner; another sender needs a valid owner that it controls.
    return province != nullptr && m_Name.size() <= MAX_NAME_LENGTH &&
           (IsSentByHost() || (province->GetOwner().IsValid() && SenderControls(*this, province->GetOwner())));
}

void CChangeProvinceNameCommand::Execute()
{
    CProvince* province = FindCommandProvince(m_Province);
    if (province == nullptr)
        return;
    province->SetName(m_Name);
    // Without an in-game view the new name is still stored; only the relabelling is skipped.
    if (CPlayerScreen* view = CCurrentGameState::Get().GetInGameIdler())
        view->RelabelProvince(*province);
}
