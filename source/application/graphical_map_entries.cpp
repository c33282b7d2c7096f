// The province entries' frame on the 3-D map: the message texts that rise
// over a province, and the icons rebuilt one fifteenth of the provinces a
// frame: the capital, the buildings and the weather. The map only reads the
// game: every flag it keeps of what it has shown is its own.

#include "application/graphical_map.h"

#include "application/graphical_province.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "graphics/3d_object.h"
#include "graphics/3d_object_group.h"
#include "graphics/graphics.h"
#include "graphics/map_text_types.h"
#include "graphics/object_type_tables.h"
#include "gui/animated_map_text.h"
#include "map/building.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/weather.h"
#include "maprender/province_collision_object.h"
#include "platform/log.h"
#include "rules/game_settings.h"

#include <algorithm>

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

bool AlwaysCounters() { return CSettings::GetInstance().GetMapRenderingOptions().m_AlwaysCounters; }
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
    CProvinceTemplate* definition = entry.m_pMapProvince;
    CProvince* province = entry.m_pProvince;
    const bool shown = definition != nullptr && definition->IsInPlay();
    const bool iconFrame = entry.m_FrameCounter % CGraphicalProvince::ICON_FRAMES == 0;
    if (!iconFrame)
    {
        if (shown && province != nullptr && m_WeatherLayer)
            UpdateWeatherIcon(entry, *province);
        else
            ReleaseIcon(entry.m_WeatherIcon);
    }
    if (province != nullptr && shown && province->GetOwner().IsValid() && province->GetController().IsValid())
    {
        if (iconFrame)
        {
            RefreshSupplyDepot(entry, *province);
            RefreshCapitalAndBuildings(entry, *province);
            entry.m_FrameCounter = 0;
        }
        definition->SetBuildingsChanged(false);
        return;
    }
    for (SIconSlot* slot : {&entry.m_CapitalIcon, &entry.m_SupplyDepotIcon, &entry.m_ObjectiveStripIcon,
                            &entry.m_AirBombedUsIcon, &entry.m_AirBombedThemIcon, &entry.m_AirBattleIcon,
                            &entry.m_AlliedObjectiveIcon})
        ReleaseIcon(*slot);
    for (SIconSlot& slot : entry.m_BuildingIcons)
        ReleaseIcon(slot);
    entry.m_BuildingIcons.clear();
    entry.m_Tag = GetNoCountryTag();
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
        icon->SetTranslation({place.GetX() - centreX, 0.0f, place.GetY() - centreY});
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
        SMatrix local = icon->GetLocalMatrix();
        local.m[3][1] += definition.GetPosition().GetBuildingNudge(index);
        icon->SetLocalMatrix(local);
        StoreIcon(slot, icon);
    }
}

void CGraphicalMap::RefreshSupplyDepot(CGraphicalProvince& entry, CProvince&)
{
    // No province names itself a supply depot until the supply network
    // keeps depots; the layer flag still takes the icon away.
    if (!m_SupplyDepotLayer)
        ReleaseIcon(entry.m_SupplyDepotIcon);
}

void CGraphicalMap::UpdateWeatherIcon(CGraphicalProvince& entry, CProvince& province)
{
    const bool always = AlwaysCounters();
    std::string key = CWeather::GetTypeKeyText(province.GetWeather().GetTypeKey());
    if (key.empty())
    {
        ReleaseIcon(entry.m_WeatherIcon);
        entry.m_WeatherKey.clear();
        return;
    }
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
