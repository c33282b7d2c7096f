// The production queue's lines: the shared base with its progress and saved
// form, building constructions and convoy constructions.

#include "units/construction.h"

#include "country/country.h"
#include "institutions/technology.h"
#include "map/building.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province.h"
#include "map/province_building.h"
#include "messagehandler/message_handler.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/date_text.h"
#include "rules/defines.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/construction_owners.h"
#include "units/deployment.h"
#include "units/unit_services.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace
{
const CBuilding& Underground()
{
    return CBuildingDataBase::GetInstance().GetUnderground();
}

// The local player's country holds the province.
bool IsLocalController(const CProvince& province)
{
    const CCountryTag player = GetUnitServices().GetLocalPlayer();
    // An unset player tag could equal an equally unset controller tag, so validity is tested
    // before the comparison.
    return player.IsValid() && province.GetController() == player;
}

void ShowBuildingDone(const CBuilding& building, CProvince& province, const CCountryTag& first,
                      const CCountryTag& second)
{
    CMessageHandler& handler = CMessageHandler::GetInstance();
    // Without this message type the call does nothing, so finishing a building does not depend on
    // the message being defined.
    CMessageType* type = handler.GetMessageType("BUILDING_DONE");
    if (type == nullptr)
        return;
    CMessage::CTextValues values = {{"NAME", building.GetName()}, {"PROV", province.GetName()}};
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation,
                CMessage(type, std::move(values), &province, {}, {}, first, second));
}
} // namespace

CConstruction::~CConstruction() = default;

void CConstruction::WriteMembers(CWriter& writer) const
{
    CReferenceObject::WriteMembers(writer);
    writer.WriteInt(TOKEN_size, m_Size);
    writer.WriteFixedPoint(m_Cost, TOKEN_cost);
    writer.WriteFixedPoint(m_Duration, TOKEN_duration);
    writer.WriteFixedPoint(m_Progress, TOKEN_progress);
    writer.WriteFixedPoint(m_Status, TOKEN_status);
    // Location, country and builder are left out when unset; reading such a block leaves those
    // members as they were, so a new construction keeps its initial values.
    if (m_Location != nullptr)
        writer.WriteInt(TOKEN_location, m_Location->GetProvinceID());
    if (m_Country.GetIndex() != 0)
        writer.WriteStringMember(TOKEN_country, m_Country.GetLetters());
    if (m_Builder.GetIndex() != 0)
        writer.WriteStringMember(TOKEN_builder, m_Builder.GetLetters());
}

bool CConstruction::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_id: ReadIdentity(reader); return true;
    case TOKEN_size: reader.ReadInt(m_Size); return true;
    case TOKEN_cost: reader.ReadFixedPoint(m_Cost); return true;
    case TOKEN_duration: reader.ReadFixedPoint(m_Duration); return true;
    case TOKEN_progress: reader.ReadFixedPoint(m_Progress); return true;
    case TOKEN_status: reader.ReadFixedPoint(m_Status); return true;
    case TOKEN_location: ReadLocation(reader); return true;
    case TOKEN_country: ReadTag(reader, m_Country, "country"); return true;
    case TOKEN_builder: ReadTag(reader, m_Builder, "builder"); return true;
    default: return false;
    }
}

// Registration waits until the whole block has been read, so a refused construction never enters
// the registry under its identity. A null identity is not registered either, yet the read still
// counts as done.
void CConstruction::PostRead()
{
    m_ReadDone = !m_Refused;
    if (m_ReadDone && !GetId().IsNull())
        RegisterId(GetId());
}

// The flag is set here and not cleared by any read method, so one bad value refuses the whole
// block even if later keys are good. The logged country is the one read so far, which depends on
// the order of the keys.
void CConstruction::Refuse(CReader& reader, const std::string& reason)
{
    LOG(LOG_CATEGORY_ERROR) << "Construction of " << m_Country.ToString() << ": " << reason << " in "
                            << reader.GetPath() << " # " << reader.GetLine() << std::endl;
    m_Refused = true;
    reader.ReportMalformed();
}

void CConstruction::ReadIdentity(CReader& reader)
{
    CReferenceObject::ReadMember(reader, TOKEN_id);
    const CReferenceObject* holder = CIdRegistry::GetInstance().FindById(GetId());
    // The object may already be registered under this identity itself, which is no conflict; only
    // a different holder refuses the block.
    if (!GetId().IsNull() && holder != nullptr && holder != this)
        Refuse(reader, "identity " + std::to_string(GetId().GetId()) + " is taken");
}

void CConstruction::ReadLocation(CReader& reader)
{
    int id = 0;
    if (!reader.ReadInt(id))
        return;
    CMap* map = CMap::GetInstance();
    // Numbers of 0 or below, or a read without a map, end as a null province and refuse the block
    // rather than passing for a construction without a location.
    CProvince* province = map != nullptr && id > 0 ? map->GetProvince(id) : nullptr;
    if (province == nullptr)
        Refuse(reader, "location names no province " + std::to_string(id));
    m_Location = province;
}

void CConstruction::ReadTag(CReader& reader, CCountryTag& tag, const char* key)
{
    std::string letters;
    if (!reader.ReadString(letters))
        return;
    const CCountryTag read = CCountryTag::FromText(letters);
    // The text must match the tag's own letters exactly, so a spelling that merely converts to a
    // valid tag is refused. The member keeps its previous value in that case.
    if (!read.IsValid() || read.GetLetters() != std::string_view(letters))
    {
        Refuse(reader, std::string(key) + " names no country '" + letters + "'");
        return;
    }
    tag = read;
}

bool CConstruction::CanProgress(const CCountryTag& payer) const
{
    return m_Location == nullptr || m_Location->GetController() == payer;
}

void CConstruction::GetReservedIds(std::vector<SReservedIds>&) const
{
}

// Amounts are in thousandths: a payment of 0.500 towards a duration of 40.000 gives a share of 500
// * 1000 / 40000 = 12, that is 0.012, and adds 0.500 to the progress. The 64-bit products and sums
// are brought back into range by SaturatedRaw.
void CConstruction::AddProgress(CFixedPoint paid)
{
    CFixedPoint share;
    // A zero duration cannot be divided by, so OnProgress receives raw -1, which no payment
    // towards a positive duration yields. Without a payment the share stays 0.
    if (paid.GetRaw() > 0)
        share = m_Duration.GetRaw() == 0 ? CFixedPoint::FromRaw(-1)
                                         : SaturatedRaw(std::int64_t{paid.GetRaw()} * 1000 / m_Duration.GetRaw());
    OnProgress(share);
    m_Progress = SaturatedRaw(std::int64_t{m_Progress.GetRaw()} + paid.GetRaw());
    // The status is the rate GetCompletionDateText projects with. It is capped at 1 even when the
    // whole duration is booked at once, and a partial payment counts only for an item that has a
    // cost.
    if (paid.GetRaw() >= 1000)
        m_Status = CFixedPoint(1);
    else if (paid.GetRaw() > 0 && m_Cost.GetRaw() > 0)
        m_Status = paid;
    else
        m_Status = CFixedPoint();
}

void CConstruction::FinishItem()
{
    m_Progress = CFixedPoint::FromRaw(m_Progress.GetRaw() - std::min(m_Duration.GetRaw(), m_Progress.GetRaw()));
    --m_Size;
}

CCountry* CConstruction::GetOwnerCountry() const
{
    return m_Country.GetCountry();
}

void CConstruction::MarkSetupChanged() const
{
    const CCountry* owner = GetOwnerCountry();
    if (owner != nullptr && GetConstructionOwners().IsSetupDeploying(*owner))
        GetConstructionOwners().MarkSetupChanged();
}

std::string GetCompletionDateText(const CConstruction& construction)
{
    // Before any work is booked the status says nothing about the pace, so full speed is assumed.
    // After that a zero rate means there is no date to give.
    const std::int64_t rate = construction.GetProgress().GetRaw() == 0 ? 1000 : construction.GetStatus().GetRaw();
    if (rate <= 0)
        return "---";
    const std::int64_t left = std::int64_t{construction.GetDuration().GetRaw()} - construction.GetProgress().GetRaw();
    // With duration 40.000, progress 10.000 and rate 0.700, left is 30000 and work is 30000 * 1000
    // / 700 = 42857; adding 999 before the division rounds up to 43 days. The clamp turns progress
    // past the duration into 0 days and keeps a tiny rate from giving a number too large for the
    // date.
    const std::int64_t work = left * 1000 / rate;
    const std::int64_t days = std::clamp<std::int64_t>((work + 999) / 1000, 0, 1000000);
    COrvDate date = UnitServicesDate();
    date.AddDays(static_cast<int>(days));
    // Takes the date back to hour 0 of its day.
    date.AddHours(-date.GetHour());
    return ToShortText(date, false, false);
}

// Building constructions.

void CBuildingConstruction::WriteMembers(CWriter& writer) const
{
    CConstruction::WriteMembers(writer);
    writer.WriteInt(TOKEN_building, m_Building != nullptr ? m_Building->GetIndex() : -1);
    if (m_Count != 0)
        writer.WriteInt(TOKEN_count, m_Count);
}

bool CBuildingConstruction::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_building: ReadBuilding(reader); return true;
    case TOKEN_count:
        reader.ReadInt(m_Count);
        // The count is part of the identities of the deployments still to come, so a negative one
        // would point at or below the construction's own number.
        if (m_Count < 0)
            Refuse(reader, "count below 0");
        return true;
    default: return CConstruction::ReadMember(reader, token);
    }
}

void CBuildingConstruction::ReadBuilding(CReader& reader)
{
    int index = -1;
    if (!reader.ReadInt(index))
        return;
    m_Building = CBuildingDataBase::GetInstance().GetAt(index);
    if (m_Building == nullptr || !m_Building->IsValid())
        Refuse(reader, "building names no building type " + std::to_string(index));
}

int CBuildingConstruction::GetKeyword() const
{
    return TOKEN_building_construction;
}

bool CBuildingConstruction::IsUnderground() const
{
    // Types are compared by address, which works because both pointers come from the same building
    // database.
    return m_Building != nullptr && m_Building == &Underground();
}

// Ordinary buildings follow the base rule. An underground turns it round: the province must be
// held by an enemy of the payer, belong to the payer or a friend, and have no underground yet. A
// payer that is not a major country may build only in provinces it owns.
bool CBuildingConstruction::CanProgress(const CCountryTag& payer) const
{
    const CProvince* location = GetLocation();
    if (!IsUnderground())
        return location == nullptr || location->GetController() == payer;
    const CCountry* country = payer.GetCountry();
    if (country == nullptr)
        return false;
    // With no province to test, the country's general permission decides.
    if (location == nullptr)
        return GetConstructionOwners().CanBuildUndergroundAnywhere(*country);
    if (location->HasBuilding(Underground()))
        return false;
    const CCountry* controller = location->GetController().GetCountry();
    return controller != nullptr && controller->IsEnemy(payer) && country->IsFriend(location->GetOwner(), true) &&
           (country->IsMajor() || location->GetOwner() == payer);
}

std::string CBuildingConstruction::GetName() const
{
    std::string name = m_Building != nullptr ? m_Building->GetName() : std::string();
    if (GetLocation() != nullptr)
        name += " (" + GetLocation()->GetName() + ")";
    return name;
}

void CBuildingConstruction::RecalculateCost()
{
    const CCountry* owner = GetOwnerCountry();
    if (m_Building == nullptr || owner == nullptr)
        return;
    SetCost(owner->GetBuildCost(*m_Building));
    // The build time comes in whole days and becomes thousandths, so 40 days are stored as 40.000.
    SetDuration(SaturatedRaw(std::int64_t{owner->GetBuildTimeWithPractical(*m_Building)} * 1000));
}

void CBuildingConstruction::GetReservedIds(std::vector<SReservedIds>& ranges) const
{
    if (m_Building == nullptr || !m_Building->IsCapital() || GetLocation() != nullptr || GetSize() < 1 ||
        GetId().IsNull())
        return;
    // Must agree with MakeDeployment's numbering. With identity 100, count 2 and size 3 the range
    // is 103 to 105; after the next item count is 3 and size 2, giving 104 to 105, so the end of
    // the range stays put.
    const std::int64_t first = std::int64_t{GetId().GetId()} + m_Count + 1;
    ranges.push_back({GetId().GetType(), first, first + GetSize() - 1});
}

// Each call finishes one item. A missing owner or type, or a country that no longer exists, gives
// true so that the caller drops the line; rebels are exempt from the existence test. The result
// must be produced before FinishItem lowers the size, and the next item is priced last, after the
// ability gained here can count.
bool CBuildingConstruction::Complete()
{
    CCountry* owner = GetOwnerCountry();
    if (owner == nullptr || m_Building == nullptr || (!GetCountry().IsRebel() && !owner->Exists()))
        return true;
    const CTechnologyCategory* category = m_Building->GetCompletionCategory();
    if (category != nullptr && category->IsValid())
        owner->AddAbility(category->GetIndex(), m_Building->GetCompletionSize());
    if (GetLocation() != nullptr)
        RaiseLevel(*owner, *GetLocation());
    else if (m_Building->IsCapital())
        MakeDeployment(*owner);
    FinishItem();
    MarkSetupChanged();
    if (GetSize() < 1)
        return true;
    RecalculateCost();
    return false;
}

void CBuildingConstruction::RaiseLevel(CCountry& owner, CProvince& province) const
{
    const CProvinceBuilding* building = province.GetBuilding(m_Building->GetIndex());
    const std::int64_t before = building != nullptr ? building->GetSize().GetRaw() : 0;
    // One level is 1000: level 2 goes from 2000 to 3000, and a building at its maximum stays
    // there.
    const std::int64_t level = std::clamp<std::int64_t>(before + 1000, 0, std::int64_t{m_Building->GetMaxLevel()} * 1000);
    province.SetBuildingLevel(*m_Building, SaturatedRaw(level), true);
    // StartUnderground reads the building's size, so the level has to be raised first.
    if (IsUnderground())
        GetConstructionOwners().StartUnderground(owner, province);
    if (IsLocalController(province))
        ShowBuildingDone(*m_Building, province, province.GetOwner(), CCountryTag());
}

void CBuildingConstruction::MakeDeployment(CCountry& owner)
{
    const CID id(GetId().GetType(), GetId().GetId() + static_cast<std::uint32_t>(m_Count) + 1);
    // Counted before the registry check, so a taken number is skipped and the next item tries the
    // following one.
    ++m_Count;
    if (CIdRegistry::GetInstance().FindById(id) != nullptr)
    {
        LOG(LOG_CATEGORY_ERROR) << "Building deployment " << id.GetId() << " of " << GetCountry().ToString()
                                << " is taken: nothing is made" << std::endl;
        return;
    }
    auto deployment = std::make_unique<CBuildingDeployment>(GetCountry(), *m_Building);
    deployment->RegisterId(id);
    owner.AddDeployment(std::move(deployment));
}

// Convoy constructions.

void CConvoyConstruction::WriteMembers(CWriter& writer) const
{
    CConstruction::WriteMembers(writer);
    // The base has already written its numeric rate under the same key, so a saved convoy holds
    // `status` twice; ReadMember tells them apart by the text of the value.
    writer.WriteBool(TOKEN_status, m_Escort);
}

bool CConvoyConstruction::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_status)
    {
        // The text is inspected without consuming the value, so a number is still there for the
        // base to read; a yes or no has to be skipped explicitly.
        const std::string_view text = reader.GetValueText();
        if (text == "yes" || text == "no")
        {
            m_Escort = text == "yes";
            reader.SkipValue();
            return true;
        }
    }
    return CConstruction::ReadMember(reader, token);
}

int CConvoyConstruction::GetKeyword() const
{
    return TOKEN_convoy_construction;
}

std::string CConvoyConstruction::GetName() const
{
    return CLocalisedText(m_Escort ? "CC_ESCORT" : "CC_CONVOY").Format(GetCurrentTextFormat());
}

bool CConvoyConstruction::Complete()
{
    // A missing owner gains nothing, but the item is still used up, so the line runs out as usual.
    if (CCountry* owner = GetOwnerCountry())
    {
        const int added = CDefines::GetInstance().Get(EEconomyDefine::CONVOY_CONSTRUCTION_SIZE).GetRaw() / 1000;
        // The sum is made in 64 bits and clamped to the 32-bit range, so a very large pool stops
        // at the maximum instead of wrapping to a negative number.
        if (m_Escort)
            owner->SetEscorts(static_cast<int>(std::clamp<std::int64_t>(
                std::int64_t{owner->GetEscorts()} + added, 0, std::numeric_limits<std::int32_t>::max())));
        else
            owner->SetTransports(static_cast<int>(std::clamp<std::int64_t>(
                std::int64_t{owner->GetTransports()} + added, 0, std::numeric_limits<std::int32_t>::max())));
    }
    FinishItem();
    MarkSetupChanged();
    return GetSize() < 1;
}
