// Deployments: units and capital buildings waiting to be placed, their saved
// form, where they may go and what placing them does.

#include "units/deployment.h"

#include "country/country.h"
#include "map/building.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "map/unit_base_province.h"
#include "messagehandler/message_handler.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "units/construction_owners.h"
#include "units/subunit.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace
{
// Holds finished units and buildings until a province is chosen, then puts them on the map. When
// loading, ReadMember takes the members and Refuse marks a bad block; PostRead registers the
// identity and marks the deployment complete only if nothing was refused. When placing, CanPlaceAt
// decides whether a province will do, and Place must follow a positive answer, because it checks
// little more than that its unit or building and the owner exist. Placing a unit moves it out of
// the deployment and into the country, while placing a building leaves the deployment as it was.
// Sizes and levels are raw values, with 1000 for one level.
std::int64_t BuildingSize(const CProvinceBuilding* building)
{
    return building != nullptr ? building->GetSize().GetRaw() : 0;
}

bool IsLocalPlayer(const CCountryTag& tag)
{
    // The player's tag must be valid before it is compared, or with no local player an invalid tag
    // could match it and be shown messages.
    const CCountryTag player = GetUnitServices().GetLocalPlayer();
    return player.IsValid() && tag == player;
}

void Show(const char* typeName, CMessage::CTextValues values, CProvince& province, const CCountryTag& first,
          const CCountryTag& second)
{
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessageType* type = handler.GetMessageType(typeName);
    // A message type the handler does not know drops the message without an error, and the
    // placement goes on.
    if (type == nullptr)
        return;
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation,
                CMessage(type, std::move(values), &province, {}, {}, first, second));
}

// A ship of the fleet whose carrier deck holds no air unit yet.
bool HasFreeDeck(const CUnit& fleet, const CSubUnit& ship)
{
    if (ship.GetType().GetStatistic(STAT_CARRIER_SIZE).GetRaw() <= 0)
        return false;
    // A deck is found to be taken only through the fleet's own children, so an air unit must be
    // attached to the fleet as well as name the ship as its carrier.
    for (const CUnit* child : fleet.GetChildren())
        if (const CAir* air = child->AsAir(); air != nullptr && air->GetCarrierShip() == &ship)
            return false;
    return true;
}
} // namespace

CDeployment::~CDeployment() = default;

// A deployment a history's order of battle lists without an identity takes
// a new one, as its units do: commands name it by its identity.
void CDeployment::PostRead()
{
    // The identity is registered only here, after the whole block, so a refused deployment never
    // enters the registry through this method.
    m_ReadDone = !m_Refused;
    if (!m_ReadDone)
        return;
    RegisterId(GetId().IsNull() ? CUnit::TakeNewId() : GetId());
}

void CDeployment::Refuse(CReader& reader, const std::string& reason)
{
    // The refusal is lasting, since nothing here clears the flag again. It does not stop the
    // reading by itself: the caller must still take or skip the value it stands on.
    LOG(LOG_CATEGORY_ERROR) << "Deployment of " << m_Country.ToString() << ": " << reason << " in "
                            << reader.GetPath() << " # " << reader.GetLine() << std::endl;
    m_Refused = true;
    reader.ReportMalformed();
}

void CDeployment::ReadIdentity(CReader& reader)
{
    CReferenceObject::ReadMember(reader, TOKEN_id);
    // Registration waits for PostRead, so another object found under this identity now is a real
    // clash. A null identity passes and is replaced by a new one later.
    const CReferenceObject* holder = CIdRegistry::GetInstance().FindById(GetId());
    if (!GetId().IsNull() && holder != nullptr && holder != this)
        Refuse(reader, "identity " + std::to_string(GetId().GetId()) + " is taken");
}

// Unit deployments.

CUnitDeployment::CUnitDeployment(const CCountryTag& country, std::unique_ptr<CUnit> unit)
    : CDeployment(country), m_Unit(std::move(unit))
{
}

// An unplaced unit stands in no list and no province: deleting it is all
// its destruction takes.
CUnitDeployment::~CUnitDeployment() = default;

void CUnitDeployment::WriteMembers(CWriter& writer) const
{
    CReferenceObject::WriteMembers(writer);
    if (m_Unit == nullptr)
        return;
    // The level chooses the keyword the unit is written under, and ReadMember turns the same
    // keyword back into a level, so the two lookups must stay each other's reverse.
    const int level = m_Unit->GetLevel();
    writer.WriteObjectMember(CUnit::GetKeywordOfLevel(level), *m_Unit);
}

bool CUnitDeployment::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_id)
    {
        ReadIdentity(reader);
        return true;
    }
    if (CUnit::GetLevelFromKeyword(token) == LEVEL_NONE)
        return false;
    // The keyword counts as handled even when ReadUnit refuses the unit. The failure is carried by
    // the refused flag, not by the return value.
    ReadUnit(reader, token);
    return true;
}

void CUnitDeployment::ReadUnit(CReader& reader, int token)
{
    if (m_Unit != nullptr)
    {
        // The first unit is kept. The second one's value has to be skipped, or the reader would go
        // on inside its block and take its members for those of the deployment.
        Refuse(reader, "a second unit");
        reader.SkipValue();
        return;
    }
    SUnitReading reading;
    reading.m_FromSave = true;
    m_Unit = CUnit::ReadUnplacedUnit(token, reader, GetCountry(), reading);
    if (m_Unit == nullptr)
        Refuse(reader, "its unit was refused");
    else
        m_Unit->SetGraphicsOwner(GetConstructionOwners().GetUnitGraphics());
}

void CUnitDeployment::PostRead()
{
    if (m_Unit == nullptr)
        return;
    // This is reached only with a unit. Without one the base method does not run, so no identity
    // is registered and IsComplete stays false.
    CDeployment::PostRead();
}

int CUnitDeployment::GetKeyword() const
{
    return TOKEN_unit_deployment;
}

std::string CUnitDeployment::GetName() const
{
    if (m_Unit == nullptr)
        return std::string();
    if (m_Unit->GetSubUnitCount() == 1)
        return m_Unit->GetSubUnits().front()->GetName().c_str();
    return m_Unit->GetName();
}

void CUnitDeployment::SetGraphicsOwner(CUnitGraphics* graphics)
{
    if (m_Unit != nullptr)
        m_Unit->SetGraphicsOwner(graphics);
}

bool CUnitDeployment::CanPlaceAt(const CProvince& province) const
{
    if (m_Unit == nullptr)
        return false;
    // The base tests stand before the staged setup is considered, so a fleet needs a naval base
    // and an air unit an air base there too. Any size above zero is enough, even part of a level.
    if (m_Unit->IsNaval() && BuildingSize(province.GetNavalBaseBuilding()) <= 0)
        return false;
    if (m_Unit->IsAir() && BuildingSize(province.GetAirBaseBuilding()) <= 0)
        return false;
    const CCountry* owner = GetCountry().GetCountry();
    if (owner == nullptr)
        return false;
    if (GetConstructionOwners().IsSetupDeploying(*owner))
        return province.GetController() == GetCountry() &&
               (!IsLandProvince(province) || &province.GetOwnerArea() != &GetNullOwnerArea());
    // Outside the setup the owner area alone decides. The null area must be ruled out first: it is
    // one shared object, so a capital without an area would otherwise match every province without
    // one.
    const CProvince* capital = owner->GetActingCapitalLocation();
    return capital != nullptr && &capital->GetOwnerArea() != &GetNullOwnerArea() &&
           &capital->GetOwnerArea() == &province.GetOwnerArea();
}

void CUnitDeployment::Place(CProvince& province)
{
    CCountry* owner = GetCountry().GetCountry();
    if (m_Unit == nullptr || owner == nullptr)
        return;
    // The identity is noted while the unit is certain to exist. After the arrival the registry is
    // asked whether it still belongs to this same unit, so that a unit the arrival did away with
    // is not announced as deployed.
    const CID id = m_Unit->GetId();
    // From here on the country holds the unit and m_Unit is null. The checks above come before the
    // move, so a deployment without an owner keeps its unit.
    CUnit& unit = owner->AddUnit(std::move(m_Unit));
    unit.SetLocation(&province);
    if (IsLocalPlayer(unit.GetOwner()))
    {
        GetConstructionOwners().QueueOrderOfBattleRefresh(unit);
        CMessage::CTextValues values = owner->UpdateTextParameters();
        values.emplace_back("UNIT", unit.GetName());
        values.emplace_back("LOCATION", province.GetName());
        Show("UNITDEPLOYED", std::move(values), province, unit.GetOwner(), CCountryTag());
    }
    SetBaseAt(unit, province);
    const bool setup = GetConstructionOwners().IsSetupDeploying(*owner);
    // In the staged setup units start with their full organisation, never below zero; at other
    // times they start with none and must build it up after being placed.
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
        subUnit->SetOrganisation(setup ? std::max(subUnit->GetMaxOrganisation(false, true), CFixedPoint())
                                       : CFixedPoint());
    unit.ForgetSettledOrganisation();
    unit.SetGraphicsRefresh();
    unit.SetLocation(&province);
    unit.UpdateIntelLevel();
    if (owner->GetAutomation(3))
        unit.ChooseBestFreeLeader();
    // Threat is raised before the arrival is handled because it reads the unit's first sub-unit,
    // and the unit may not outlast the arrival.
    RaiseThreat(unit, *owner);
    GetUnitOwners().HandleUnitArrival(unit, province);
    if (CIdRegistry::GetInstance().FindById(id) == &unit)
        GetConstructionOwners().NotifyUnitDeployed(unit);
}

// A fleet is based on the province's naval base. A carrier air group goes
// onto a free carrier deck of the owner's fleets there, the last one found
// in the province's unit order; any other air unit onto the air base.
void CUnitDeployment::SetBaseAt(CUnit& unit, CProvince& province) const
{
    if (unit.IsNaval())
    {
        unit.SetBase(&province.GetNavalBase());
        return;
    }
    CAir* air = unit.AsAir();
    // Anything that is neither naval nor air, such as a division, gets no base.
    if (air == nullptr)
        return;
    CUnit* carrierFleet = nullptr;
    const CShip* deck = nullptr;
    if (!unit.GetSubUnits().empty() && unit.GetSubUnits().front()->GetType().IsCag())
        for (CUnit* fleet : province.GetUnits())
        {
            // A fleet with a valid expeditionary owner counts as that country's and not as its
            // owner's, so the owner's air groups pass over its decks.
            const CCountryTag& holder =
                fleet->GetExpeditionaryOwner().IsValid() ? fleet->GetExpeditionaryOwner() : fleet->GetOwner();
            if (!fleet->IsNaval() || holder != GetCountry())
                continue;
            for (const std::unique_ptr<CSubUnit>& ship : fleet->GetSubUnits())
                if (ship->IsShip() && HasFreeDeck(*fleet, *ship))
                {
                    carrierFleet = fleet;
                    // IsShip has been tested just above, which is what permits this cast.
                    deck = static_cast<const CShip*>(ship.get());
                }
        }
    // The deck and its fleet are set together, so a deck that is not null also vouches for the
    // fleet pointer used below.
    if (deck == nullptr)
    {
        unit.SetBase(&province.GetAirBase());
        return;
    }
    // Both calls are needed for HasFreeDeck to see the deck as taken: it looks for the air unit
    // among the fleet's children and then compares its carrier ship.
    air->SetCarrierShip(deck);
    unit.AttachTo(*carrierFleet);
}

// A reserve division weighs a fifth of a regular one, scaled by the
// reserve factor.
void CUnitDeployment::RaiseThreat(const CUnit& unit, CCountry& owner) const
{
    std::int64_t amount =
        CDefines::GetInstance().Get(EDiplomacyDefine::REGULAR_CONSTRUCTION_THREAT_IMPACT).GetRaw();
    // The first sub-unit stands for the whole unit. With an impact of 1.000 and a modifier of
    // -0.500, a reserve division gives 1000 * 500 / 1000 = 500, then 500 * 1000 / 5000 = 100,
    // which is 0.100.
    if (!unit.GetSubUnits().empty() && unit.GetSubUnits().front()->IsReserve())
    {
        const std::int64_t penalty = owner.GetCumulativeModifier().GetValue(MODIFIER_RESERVES_PENALTY_SIZE).GetRaw();
        amount = amount * (1000 + penalty) / 1000 * 1000 / 5000;
    }
    owner.IncreaseThreat(SaturatedRaw(amount), CFixedPoint(1));
}

// Building deployments.

void CBuildingDeployment::WriteMembers(CWriter& writer) const
{
    CReferenceObject::WriteMembers(writer);
    writer.WriteInt(TOKEN_building, m_Building != nullptr ? m_Building->GetIndex() : -1);
}

bool CBuildingDeployment::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_id: ReadIdentity(reader); return true;
    case TOKEN_building:
    {
        int index = -1;
        // A number that cannot be read still counts as handled. The building then stays unset, and
        // PostRead leaves the deployment incomplete.
        if (!reader.ReadInt(index))
            return true;
        m_Building = CBuildingDataBase::GetInstance().GetAt(index);
        if (m_Building == nullptr || !m_Building->IsValid())
            Refuse(reader, "building names no building type " + std::to_string(index));
        return true;
    }
    default: return false;
    }
}

// A block without a building leaves the deployment incomplete: the list
// drops it and the read fails.
void CBuildingDeployment::PostRead()
{
    if (m_Building == nullptr)
        return;
    CDeployment::PostRead();
}

int CBuildingDeployment::GetKeyword() const
{
    return TOKEN_building_deployment;
}

std::string CBuildingDeployment::GetName() const
{
    return m_Building != nullptr ? m_Building->GetName() : std::string();
}

bool CBuildingDeployment::CanPlaceAt(const CProvince& province) const
{
    const CCountry* owner = GetCountry().GetCountry();
    if (m_Building == nullptr || owner == nullptr)
        return false;
    if (m_Building->NeedsPort() && province.GetPort() == nullptr)
        return false;
    if (!owner->IsBuildingAllowed(*m_Building, province))
        return false;
    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    // Building types are compared by address, as each is a single object in the database. This
    // case must come before the controller test below, because an underground goes into a friend's
    // province that an enemy controls; a country that is not a major may use only its own
    // provinces.
    if (m_Building == &buildings.GetUnderground())
    {
        const CCountry* controller = province.GetController().GetCountry();
        return !province.HasBuilding(*m_Building) && controller != nullptr && controller->IsEnemy(GetCountry()) &&
               owner->IsFriend(province.GetOwner(), true) &&
               (owner->IsMajor() || province.GetOwner() == GetCountry());
    }
    if (province.GetController() != GetCountry())
        return false;
    // A naval base can only be founded, not enlarged, while an air base is accepted as long as it
    // is below one full level, for instance at 0.400.
    if (m_Building == &buildings.GetNavalBase())
        return BuildingSize(province.GetNavalBaseBuilding()) == 0;
    if (m_Building == &buildings.GetAirBase())
        return BuildingSize(province.GetAirBaseBuilding()) < 1000;
    return true;
}

void CBuildingDeployment::Place(CProvince& province)
{
    if (m_Building == nullptr)
        return;
    // Both states are noted before the level changes, since the steps after it must tell a new
    // building from one that was already there.
    const std::int64_t navalBefore = BuildingSize(province.GetNavalBaseBuilding());
    const bool undergroundBefore = province.HasBuilding(CBuildingDataBase::GetInstance().GetUnderground());
    // One level is added to the present size, fractions included, and the result is held to the
    // type's maximum. A size of 2.300 becomes 3.300, and 9.400 with a maximum of 10 becomes
    // 10.000.
    const std::int64_t level = std::clamp<std::int64_t>(BuildingSize(province.GetBuilding(m_Building->GetIndex())) + 1000,
                                                        0, std::int64_t{m_Building->GetMaxLevel()} * 1000);
    province.SetBuildingLevel(*m_Building, SaturatedRaw(level), true);
    // The area's base lists are updated only when a naval base appears where there was none. A
    // province without a valid owner or a port is left out.
    if (navalBefore <= 0 && BuildingSize(province.GetNavalBaseBuilding()) > 0 && province.GetOwner().IsValid() &&
        province.GetPort() != nullptr)
        province.GetOwnerArea().UpdateBaseLists();
    // An underground is started only on its first appearance, so placing another where one exists
    // does not start it twice.
    if (!undergroundBefore && province.HasBuilding(CBuildingDataBase::GetInstance().GetUnderground()))
        if (CCountry* owner = GetCountry().GetCountry())
            GetConstructionOwners().StartUnderground(*owner, province);
    if (IsLocalPlayer(province.GetController()))
        Show("BUILDING_DONE", {{"NAME", m_Building->GetName()}, {"PROV", province.GetName()}}, province,
             province.GetController(), province.GetOwner());
}
