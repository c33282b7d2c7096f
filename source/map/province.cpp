// The game side of a province as the map load fills it.

#include "map/province.h"

#include "country/country.h"
#include "country/country_database.h"
#include "map/map.h"
#include "map/building.h"
#include "map/port.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "rules/modifier_key.h"
#include "rules/strategic_resource.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

CProvince::CProvince(int id) : m_Id(id), m_Template(nullptr)
{
    if (const CMap* map = CMap::GetInstance())
        m_Template = map->GetProvinceTemplate(id);
    Reset();
}

CProvince::~CProvince() = default;

namespace
{
bool IsEmpty(const CGoodsPool& pool)
{
    for (int category = 0; category < GOODS_TRADED_COUNT; ++category)
        if (pool.Get(category) != CFixedPoint())
            return false;
    return true;
}

void WritePool(CWriter& writer, int key, const CGoodsPool& pool)
{
    if (!IsEmpty(pool))
        writer.WriteObjectMember(key, pool);
}

void WritePositive(CWriter& writer, int key, CFixedPoint value)
{
    if (value > CFixedPoint())
        writer.WriteFixedPoint(value, key);
}

// A date in year 2 or later; 1.1.1 and every date of year 1 count as none.
void WriteTag(CWriter& writer, int key, const CCountryTag& tag)
{
    if (tag.IsValid())
        writer.WriteStringMember(key, tag.GetLetters());
}

// The tag of the letters; letters that name no country give "---".
CCountryTag ReadTag(CReader& reader)
{
    std::string letters;
    if (!reader.ReadString(letters))
        return CCountryTag();
    return CCountryTag::FromText(letters);
}

bool IsAfterFirstYear(const COrvDate& date)
{
    const std::int64_t days = (std::int64_t{date.GetHours()} - CGregorianDate::YEAR_ZERO_HOURS) /
                              CGregorianDate::HOURS_PER_DAY;
    return days / CGregorianDate::DAYS_PER_YEAR > 1;
}
} // namespace

void CProvince::WriteMembers(CWriter& writer) const
{
    writer.WriteObjectMember(TOKEN_flags, m_Flags);
    WriteTag(writer, TOKEN_owner, m_Owner);
    WriteTag(writer, TOKEN_controller, m_Controller);
    WriteTag(writer, TOKEN_underground_owner, m_UndergroundOwner);
    if (m_UndergroundAction != UNDERGROUND_ACTION_NONE)
    {
        writer.WriteInt(TOKEN_underground_action, m_UndergroundAction);
        writer.WriteNewline();
    }
    for (const CCountryTag& core : m_Cores)
        writer.WriteStringMember(TOKEN_core, core.GetLetters());
    if (m_CapitalNear)
        writer.WriteBool(TOKEN_capital, true);
    WritePositive(writer, TOKEN_manpower, m_Manpower);
    WritePositive(writer, TOKEN_leadership, m_Leadership);
    WritePositive(writer, TOKEN_revolt_risk, m_RevoltRisk);
    // Saved by its key, the name it is found by when read.
    if (m_StrategicResource->IsValid())
        writer.WriteStringMember(TOKEN_strategic_resource, m_StrategicResource->GetTag());
    for (const std::unique_ptr<CProvinceBuilding>& building : m_Buildings)
        if (building->GetSize() > CFixedPoint())
            writer.WriteObjectMember(building->GetType().GetToken(), *building);
    writer.WriteInt(TOKEN_points, m_VictoryPoints);
    writer.WriteNewline();
    if (m_Nationalism != CFixedPoint())
    {
        writer.WriteFixedPoint(m_Nationalism, TOKEN_nationalism);
        writer.WriteNewline();
    }
    WritePool(writer, TOKEN_pool, m_Pool);
    WritePool(writer, TOKEN_throughput, *m_Throughput);
    WritePool(writer, TOKEN_last_throughput, *m_LastThroughput);
    WritePool(writer, TOKEN_drawn, *m_Drawn);
    WritePool(writer, TOKEN_last_drawn, *m_LastDrawn);
    WritePool(writer, TOKEN_current_producing, m_CurrentProduction);
    WritePool(writer, TOKEN_max_producing, m_MaxProduction);
    if (IsAfterFirstYear(m_LastConvoyAttack))
        writer.WriteStringMember(TOKEN_last_convoy_attack, m_LastConvoyAttack.ToString());
    if (m_OutOfSupplyDays > 0)
    {
        writer.WriteInt(TOKEN_out_of_supply_days, m_OutOfSupplyDays);
        writer.WriteNewline();
    }
}

bool CProvince::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_flags: reader.ReadBlock(m_Flags); return true;
    case TOKEN_owner: ChangeOwner(ReadTag(reader)); return true;
    case TOKEN_controller: ChangeController(ReadTag(reader)); return true;
    case TOKEN_core: AddCore(ReadTag(reader)); return true;
    case TOKEN_underground_owner: m_UndergroundOwner = ReadTag(reader); return true;
    case TOKEN_strategic_resource:
    {
        std::string name;
        if (reader.ReadString(name))
            m_StrategicResource = &CStrategicResourceDataBase::GetInstance().GetResource(name);
        return true;
    }
    case TOKEN_underground_action: reader.ReadInt(m_UndergroundAction); return true;
    case TOKEN_capital:
        // Any value but yes clears the flag.
        m_CapitalNear = reader.GetValueType() == TOKEN_yes || reader.GetValueText() == "yes";
        reader.SkipValue();
        return true;
    case TOKEN_manpower: reader.ReadFixedPoint(m_Manpower); return true;
    case TOKEN_leadership: reader.ReadFixedPoint(m_Leadership); return true;
    case TOKEN_revolt_risk: reader.ReadFixedPoint(m_RevoltRisk); return true;
    case TOKEN_nationalism: reader.ReadFixedPoint(m_Nationalism); return true;
    case TOKEN_points: reader.ReadInt(m_VictoryPoints); return true;
    case TOKEN_out_of_supply_days: reader.ReadInt(m_OutOfSupplyDays); return true;
    case TOKEN_pool: reader.ReadBlock(m_Pool); return true;
    case TOKEN_throughput: reader.ReadBlock(*m_Throughput); return true;
    case TOKEN_last_throughput: reader.ReadBlock(*m_LastThroughput); return true;
    case TOKEN_drawn: reader.ReadBlock(*m_Drawn); return true;
    case TOKEN_last_drawn: reader.ReadBlock(*m_LastDrawn); return true;
    case TOKEN_current_producing: reader.ReadBlock(m_CurrentProduction); return true;
    case TOKEN_max_producing: reader.ReadBlock(m_MaxProduction); return true;
    case TOKEN_last_convoy_attack:
    {
        std::string text;
        if (reader.ReadString(text))
            m_LastConvoyAttack.FromString(text);
        return true;
    }
    default:
        if (!ReadBuilding(reader))
            reader.SkipValue();
        return true;
    }
}

namespace
{
// The level every country has of a province while fog of war is on.
constexpr std::uint8_t FOG_OF_WAR_LEVEL = 0;
} // namespace

void CProvince::InitialiseIntelLevels(int countryCount)
{
    m_IntelLevels.assign(static_cast<std::size_t>(std::max(countryCount, 0)), FOG_OF_WAR_LEVEL);
}

int CProvince::GetIntelLevel(const CCountryTag& tag) const
{
    const int index = tag.GetIndex();
    if (index < 0 || index >= static_cast<int>(m_IntelLevels.size()))
        return 0;
    return m_IntelLevels[static_cast<std::size_t>(index)];
}

void CProvince::SetIntelLevel(const CCountryTag& tag, int level)
{
    const int index = tag.GetIndex();
    if (index >= 0 && index < static_cast<int>(m_IntelLevels.size()))
        m_IntelLevels[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(std::clamp(level, 0, 255));
}

namespace
{
// The country of the database that the tag names; null for the null tag
// and while no database holds countries.
CCountry* CountryOf(const CCountryTag& tag)
{
    if (!tag.IsValid() || !CCountryDataBase::HasInstance())
        return nullptr;
    return CCountryDataBase::GetInstance().GetCountryByIndex(tag.GetIndex());
}
} // namespace

void CProvince::ChangeOwner(const CCountryTag& tag)
{
    if (tag == m_Owner || tag.IsRebel())
        return;
    if (CCountry* old = CountryOf(m_Owner))
        old->RemoveOwnedProvince(this);
    m_Owner = tag;
    if (CCountry* owner = CountryOf(tag))
        owner->AddOwnedProvince(this);
    if (!m_Controller.IsValid() && tag.IsValid())
        ChangeController(tag);
}

void CProvince::ChangeController(const CCountryTag& tag)
{
    if (tag == m_Controller)
        return;
    if (CCountry* old = CountryOf(m_Controller))
        old->RemoveControlledProvince(this);
    m_Controller = tag;
    if (CCountry* controller = CountryOf(tag))
        controller->AddControlledProvince(this);
    if (!m_Owner.IsValid() && tag.IsValid() && !tag.IsRebel())
        ChangeOwner(tag);
}

void CProvince::AddCore(const CCountryTag& tag)
{
    // Letters that name no country make no core: it would be saved as "---".
    if (!tag.IsValid())
        return;
    for (const CCountryTag& core : m_Cores)
        if (core == tag)
            return;
    m_Cores.AddTail(tag);
    if (CCountry* country = CountryOf(tag))
        country->AddCoreProvince(this);
}

bool CProvince::ReadBuilding(CReader& reader)
{
    const CBuilding* type = CBuildingDataBase::GetInstance().FindByName(reader.GetKeyText());
    CProvinceBuilding* building = type != nullptr ? GetBuilding(type->GetIndex()) : nullptr;
    if (building == nullptr)
        return false;
    reader.ReadBlock(*building);
    if (type->GetModifierDefinition().GetToken() == TOKEN_infrastructure)
    {
        const std::int64_t raw = std::int64_t{building->GetSize().GetRaw()} * type->GetValue().GetRaw() / 1000;
        m_MaxInfrastructure = CFixedPoint::FromRaw(static_cast<std::int32_t>(
            std::clamp<std::int64_t>(raw, INT32_MIN, INT32_MAX)));
    }
    return true;
}

std::string CProvince::GetName() const
{
    return m_Template != nullptr ? m_Template->GetName() : std::string();
}

void CProvince::SetName(const std::string& name)
{
    if (m_Template != nullptr)
        m_Template->SetName(name);
}

void CProvince::SetPort(std::unique_ptr<CPort> port)
{
    m_Port = std::move(port);
}

void CProvince::Reset()
{
    m_CapitalNear = false;
    m_StrategicResource = &CNullStrategicResource::GetInstance();
    m_Flags.RemoveAll();
    m_Nationalism = CFixedPoint();
    for (CGoodsPool* pool : {&m_DrawnPools[0], &m_DrawnPools[1], &m_ThroughputPools[0], &m_ThroughputPools[1]})
        pool->Clear();
    m_LastConvoyAttack = COrvDate();
    m_MaxInfrastructure = CFixedPoint();
    if (m_Buildings.empty())
        MakeBuildings();
    for (const std::unique_ptr<CProvinceBuilding>& building : m_Buildings)
        building->SetSizes(CFixedPoint(), CFixedPoint());
    m_OutOfSupplyDays = 0;
    m_VictoryPoints = 0;
    m_Pool.Clear();
    m_CurrentProduction.Clear();
    m_MaxProduction.Clear();
    m_Manpower = CFixedPoint();
    m_Leadership = CFixedPoint();
    m_RevoltRisk = CFixedPoint();
    m_UndergroundAction = UNDERGROUND_ACTION_NONE;
    m_Owner = CCountryTag();
    m_Controller = CCountryTag();
    m_UndergroundOwner = CCountryTag();
    m_Cores.RemoveAll();
    std::fill(m_IntelLevels.begin(), m_IntelLevels.end(), FOG_OF_WAR_LEVEL);
}

CProvinceBuilding* CProvince::GetBuilding(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_Buildings.size()))
        return nullptr;
    return m_Buildings[static_cast<std::size_t>(index)].get();
}

void CProvince::MakeBuildings()
{
    const CBuildingDataBase& database = CBuildingDataBase::GetInstance();
    m_Buildings.reserve(database.GetEntries().size());
    for (CBuilding* type : database.GetEntries())
        m_Buildings.push_back(std::make_unique<CProvinceBuilding>(*type, *this));
    m_NavalBaseBuilding = GetBuilding(database.GetNavalBase().GetIndex());
    m_AirBaseBuilding = GetBuilding(database.GetAirBase().GetIndex());
    m_AntiAirBuilding = GetBuilding(database.GetAntiAir().GetIndex());
    m_UndergroundBuilding = GetBuilding(database.GetUnderground().GetIndex());
}
