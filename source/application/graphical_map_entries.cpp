// The province entries' frame on the 3-D map: the message texts that rise
// over a province, and the icons rebuilt one fifteenth of the provinces a
// frame: the capital, the buildings with the states of the bases and the
// underground, the supply depot and the weather. The map only reads the
// game, but for the two flags that tell it what changed since it last
// looked (the buildings' and the weather's), which it clears.

#include "application/graphical_map.h"

#include "application/graphical_province.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/fog_of_war.h"
#include "graphics/3d_object.h"
#include "graphics/3d_object_group.h"
#include "graphics/graphics.h"
#include "graphics/map_text_types.h"
#include "graphics/object_type_tables.h"
#include "gui/animated_map_text.h"
#include "map/building.h"
#include "map/port.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/unit_base_province.h"
#include "map/weather.h"
#include "maprender/province_collision_object.h"
#include "maprender/province_manager.h"
#include "platform/log.h"
#include "rules/game_settings.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>

namespace
{
// The game speed index (0 to 4) of the running game; 0 without one.
float TextStep()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return static_cast<float>((state != nullptr ? state->GetSpeed() : 0) + 1);
}

int LocalIntelLevel(const CProvince& province)
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? province.GetIntelLevel(state->GetLocalTag()) : 0;
}

CCountryTag LocalTag()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetLocalTag() : CCountryTag();
}

bool AlwaysCounters() { return CSettings::GetInstance().GetMapRenderingOptions().m_AlwaysCounters; }

// The intel level above which the player sees a province's supply depot.
constexpr int DEPOT_INTEL = 5;
// The underground icon's frames: the action plus 1 for the player's own
// underground, plus 4 for another country's.
constexpr int OWN_UNDERGROUND_FRAME = 1;
constexpr int OTHER_UNDERGROUND_FRAME = 4;

// A province that is its own supply source is a supply depot.
bool IsSupplyDepot(const CProvince& province)
{
    return province.GetSupplySource() != 0 && province.GetSupplySource() == province.GetProvinceID();
}

// Besides its own, the player sees the undergrounds of its side: its
// master's or puppet's, and those of its war partners that are not its
// enemies.
bool CanSeeUnderground(const CCountryTag& viewer, const CCountryTag& owner)
{
    const CCountry* country = viewer.IsValid() ? viewer.GetCountry() : nullptr;
    if (country == nullptr || !owner.IsValid())
        return false;
    if (country->IsMasterOrPuppetOf(owner))
        return true;
    return country->IsWarPartnerOf(owner) && !country->IsEnemy(owner);
}

// The weather the map draws: anything but clear sky.
bool HasWeatherToDraw(const CProvince& province) { return province.GetWeather().GetTypeKey() != WEATHER_CLEAR; }

// A building icon shows its state as the frame its owner chooses.
void SetState(C3dObject& icon, int state)
{
    icon.SetFrameOverride(static_cast<std::int16_t>(std::clamp(state, 0, static_cast<int>(INT16_MAX))));
}
} // namespace

C3dObject* CGraphicalMap::MakeIcon(const std::string& typeName, int group)
{
    // A type the .gfx files lack makes no icon; it is named once.
    if (m_pGraphics->GetTypes().Find3dType(typeName) == nullptr)
    {
        if (m_MissingIconTypes.insert(typeName).second)
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "No map object type \"" << typeName << "\" for a province icon"
                                             << std::endl;
        return nullptr;
    }
    return m_pGraphics->Create3dObject(typeName, GetGroup(group));
}

void CGraphicalMap::StoreIcon(SIconSlot& slot, C3dObject* icon)
{
    slot.m_pObject = icon;
    slot.m_Sequence = icon != nullptr ? icon->GetCreationSequence() : 0;
}

void CGraphicalMap::AddMapText(CGraphicalProvince& entry, CAnimatedMapTextType* type, const CTextBlock& textBlock)
{
    C3dObjectGroup& group = GetGroup(MESSAGE_TEXT_GROUP);
    auto* text = new CAnimatedMapText(*m_pGraphics, &group, textBlock, type, 0.0f, MAP_TEXT_HEIGHT, false);
    group.AddObject(text);
    text->Hide();
    PlaceObjectInProvince(entry, *text, true);
    text->Show();
    entry.m_RunningTexts.push_back(text);
    m_ProvinceManager->KeepUpdatingTexts(entry);
}

void CGraphicalMap::DeleteMapText(CAnimatedMapText* text)
{
    C3dObjectGroup& group = GetGroup(MESSAGE_TEXT_GROUP);
    if (group.FindObject(text) != group.GetObjects().end())
        m_pGraphics->DeleteObject(text, &group);
}

void CGraphicalMap::UpdateTexts(CGraphicalProvince& entry)
{
    const float step = TextStep();
    const bool shown = entry.m_pMapProvince != nullptr && entry.m_pMapProvince->IsInPlay();
    if (shown && !entry.m_WaitingTexts.empty())
    {
        CAnimatedMapText* text = entry.m_WaitingTexts.front();
        text->Show();
        text->Advance(step);
        if (text->GetProgress() >= 1.0f)
        {
            entry.m_WaitingTexts.pop_front();
            entry.m_RunningTexts.push_back(text);
        }
    }
    // Finished texts are marked while the list is walked and taken out after.
    std::vector<CAnimatedMapText*> finished;
    for (CAnimatedMapText* text : entry.m_RunningTexts)
    {
        text->Advance(step);
        if (text->IsFinished())
            finished.push_back(text);
    }
    for (CAnimatedMapText* text : finished)
    {
        entry.m_RunningTexts.remove(text);
        DeleteMapText(text);
    }
}

void CGraphicalMap::UpdateProvince(CGraphicalProvince& entry, CGraphics&, bool zoomedOut)
{
    UpdateTexts(entry);
    UpdateUnitModels(entry, zoomedOut);
    ++entry.m_FrameCounter;
    const bool iconFrame = entry.m_FrameCounter % CGraphicalProvince::ICON_FRAMES == 0;
    if (!iconFrame)
        UpdateWeather(entry);
    if (HasIcons(entry))
    {
        if (iconFrame)
        {
            RefreshIcons(entry, *entry.m_pProvince);
            entry.m_FrameCounter = 0;
        }
        entry.m_pMapProvince->SetBuildingsChanged(false);
        return;
    }
    ReleaseProvinceIcons(entry);
}

void CGraphicalMap::CatchUpProvince(CGraphicalProvince& entry, std::uint32_t missedFrames)
{
    if (missedFrames == 0)
        return;
    constexpr auto frames = static_cast<std::uint32_t>(CGraphicalProvince::ICON_FRAMES);
    // The counter's remainder by fifteen is the entry's place in the stagger
    // (it grows past 14 while the province has no owner).
    const auto phase = static_cast<std::uint32_t>(entry.m_FrameCounter % CGraphicalProvince::ICON_FRAMES);
    const std::uint32_t missedIconFrames = (phase + missedFrames % frames) / frames + missedFrames / frames;
    entry.m_FrameCounter = static_cast<int>((phase + missedFrames % frames) % frames);
    AdvanceStackUnit(entry, missedFrames);
    // At most two weather updates reach what any number of them would: the
    // second takes away an icon the first left over cleared sky.
    for (std::uint32_t step = 0; step < std::min<std::uint32_t>(missedFrames - missedIconFrames, 2); ++step)
        UpdateWeather(entry);
    // This frame's own icon frame rebuilds the icons anyway; a province
    // without owner or controller loses them in this frame's update.
    const bool iconFrameNow = (entry.m_FrameCounter + 1) % CGraphicalProvince::ICON_FRAMES == 0;
    if (iconFrameNow || !HasIcons(entry))
        return;
    const CProvince& province = *entry.m_pProvince;
    const bool iconsForAnother =
        entry.m_IconOwner.IsValid() &&
        (entry.m_IconOwner != province.GetOwner() || entry.m_IconController != province.GetController());
    if (missedIconFrames > 0 || iconsForAnother)
        RefreshIcons(entry, *entry.m_pProvince);
}

bool CGraphicalMap::HasIcons(const CGraphicalProvince& entry)
{
    const CProvince* province = entry.m_pProvince;
    const bool shown = entry.m_pMapProvince != nullptr && entry.m_pMapProvince->IsInPlay();
    return province != nullptr && shown && province->GetOwner().IsValid() && province->GetController().IsValid();
}

void CGraphicalMap::RefreshIcons(CGraphicalProvince& entry, CProvince& province)
{
    RefreshNavalBaseState(entry, province);
    RefreshAirBaseState(entry, province);
    RefreshSupplyDepot(entry, province);
    RefreshCapitalAndBuildings(entry, province);
    RefreshUndergroundState(entry, province);
    entry.m_IconOwner = province.GetOwner();
    entry.m_IconController = province.GetController();
}

void CGraphicalMap::ReleaseProvinceIcons(CGraphicalProvince& entry)
{
    for (SIconSlot* slot : {&entry.m_CapitalIcon, &entry.m_SupplyDepotIcon, &entry.m_ObjectiveStripIcon,
                            &entry.m_AirBombedUsIcon, &entry.m_AirBombedThemIcon, &entry.m_AirBattleIcon,
                            &entry.m_AlliedObjectiveIcon, &entry.m_AlliedObjectiveFlag})
        ReleaseIcon(*slot);
    for (SIconSlot& slot : entry.m_BuildingIcons)
        ReleaseIcon(slot);
    entry.m_BuildingIcons.clear();
    entry.m_Tag = GetNoCountryTag();
    entry.m_IconOwner = CCountryTag();
    entry.m_IconController = CCountryTag();
}

void CGraphicalMap::UpdateWeather(CGraphicalProvince& entry)
{
    const bool shown = entry.m_pMapProvince != nullptr && entry.m_pMapProvince->IsInPlay();
    if (shown && entry.m_pProvince != nullptr && m_WeatherLayer)
        UpdateWeatherIcon(entry, *entry.m_pProvince);
    else
        ReleaseIcon(entry.m_WeatherIcon);
}

void CGraphicalMap::RefreshCapitalAndBuildings(CGraphicalProvince& entry, CProvince& province)
{
    CProvinceTemplate* definition = entry.m_pMapProvince;
    const bool shown = definition != nullptr && definition->IsInPlay();
    if (!shown || definition->HaveBuildingsChanged())
    {
        ReleaseIcon(entry.m_CapitalIcon);
        for (SIconSlot& slot : entry.m_BuildingIcons)
            ReleaseIcon(slot);
    }
    if (!shown)
        return;
    const float centreX = static_cast<float>(definition->GetCentreX());
    const float centreY = static_cast<float>(definition->GetCentreY());
    if (entry.m_CapitalIcon.IsEmpty())
        if (C3dObject* icon = MakeIcon(CAPITAL_ICON, PROVINCE_ICON_GROUP))
        {
            const CMapPoint& city = definition->GetCityPosition();
            icon->SetTranslation({city.GetX() - centreX, 0.0f, city.GetY() - centreY});
            PlaceObjectInProvince(entry, *icon, false);
            StoreIcon(entry.m_CapitalIcon, icon);
        }
    if (!entry.m_CapitalIcon.IsEmpty())
    {
        const CCountry* owner = province.GetOwner().GetCountry();
        const bool capital = owner != nullptr && owner->GetActingCapital() == province.GetProvinceID();
        if (capital)
            entry.m_CapitalIcon.m_pObject->Show();
        else
            entry.m_CapitalIcon.m_pObject->Hide();
    }
    RefreshBuildings(entry, province);
}

void CGraphicalMap::RefreshBuildings(CGraphicalProvince& entry, CProvince& province)
{
    const CProvinceTemplate& definition = *entry.m_pMapProvince;
    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    const int intel = LocalIntelLevel(province);
    const float centreX = static_cast<float>(definition.GetCentreX());
    const float centreY = static_cast<float>(definition.GetCentreY());
    const float navalX = definition.GetSpecialBuildingPosition().GetX();
    for (int index = 1; index < buildings.GetCount(); ++index)
    {
        const CBuilding* type = buildings.GetAt(index);
        const CProvinceBuilding* building = province.GetBuilding(index);
        const bool qualifies = type != nullptr && building != nullptr && building->GetSize().GetRaw() > 0 &&
                               type->IsOnMap() && (intel > 0 || type->HasVisibility());
        if (static_cast<std::size_t>(index) >= entry.m_BuildingIcons.size())
        {
            if (!qualifies)
                continue;
            entry.m_BuildingIcons.resize(static_cast<std::size_t>(index) + 1);
        }
        SIconSlot& slot = entry.m_BuildingIcons[static_cast<std::size_t>(index)];
        if (!qualifies)
        {
            ReleaseIcon(slot);
            continue;
        }
        if (!slot.IsEmpty())
            continue;
        C3dObject* icon = MakeIcon(BUILDING_ICON_PREFIX + type->GetKey(), PROVINCE_ICON_GROUP);
        if (icon == nullptr)
            continue;
        const CMapPoint place = definition.GetPosition().GetBuildingPosition(index);
        // Raised by the template's height for the type before it is placed,
        // so that its world matrix is right from the start.
        icon->SetTranslation({place.GetX() - centreX, definition.GetPosition().GetBuildingNudge(index),
                              place.GetY() - centreY});
        // A building that faces the sea is mirrored east of the naval base.
        if (type->HasOrientation() && place.GetX() > navalX)
        {
            SMatrix mirrored = icon->GetLocalMatrix();
            for (float& value : mirrored.m[0])
                value = -value;
            icon->SetLocalMatrix(mirrored);
        }
        icon->Show();
        PlaceObjectInProvince(entry, *icon, false);
        StoreIcon(slot, icon);
    }
}

C3dObject* CGraphicalMap::FindSpecialBuildingIcon(CGraphicalProvince& entry, CProvince& province,
                                                  const CBuilding& type)
{
    const bool shown = entry.m_pMapProvince != nullptr && entry.m_pMapProvince->IsInPlay();
    const int index = type.GetIndex();
    const CProvinceBuilding* building = index > 0 ? province.GetBuilding(index) : nullptr;
    if (!shown || building == nullptr || building->GetSize().GetRaw() <= 0)
        return nullptr;
    if (static_cast<std::size_t>(index) >= entry.m_BuildingIcons.size())
        entry.m_BuildingIcons.resize(static_cast<std::size_t>(index) + 1);
    // An icon its group no longer holds was deleted with the group's objects.
    const SIconSlot& slot = entry.m_BuildingIcons[static_cast<std::size_t>(index)];
    const auto& held = GetGroup(PROVINCE_ICON_GROUP).GetObjects();
    const auto found = slot.IsEmpty() ? held.end() : held.find(slot.m_Sequence);
    return found != held.end() && found->second == slot.m_pObject ? slot.m_pObject : nullptr;
}

void CGraphicalMap::RefreshNavalBaseState(CGraphicalProvince& entry, CProvince& province)
{
    const CPort* port = province.GetPort();
    if (!province.GetOwner().IsValid() || port == nullptr)
        return;
    C3dObject* icon = FindSpecialBuildingIcon(entry, province, CBuildingDataBase::GetInstance().GetNavalBase());
    if (icon != nullptr)
        SetState(*icon, !port->IsEmpty() && LocalIntelLevel(province) > 1 ? 1 : 0);
}

void CGraphicalMap::RefreshAirBaseState(CGraphicalProvince& entry, CProvince& province)
{
    C3dObject* icon = FindSpecialBuildingIcon(entry, province, CBuildingDataBase::GetInstance().GetAirBase());
    if (icon == nullptr)
        return;
    bool planesAtBase = false;
    for (const CUnit* unit : province.GetAirBase().GetUnits())
        planesAtBase = planesAtBase || (unit != nullptr && unit->IsAtBase());
    SetState(*icon, LocalIntelLevel(province) > 1 && planesAtBase ? 1 : 0);
}

void CGraphicalMap::RefreshUndergroundState(CGraphicalProvince& entry, CProvince& province)
{
    C3dObject* icon = FindSpecialBuildingIcon(entry, province, CBuildingDataBase::GetInstance().GetUnderground());
    if (icon == nullptr)
        return;
    const CCountryTag viewer = LocalTag();
    const CCountryTag& owner = province.GetUndergroundOwner();
    const bool own = viewer.IsValid() && owner == viewer;
    if (!own && g_bFogOfWar && !CanSeeUnderground(viewer, owner))
    {
        SetState(*icon, 0);
        icon->Hide();
        return;
    }
    SetState(*icon, province.GetUnderGroundAction() + (own ? OWN_UNDERGROUND_FRAME : OTHER_UNDERGROUND_FRAME));
    icon->Show();
}

void CGraphicalMap::RefreshSupplyDepot(CGraphicalProvince& entry, CProvince& province)
{
    const bool shown = entry.m_pMapProvince != nullptr && entry.m_pMapProvince->IsInPlay();
    if (!shown || !m_SupplyDepotLayer || !IsSupplyDepot(province) || LocalIntelLevel(province) <= DEPOT_INTEL)
    {
        ReleaseIcon(entry.m_SupplyDepotIcon);
        return;
    }
    if (entry.m_SupplyDepotIcon.IsEmpty())
        if (C3dObject* icon = MakeIcon(SUPPLY_DEPOT_ICON, PROVINCE_ICON_GROUP))
        {
            icon->Show();
            PlaceObjectInProvince(entry, *icon, false);
            StoreIcon(entry.m_SupplyDepotIcon, icon);
        }
    if (!entry.m_SupplyDepotIcon.IsEmpty())
        entry.m_SupplyDepotIcon.m_pObject->Show();
}

void CGraphicalMap::UpdateWeatherIcon(CGraphicalProvince& entry, CProvince& province)
{
    const bool always = AlwaysCounters();
    const bool changed = province.IsWeatherChanged();
    province.SetWeatherChanged(false);
    const bool drawn = HasWeatherToDraw(province);
    const bool flatSwitched = !entry.m_WeatherIcon.IsEmpty() && always != entry.m_WeatherIconFlat;
    if (!(entry.m_WeatherIcon.IsEmpty() && drawn) && !changed && !flatSwitched)
    {
        // An icon left from weather that has cleared since goes.
        if (!drawn)
        {
            ReleaseIcon(entry.m_WeatherIcon);
            entry.m_WeatherKey.clear();
        }
        return;
    }
    std::string key = CWeather::GetTypeKeyText(province.GetWeather().GetTypeKey());
    // Clear sky: the icon goes on a later update, once nothing changed.
    if (key.empty())
        return;
    if (always)
        key += WEATHER_SIMPLE_SUFFIX;
    if (!entry.m_WeatherIcon.IsEmpty() && (always != entry.m_WeatherIconFlat || entry.m_WeatherKey != key))
        ReleaseIcon(entry.m_WeatherIcon);
    entry.m_WeatherIconFlat = always;
    if (entry.m_WeatherIcon.IsEmpty() && key.size() > 1)
        if (C3dObject* icon = MakeIcon(key, WEATHER_ICON_GROUP))
        {
            icon->Show();
            PlaceObjectInProvince(entry, *icon, false);
            StoreIcon(entry.m_WeatherIcon, icon);
            entry.m_WeatherKey = key;
        }
    if (!entry.m_WeatherIcon.IsEmpty())
        entry.m_WeatherIcon.m_pObject->Show();
}
