// The game side of a province: its state, its reset, its saved block and its
// simple queries.

#include "map/province.h"

#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/player_screen.h"
#include "gamestate/province_history.h"
#include "map/id_marks.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/building.h"
#include "map/port.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/search_inputs.h"
#include "map/unit_base_province.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "rules/game_state_access.h"
#include "rules/modifier_key.h"
#include "institutions/technology_status.h"
#include "rules/static_modifier.h"
#include "rules/strategic_resource.h"
#include "units/construction.h"
#include "units/unit.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

CProvince::CProvince(int id)
    : m_Id(id), m_Template(nullptr), m_AirBase(std::make_unique<CUnitBaseProvince>(*this)),
      m_NavalBase(std::make_unique<CUnitBaseProvince>(*this)), m_OwnerArea(&GetNullOwnerArea()),
      m_History(std::make_unique<CProvinceHistory>(this))
{
    if (const CMap* map = CMap::GetInstance())
        m_Template = map->GetProvinceTemplate(id);
    m_LandTemplate = m_Template != nullptr && m_Template->IsLand();
    m_SeaTemplate = m_Template != nullptr && m_Template->IsSea();
    Reset();
}

CProvince::~CProvince()
{
    NoteOwnerMapChange();
    ForgetUndergroundCandidate();
}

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

bool AreEqual(const CGoodsPool& a, const CGoodsPool& b)
{
    for (int good = 0; good < GOODS_TRADED_COUNT; ++good)
        if (a.Get(good) != b.Get(good))
            return false;
    return true;
}

void WritePositive(CWriter& writer, int key, CFixedPoint value)
{
    if (value > CFixedPoint())
        writer.WriteFixedPoint(value, key);
}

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

// A date in year 2 or later; 1.1.1 and every date of year 1 count as none.
bool IsAfterFirstYear(const COrvDate& date)
{
    const std::int64_t days = (std::int64_t{date.GetHours()} - CGregorianDate::YEAR_ZERO_HOURS) /
                              CGregorianDate::HOURS_PER_DAY;
    return days / CGregorianDate::DAYS_PER_YEAR > 1;
}

// The units of a base of more than one, in its order.
void WriteBaseOrder(CWriter& writer, int key, const CList<CUnit*>& units)
{
    if (units.GetSize() < 2)
        return;
    std::vector<CID> order;
    for (auto node = units.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            order.push_back(node->GetValue()->GetId());
    WriteIdPairs(writer, key, order);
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
    if (!m_History->IsEmpty())
        writer.WriteObjectMember(TOKEN_history, *m_History);
    writer.WriteInt(TOKEN_points, m_VictoryPoints);
    writer.WriteNewline();
    if (m_Nationalism != CFixedPoint())
    {
        writer.WriteFixedPoint(m_Nationalism, TOKEN_nationalism);
        writer.WriteNewline();
    }
    WritePool(writer, TOKEN_pool, m_Pool);
    // The next day's flow reads the snapshot: a copy that went on from a save
    // must find the one the running game had.
    if (!AreEqual(m_PoolCopy, m_Pool))
        writer.WriteObjectMember(TOKEN_pool_copy, m_PoolCopy);
    WritePool(writer, TOKEN_throughput, *m_Throughput);
    WritePool(writer, TOKEN_last_throughput, *m_LastThroughput);
    WritePool(writer, TOKEN_drawn, *m_Drawn);
    WritePool(writer, TOKEN_last_drawn, *m_LastDrawn);
    // Set by the day's supply and read by the hours until the next day.
    WritePool(writer, TOKEN_supply_requirement, m_SupplyRequirement);
    WritePool(writer, TOKEN_current_producing, m_CurrentProduction);
    WritePool(writer, TOKEN_max_producing, m_MaxProduction);
    writer.WriteObjectMember(TOKEN_weather, m_Weather);
    if (IsAfterFirstYear(m_LastConvoyAttack))
        writer.WriteStringMember(TOKEN_last_convoy_attack, m_LastConvoyAttack.ToString());
    if (m_OutOfSupplyDays > 0)
    {
        writer.WriteInt(TOKEN_out_of_supply_days, m_OutOfSupplyDays);
        writer.WriteNewline();
    }
    // Found when control last changed, not from the fleets of the moment the
    // game is taken up.
    if (m_PortBlockaded)
        writer.WriteBool(TOKEN_is_blockaded, true);
    // Chosen when the areas last changed, not when the game is taken up: a
    // loaded game must find the choice the running game had made.
    if (m_SupplySource != 0)
    {
        writer.WriteInt(TOKEN_supply_source, m_SupplySource);
        writer.WriteNewline();
    }
    for (const CTimedModifier& modifier : m_TimedModifiers)
        writer.WriteObjectMember(TOKEN_modifier, modifier);
    // A province a theatre lists may carry another's mark (one captured,
    // which the loser's theatre drops only at its next refresh).
    if (!m_Theatre.IsNull())
    {
        writer.WriteMemberName(TOKEN_theatre);
        writer.WriteId(m_Theatre);
        writer.WriteNewline();
    }
    // The day's full count of intelligence and what the hours raised since:
    // a game taken up within the day must not count it afresh.
    WriteIntelLevels(writer);
    // The units are read country by country; the searches for a fleet or a
    // target here follow the order they came in.
    if (m_Units.GetSize() > 1)
    {
        std::vector<CID> order;
        for (auto node = m_Units.GetHead(); node != nullptr; node = node->GetNext())
            if (!node->IsRemoved())
                order.push_back(node->GetValue()->GetId());
        WriteIdPairs(writer, TOKEN_unit_order, order);
    }
    // Its bases keep their units in arrival order, which the battles and
    // bombings there follow; a read places them in reading order.
    WriteBaseOrder(writer, TOKEN_naval_bases, m_NavalBase->GetUnits());
    WriteBaseOrder(writer, TOKEN_air_bases, m_AirBase->GetUnits());
    // In a running game the modifier is summed monthly and on some changes,
    // from sources that move in between: a loaded game starts from the last
    // sum, and from the pending sum of a changed building. Before a new game
    // is taken up nothing is summed for play yet; a save read and not yet
    // taken up holds the running game's sum.
    if (!GetProvinceGameView().IsGameRunning() && !m_ModifierFromSave)
        return;
    writer.WriteObjectMember(TOKEN_modifier_values, CModifierValues(m_Modifier));
    if (HasChangedBuilding())
        writer.WriteBool(TOKEN_buildings_changed, true);
}

void CProvince::RestoreSavedTheatre()
{
    if (m_SavedTheatre == nullptr)
        return;
    m_Theatre = *m_SavedTheatre;
    m_SavedTheatre.reset();
}

bool CProvince::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_flags: reader.ReadBlock(m_Flags); return true;
    case TOKEN_owner: ChangeOwner(ReadTag(reader), GetCurrentGameDate(), false); return true;
    case TOKEN_controller:
        ChangeController(ReadTag(reader), GetCurrentGameDate(), false, false, true);
        return true;
    case TOKEN_core: AddCore(ReadTag(reader)); return true;
    case TOKEN_theatre:
    {
        CID theatre;
        if (reader.ReadId(theatre))
            m_SavedTheatre = std::make_unique<CID>(theatre);
        return true;
    }
    case TOKEN_underground_owner: SetUndergroundOwner(ReadTag(reader)); return true;
    case TOKEN_strategic_resource:
    {
        std::string name;
        if (reader.ReadString(name))
            m_StrategicResource = &CStrategicResourceDataBase::GetInstance().GetResource(name);
        return true;
    }
    case TOKEN_underground_action:
        // An order the game does not know is no order.
        if (reader.ReadInt(m_UndergroundAction) &&
            (m_UndergroundAction < UNDERGROUND_ACTION_PARTISAN || m_UndergroundAction >= MAX_UNDERGROUND_ACTION))
        {
            reader.ReportMalformed();
            m_UndergroundAction = UNDERGROUND_ACTION_NONE;
        }
        return true;
    case TOKEN_capital:
        // Any value but yes clears the flag.
        m_CapitalNear = reader.GetValueType() == TOKEN_yes || reader.GetValueText() == "yes";
        reader.SkipValue();
        return true;
    case TOKEN_manpower: reader.ReadFixedPoint(m_Manpower); return true;
    case TOKEN_leadership: reader.ReadFixedPoint(m_Leadership); return true;
    case TOKEN_revolt_risk: reader.ReadFixedPoint(m_RevoltRisk); return true;
    case TOKEN_nationalism: reader.ReadFixedPoint(m_Nationalism); return true;
    case TOKEN_points:
    {
        int points = m_VictoryPoints;
        reader.ReadInt(points);
        SetVictoryPoints(points);
        return true;
    }
    case TOKEN_out_of_supply_days: reader.ReadInt(m_OutOfSupplyDays); return true;
    case TOKEN_is_blockaded: reader.ReadBool(m_PortBlockaded); return true;
    case TOKEN_supply_source:
    {
        const int source = reader.ReadInt();
        const CMap* map = CMap::GetInstance();
        if (source == 0 || (map != nullptr && map->GetProvince(source) != nullptr))
            m_SupplySource = source;
        else
            reader.ReportMalformed();
        return true;
    }
    case TOKEN_pool:
        reader.ReadBlock(m_Pool);
        m_PoolCopy = m_Pool;
        return true;
    case TOKEN_pool_copy:
        // An empty block is a snapshot of nothing, not the pool's copy.
        m_PoolCopy.Clear();
        reader.ReadBlock(m_PoolCopy);
        return true;
    case TOKEN_throughput: reader.ReadBlock(*m_Throughput); return true;
    case TOKEN_last_throughput: reader.ReadBlock(*m_LastThroughput); return true;
    case TOKEN_drawn: reader.ReadBlock(*m_Drawn); return true;
    case TOKEN_last_drawn: reader.ReadBlock(*m_LastDrawn); return true;
    case TOKEN_supply_requirement: reader.ReadBlock(m_SupplyRequirement); return true;
    case TOKEN_current_producing: reader.ReadBlock(m_CurrentProduction); return true;
    case TOKEN_max_producing: reader.ReadBlock(m_MaxProduction); return true;
    case TOKEN_last_convoy_attack:
    {
        std::string text;
        if (reader.ReadString(text))
            m_LastConvoyAttack.FromString(text);
        return true;
    }
    case TOKEN_weather: reader.ReadBlock(m_Weather); return true;
    case TOKEN_modifier: ReadTimedModifier(reader); return true;
    case TOKEN_modifier_values:
    {
        m_Modifier.GrowToKeyCount();
        m_Modifier.Clear();
        CModifierValues values(m_Modifier);
        reader.ReadBlock(values);
        m_ModifierFromSave = true;
        return true;
    }
    case TOKEN_buildings_changed:
    {
        bool changed = false;
        if (reader.ReadBool(changed) && changed)
            MarkABuildingChanged();
        return true;
    }
    case TOKEN_name:
    {
        std::string name;
        if (!reader.ReadString(name))
            return true;
        const bool renamed = name != GetName();
        SetName(name);
        if (renamed && m_Idler != nullptr)
            m_Idler->RelabelProvince(*this);
        return true;
    }
    case TOKEN_history:
        m_History->Clear();
        reader.ReadBlock(*m_History);
        return true;
    case TOKEN_country_intel: ReadIntelLevels(reader); return true;
    case TOKEN_unit_order:
        m_SavedUnitOrder.clear();
        ReadIdPairs(reader, m_SavedUnitOrder);
        return true;
    case TOKEN_naval_bases:
        m_SavedNavalBaseOrder.clear();
        ReadIdPairs(reader, m_SavedNavalBaseOrder);
        return true;
    case TOKEN_air_bases:
        m_SavedAirBaseOrder.clear();
        ReadIdPairs(reader, m_SavedAirBaseOrder);
        return true;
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
    CSearchInputs::TouchProvince(m_Id);
    m_IntelLevels.assign(static_cast<std::size_t>(std::max(countryCount, 0)), FOG_OF_WAR_LEVEL);
}

void CProvince::SetIntelLevel(const CCountryTag& tag, int level)
{
    SetIntelLevel(tag.GetIndex(), level);
}

void CProvince::SetIntelLevel(int countryIndex, int level)
{
    CSearchInputs::TouchProvince(m_Id);
    if (countryIndex >= 0 && countryIndex < static_cast<int>(m_IntelLevels.size()))
        m_IntelLevels[static_cast<std::size_t>(countryIndex)] = static_cast<std::uint8_t>(std::clamp(level, 0, 255));
}

void CProvince::WriteIntelLevels(CWriter& writer) const
{
    std::vector<int> pairs;
    for (std::size_t index = 0; index < m_IntelLevels.size(); ++index)
        if (m_IntelLevels[index] != FOG_OF_WAR_LEVEL)
        {
            pairs.push_back(static_cast<int>(index));
            pairs.push_back(m_IntelLevels[index]);
        }
    WriteIntVector(writer, TOKEN_country_intel, pairs);
}

void CProvince::ReadIntelLevels(CReader& reader)
{
    constexpr int FULL_INTEL = 9;
    std::vector<int> pairs;
    ReadIntVector(reader, pairs);
    std::fill(m_IntelLevels.begin(), m_IntelLevels.end(), FOG_OF_WAR_LEVEL);
    if (pairs.size() % 2 != 0)
        reader.ReportMalformed();
    for (std::size_t at = 0; at + 2 <= pairs.size(); at += 2)
    {
        const int index = pairs[at];
        const int level = pairs[at + 1];
        if (index < 0 || index >= static_cast<int>(m_IntelLevels.size()) || level < 0 || level > FULL_INTEL)
            reader.ReportMalformed();
        else
            m_IntelLevels[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(level);
    }
}

void CProvince::FillIntelLevels(int level)
{
    CSearchInputs::TouchProvince(m_Id);
    std::fill(m_IntelLevels.begin(), m_IntelLevels.end(), static_cast<std::uint8_t>(std::clamp(level, 0, 255)));
}

bool CProvince::ReadBuilding(CReader& reader)
{
    const CBuilding* type = CBuildingDataBase::GetInstance().FindByName(reader.GetKeyText());
    CProvinceBuilding* building = type != nullptr ? GetBuilding(type->GetIndex()) : nullptr;
    if (building == nullptr)
        return false;
    reader.ReadBlock(*building);
    UpdateMaxInfrastructure(*building);
    return true;
}

namespace
{
// Size x value per level / 1000 of an infrastructure building.
CFixedPoint MaxInfrastructureOf(const CProvinceBuilding& building)
{
    const std::int64_t raw = std::int64_t{building.GetSize().GetRaw()} * building.GetType().GetValue().GetRaw() / 1000;
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(raw, INT32_MIN, INT32_MAX)));
}

bool IsInfrastructure(const CBuilding& type)
{
    return type.GetModifierDefinition().GetToken() == TOKEN_infrastructure;
}

// The areas take in a province above 0.100 of maximum infrastructure.
constexpr std::int32_t AREA_THRESHOLD = 100;
// A raise from below this value may bring the province into an area.
constexpr std::int32_t AREA_RAISE_LIMIT = 200;
} // namespace

void CProvince::UpdateMaxInfrastructure(const CProvinceBuilding& building)
{
    if (!IsInfrastructure(building.GetType()))
        return;
    const bool before = CanHoldOwnerArea(*this);
    const CFixedPoint previous = m_MaxInfrastructure;
    m_MaxInfrastructure = MaxInfrastructureOf(building);
    if (m_MaxInfrastructure != previous)
        MarkAreaChanged();
    // Crossing the areas' threshold in a game taken up moves the province
    // into or out of its controller's area.
    const bool after = CanHoldOwnerArea(*this);
    if (before != after && AreOwnerAreasBuilt())
        UpdateOwnerAreas(*this, after ? m_Controller : CCountryTag(), m_Controller);
}

bool CProvince::HasBuilding(const CBuilding& type) const
{
    const CProvinceBuilding* building = GetBuilding(type.GetIndex());
    return building != nullptr && building->GetSize() > CFixedPoint();
}

int CProvince::GetCurrentConstructionLevel(const CBuilding& type) const
{
    const CCountry* owner = m_Owner.GetCountry();
    if (owner == nullptr)
        return 0;
    for (const std::unique_ptr<CConstruction>& construction : owner->GetConstructions())
    {
        const auto* queued = dynamic_cast<const CBuildingConstruction*>(construction.get());
        if (queued != nullptr && queued->GetLocation() == this && queued->GetBuilding() == &type)
            return queued->GetSize();
    }
    return 0;
}

void CProvince::SetBuildingLevel(const CBuilding& type, CFixedPoint level, bool recompute)
{
    CProvinceBuilding* building = GetBuilding(type.GetIndex());
    if (building == nullptr)
        return;
    if (type.GetModifierDefinition().GetToken() == TOKEN_naval_capacity &&
        (m_Template == nullptr || m_Template->GetPortSeaZone() == 0))
    {
        LOG(LOG_CATEGORY_ERROR) << "Attempt to build naval base in " << m_Id << ". The province has no port!"
                                << std::endl;
        return;
    }
    if (level < CFixedPoint())
    {
        LOG(LOG_CATEGORY_ERROR) << "Province " << m_Id << ": level " << level.ToString() << " of " << type.GetKey()
                                << " below 0 taken as 0" << std::endl;
        level = CFixedPoint();
    }
    building->SetSizes(level, level);
    if (IsInfrastructure(type))
    {
        const CFixedPoint old = m_MaxInfrastructure;
        m_MaxInfrastructure = MaxInfrastructureOf(*building);
        if (m_MaxInfrastructure != old)
            MarkAreaChanged();
        // A fresh build of the areas leaves out a province at 0.100 or
        // below, so the kept areas drop it too.
        const bool raised = old.GetRaw() < AREA_RAISE_LIMIT && m_MaxInfrastructure.GetRaw() > AREA_THRESHOLD;
        const bool fallen = old.GetRaw() > AREA_THRESHOLD && m_MaxInfrastructure.GetRaw() <= AREA_THRESHOLD;
        if (recompute && AreOwnerAreasBuilt() && (raised || fallen))
            UpdateOwnerAreas(*this, raised ? m_Controller : CCountryTag(), m_Controller);
    }
    if (recompute)
        UpdateStaticModifiers();
}

CFixedPoint CProvince::GetPortCapacity() const
{
    if (m_NavalBaseBuilding == nullptr)
        return CFixedPoint();
    // Read from the defines at every call: they may be reloaded, and AI
    // threads ask at the same time.
    const std::int64_t efficiency =
        CDefines::GetInstance().Get(EMilitaryDefine::NAVAL_BASE_EFFICIENCY).GetRaw();
    const std::int64_t capacity = efficiency * m_NavalBaseBuilding->GetCurrentSize().GetRaw() / 1000;
    std::int64_t bonus = 1000;
    if (const CCountry* controller = m_Controller.IsValid() && CCountryDataBase::HasInstance()
                                         ? CCountryDataBase::GetInstance().GetCountryByIndex(m_Controller.GetIndex())
                                         : nullptr)
        bonus += std::int64_t{controller->GetTechnologyStatus().GetValue(TECH_NAVAL_BASE_EFFICIENCY).GetRaw()} +
                 controller->GetCumulativeModifier().GetValue(MODIFIER_NAVAL_BASE_EFFICIENCY).GetRaw();
    const std::int64_t raw = capacity * bonus / 1000;
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(raw, INT32_MIN, INT32_MAX)));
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
    NoteHoldingsChange();
}

void CProvince::SetVictoryPoints(int points)
{
    const int before = m_VictoryPoints;
    m_VictoryPoints = points;
    if (points != before)
        NoteHoldingsChange();
    if (CMap* map = CMap::GetInstance())
        map->OnVictoryPointsChanged(*this, before);
}

void CProvince::Reset()
{
    m_CapitalNear = false;
    m_StrategicResource = &CNullStrategicResource::GetInstance();
    SetSelected(false);
    m_WeatherFront = nullptr;
    m_WeatherType = WEATHER_CLEAR;
    m_WeatherChanged = false;
    m_Flags.RemoveAll();
    m_Nationalism = CFixedPoint();
    m_Season = 0;
    ClearConvoys();
    m_Weather.Reset();
    for (CGoodsPool* pool : {&m_DrawnPools[0], &m_DrawnPools[1], &m_ThroughputPools[0], &m_ThroughputPools[1]})
        pool->Clear();
    m_LastConvoyAttack = COrvDate();
    m_RadarLevel = CFixedPoint();
    m_MaxInfrastructure = CFixedPoint();
    if (m_Buildings.empty())
        MakeBuildings();
    // A game loaded after another starts with no building marked changed:
    // a stale mark would sum the loaded modifier again an hour early.
    for (const std::unique_ptr<CProvinceBuilding>& building : m_Buildings)
    {
        building->SetSizes(CFixedPoint(), CFixedPoint());
        building->SetChanged(false);
    }
    m_SupplySource = 0;
    m_SupplyDistance = 0;
    m_OutOfSupplyDays = 0;
    SetVictoryPoints(0);
    m_Pool.Clear();
    // A new game in the same process must start as in a fresh one.
    m_PoolCopy.Clear();
    m_SupplyRequirement.Clear();
    m_CurrentProduction.Clear();
    m_MaxProduction.Clear();
    m_History->Clear();
    m_Battles.RemoveAll();
    m_CurrentBattle = nullptr;
    m_Manpower = CFixedPoint();
    m_Leadership = CFixedPoint();
    m_Owner = CCountryTag();
    NoteOwnerMapChange();
    m_Controller = CCountryTag();
    m_UndergroundOwner = CCountryTag();
    m_RevoltRisk = CFixedPoint();
    m_InitialRebelType = nullptr;
    m_InitialRebelStrength = 0;
    m_PortBlockaded = false;
    ClearModifiers();
    m_Cores.RemoveAll();
    m_Units.RemoveAll();
    m_SavedUnitOrder.clear();
    m_SavedNavalBaseOrder.clear();
    m_SavedAirBaseOrder.clear();
    m_ShownUnits.clear();
    m_HiddenUnits.clear();
    m_SelectedPosition = 0;
    if (!HasCurrentNearbyProvinces())
        RebuildNearbyProvinces();
    m_AirBase->GetUnits().RemoveAll();
    m_NavalBase->GetUnits().RemoveAll();
    m_UndergroundAction = UNDERGROUND_ACTION_NONE;
    if (m_Template != nullptr)
        m_Template->SetBuildingsChanged(false);
    std::fill(m_IntelLevels.begin(), m_IntelLevels.end(), FOG_OF_WAR_LEVEL);
}

void CProvince::ClearModifiers()
{
    m_TimedModifiers.clear();
    m_ScaledModifiers.clear();
    m_Modifier.Clear();
    m_ModifierFromSave = false;
}

bool CProvince::HasCurrentNearbyProvinces() const
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr && map == m_NearbyMap && map->GetNeighbourRevision() != 0 &&
           map->GetNeighbourRevision() == m_NearbyRevision;
}

void CProvince::RebuildNearbyProvinces()
{
    m_NearbyProvinces.clear();
    const CMap* map = CMap::GetInstance();
    m_NearbyMap = map;
    m_NearbyRevision = map != nullptr ? map->GetNeighbourRevision() : 0;
    if (map == nullptr || m_Template == nullptr)
        return;
    // Each province once, in the order first met. A load resets every
    // province twice, so the ids taken are marked with a stamp of this
    // rebuild in a table by id kept for the thread: no list is searched and
    // the table is not cleared between rebuilds.
    thread_local CIdMarks marks;
    marks.Begin();
    const auto add = [&](int id) -> CProvince* {
        CProvince* province = map->GetProvince(id);
        if (province == nullptr || !marks.Mark(static_cast<std::size_t>(id)))
            return nullptr;
        return province;
    };
    for (const SAdjacency& adjacency : m_Template->GetAdjacencies())
    {
        if (CProvince* neighbour = add(adjacency.m_Neighbour))
            m_NearbyProvinces.push_back(neighbour);
        const CProvince* neighbour = map->GetProvince(adjacency.m_Neighbour);
        if (neighbour == nullptr || neighbour->GetTemplate() == nullptr)
            continue;
        for (const SAdjacency& next : neighbour->GetTemplate()->GetAdjacencies())
            if (CProvince* near = add(next.m_Neighbour))
                m_NearbyProvinces.push_back(near);
    }
}

void CProvince::AddTimedModifier(const CTimedModifier& modifier)
{
    if (modifier.IsValid())
        m_TimedModifiers.push_back(modifier);
}

void CProvince::ReadTimedModifier(CReader& reader)
{
    CTimedModifier modifier;
    reader.ReadBlock(modifier);
    AddTimedModifier(modifier);
}

void CProvince::SwapDailyPools()
{
    std::swap(m_Drawn, m_LastDrawn);
    std::swap(m_Throughput, m_LastThroughput);
}

// The in-game shell follows the selection itself (its province window); the
// province clicks and has its picture drawn again.
void CProvince::OnSelected(CSelection&)
{
    if (m_Idler == nullptr)
        return;
    m_Idler->PlayInterfaceSound("click");
    m_Idler->RequestProvinceRefresh(m_Id, CPlayerScreen::REFRESH_PICTURE);
}

void CProvince::OnDeselected()
{
    if (m_Idler != nullptr)
        m_Idler->RequestProvinceRefresh(m_Id, CPlayerScreen::REFRESH_PICTURE);
}

CFixedPoint CProvince::GetInfrastructure() const
{
    const std::int64_t percentage = std::int64_t{1000} + m_Modifier.GetValue(MODIFIER_LOCAL_INFRASTRUCTURE).GetRaw() +
                                    m_Modifier.GetValue(MODIFIER_GLOBAL_INFRASTRUCTURE).GetRaw();
    const std::int64_t raw = std::int64_t{m_Modifier.GetValue(MODIFIER_INFRASTRUCTURE).GetRaw()} * percentage / 1000;
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(raw, 10, 1000)));
}

int CProvince::GetFortLevel() const
{
    return m_Modifier.GetValue(MODIFIER_FORT_LEVEL).GetTruncated();
}

int CProvince::GetCoastalFortLevel() const
{
    return m_Modifier.GetValue(MODIFIER_COASTAL_FORT_LEVEL).GetTruncated();
}

void CProvince::ClearUnderground()
{
    if (m_UndergroundBuilding != nullptr)
        m_UndergroundBuilding->SetSizes(CFixedPoint(), CFixedPoint());
    if (m_Template != nullptr)
        m_Template->SetBuildingsChanged(true);
    m_UndergroundOwner = CCountryTag();
}

bool CProvince::HasUnderGround() const
{
    return m_UndergroundBuilding != nullptr && m_UndergroundBuilding->GetSize() > CFixedPoint();
}

CFixedPoint CProvince::GetUndergroundLevel() const
{
    return m_UndergroundBuilding != nullptr ? m_UndergroundBuilding->GetCurrentSize() : CFixedPoint();
}

void CProvince::UpdateLatitude()
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr || m_Template == nullptr)
        return;
    const std::int64_t half = map->GetHeight() / 2;
    if (half == 0)
    {
        m_Latitude = CFixedPoint::FromRaw(1);
        return;
    }
    const std::int64_t distance = std::max<std::int64_t>(m_Template->GetCentreY() - half, 0);
    m_Latitude = CFixedPoint::FromRaw(static_cast<std::int32_t>(distance * 1000 / half));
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

void CProvince::SetManpower(CFixedPoint manpower, bool record)
{
    SetBaseValue(m_Manpower, TOKEN_manpower, manpower, record);
}

void CProvince::SetLeadership(CFixedPoint leadership, bool record)
{
    SetBaseValue(m_Leadership, TOKEN_leadership, leadership, record);
}

void CProvince::SetRevoltRisk(CFixedPoint revoltRisk, bool record)
{
    SetBaseValue(m_RevoltRisk, TOKEN_revolt_risk, revoltRisk, record);
}

// The entry is applied before the field is set, so that it remembers the
// value it replaces; the field then keeps the exact value, which the
// entry's single-precision copy may not.
void CProvince::SetBaseValue(CFixedPoint& field, int token, CFixedPoint value, bool record)
{
    const CFixedPoint stored = value < CFixedPoint() ? CFixedPoint() : value;
    if (record)
    {
        const CFixedPoint held(static_cast<float>(stored.GetRaw()) / 1000.0f);
        auto entry = std::make_unique<CProvinceValueChange>(*this, token, held);
        entry->Execute(true);
        entry->SetDate(GetCurrentGameDate());
        m_History->AddEntry(std::move(entry));
    }
    field = stored;
}
