// The graphical map on the tiny generated world: the province entries'
// capital, building, depot, objective and weather icons over their
// fifteen-frame stagger, a province that loses its controller, where each
// icon stands, the resource icons and their changed flag, the underground's
// state, the map-mode switches, a type the .gfx files lack, every type name
// the map looks up, the rising message texts, the groups drawn after the map
// on the recording device, and a unit avatar moved onto a province.

#include "graphical_map_world_fixture.h"

#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "application/interface_types.h"
#include "gamestate/fog_of_war.h"
#include "graphics/3d_object.h"
#include "graphics/3d_object_group.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "graphics/map_text_types.h"
#include "graphics/object_type_tables.h"
#include "gui/animated_map_text.h"
#include "map/building.h"
#include "map/map.h"
#include "map/weather.h"
#include "mapobjects/kvn_avatar.h"
#include "mapobjects/orv_graphics.h"
#include "maprender/province_collision_object.h"
#include "maprender/province_manager.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "rules/game_settings.h"
#include "rules/goods_keys.h"
#include "rules/strategic_resource.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Drives the graphical map by hand for one province: a capital whose owner is made the local
// player, because intel, fog and underground rules depend on who looks. Tests change the province,
// call the map's update or setters for its entry, then compare the entry's icon slots with the
// map's object groups, so an icon dropped from one but left in the other shows up. The helpers
// turn slots into type names and offsets.
class GraphicalMapWorldTest : public GraphicalMapWorldFixture
{
protected:
    void SetUp() override
    {
        // A fatal assertion in the base setup returns from that function alone, so without the
        // check below the map would be built on a world that never started.
        OwnerAreaWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeGraphicalMap();
        // Adds a type that the two message text tests look up by name. It is read after the
        // interface types, into the same tables.
        ReadTypes("objectTypes = { animatedmaptext = { name = \"test_rising_text\" speed = 1.0 } }");
        m_Capital = FindCapital();
        ASSERT_NE(m_Capital, nullptr);
        // The owner becomes the viewer: the depot tests set intel for this tag, and the
        // underground test takes it as the player's own side.
        State().SetLocalTag(m_Capital->GetOwner());
        // Cleared last, so tests that fail on any recorded line see what the map logs from here on
        // and not what loading wrote.
        m_Log.clear();
    }

    // Feeds a piece of .gfx text to the type tables through the same reader and lexer classes that
    // parse files. The reader is local to the call, so it is finished before the caller's text
    // goes away. The types are loaded straight after reading, before a test asks for one.
    void ReadTypes(const std::string& text)
    {
        CReader reader(CReader::UNNAMED_SESSION,
                       new CTextLexer(new CMemoryStream(new CByteBuffer(text.data(), text.size()), CStream::TYPE_TEXT,
                                                        true),
                                      true));
        m_Graphics->GetTypes().Read(reader);
        m_Graphics->GetTypes().LoadAllTypes();
    }

    // A land province in play that is its owner's acting capital.
    static CProvince* FindCapital()
    {
        // Takes the first match in the order of the land provinces. The controller must be valid
        // because a province without one loses its icons on its next update. Null when nothing
        // matches, which the setup turns into a fatal failure.
        for (CProvince* province : LandInPlay())
        {
            const CCountry* owner = province->GetOwner().GetCountry();
            if (owner != nullptr && province->GetController().IsValid() &&
                owner->GetActingCapital() == province->GetProvinceID())
                return province;
        }
        return nullptr;
    }

    // Entries are indexed by province ID and the slot is dereferenced unchecked, so the province
    // must have an entry. ID 0 has none.
    CGraphicalProvince& Entry(CGraphicalMap& map, const CProvince& province)
    {
        return *map.GetProvinceManager().GetProvinceEntries()[static_cast<std::size_t>(province.GetProvinceID())];
    }

    // Enough frames for every entry to reach its icon frame.
    void RunFrames(CGraphicalMap& map, CGraphicalProvince& entry, int frames = CGraphicalProvince::ICON_FRAMES)
    {
        // Advances this entry alone; the counters of the others stand still. Tests pass 1 or 2
        // frames where a change must show without waiting for the entry's icon frame.
        for (int i = 0; i < frames; ++i)
            map.UpdateProvince(entry, *m_Graphics, false);
    }

    // The icon's place from the province's point, and that it stands on
    // the province's pick object.
    static SVector3 Offset(const SIconSlot& slot)
    {
        // The translation sits in the fourth row of the matrix, and the scale on its diagonal,
        // which the air base test reads.
        const SMatrix& local = slot.m_pObject->GetLocalMatrix();
        return {local.m[3][0], local.m[3][1], local.m[3][2]};
    }

    static void ExpectOffset(const CGraphicalProvince& entry, const SIconSlot& slot, const SVector3& offset,
                             const std::string& what)
    {
        // Guards the dereferences below. It ends this helper only, so the caller goes on to its
        // next icon.
        ASSERT_FALSE(slot.IsEmpty()) << what;
        const SVector3 actual = Offset(slot);
        EXPECT_FLOAT_EQ(actual.x, offset.x) << what;
        EXPECT_FLOAT_EQ(actual.y, offset.y) << what;
        EXPECT_FLOAT_EQ(actual.z, offset.z) << what;
        // The offset is read from the local matrix, so it means a place on the map only if the
        // icon hangs on this province's pick object.
        EXPECT_EQ(slot.m_pObject->GetParent(), entry.m_pCollisionObject) << what;
    }

    // The building type's placement from the template's centre.
    static SVector3 BuildingOffset(const CProvinceTemplate& definition, int index, float height = 0.0f)
    {
        // A placement is a flat map point: its X becomes the icon's x and its Y the icon's z,
        // while y is the height. The centre is subtracted because the icon's matrix is relative to
        // the province's point.
        const CMapPoint place = definition.GetPosition().GetBuildingPosition(index);
        return {place.GetX() - static_cast<float>(definition.GetCentreX()), height,
                place.GetY() - static_cast<float>(definition.GetCentreY())};
    }

    // Moves every building type's placement away from the centre, each
    // type to its own point, so that an icon at the wrong type shows.
    static void SpreadBuildingPlacements(CProvinceTemplate& definition)
    {
        // Changes the template's own list in place. The point of index 4 ends 4 to the right of
        // the centre and 2 below it, an offset of (4, height, -2). The two axes differ in sign and
        // size, so swapped coordinates show as well as a wrong index.
        std::vector<CMapPoint>& places = definition.GetPosition().GetBuildingPositions();
        for (std::size_t index = 0; index < places.size(); ++index)
        {
            const auto step = static_cast<float>(index);
            places[index] = CMapPoint(static_cast<float>(definition.GetCentreX()) + step,
                                      static_cast<float>(definition.GetCentreY()) - 0.5f * step);
        }
    }

    static std::string TypeName(const SIconSlot& slot)
    {
        // A null object, one of another class or one without a type gives an empty name, so a
        // comparison fails with a message instead of crashing the test.
        const auto* object = dynamic_cast<const C3dVisibleObject*>(slot.m_pObject);
        return object != nullptr && object->GetType() != nullptr ? object->GetType()->GetName() : "";
    }

    // Points into the loaded world and is not owned here. It is set in every test body, since
    // GoogleTest skips the body after a fatal failure in the setup.
    CProvince* m_Capital = nullptr;
};
} // namespace

// Follows one entry through three stages: a first round that makes the capital icon, a raised
// buildings flag that makes one icon for each type shown on the map, and the loss of the
// controller.
TEST_P(GraphicalMapWorldTest, EntriesRebuildTheirIconsOnceInFifteenFrames)
{
    const std::vector<CGraphicalProvince*>& entries = m_GraphicalMap->GetProvinceManager().GetProvinceEntries();
    // Consecutive provinces take consecutive frames.
    ASSERT_GT(entries.size(), 3u);
    // Adding 15 before the modulo keeps the difference positive when the counter wraps: 0 after 14
    // gives (0 - 14 + 15) % 15 = 1. Entry 0 is not used, as province 0 has none.
    EXPECT_EQ((entries[2]->m_FrameCounter - entries[1]->m_FrameCounter + 15) % 15, 1);

    CGraphicalProvince& entry = Entry(*m_GraphicalMap, *m_Capital);
    RunFrames(*m_GraphicalMap, entry, 1);
    RunFrames(*m_GraphicalMap, entry);
    ASSERT_FALSE(entry.m_CapitalIcon.IsEmpty());
    EXPECT_EQ(TypeName(entry.m_CapitalIcon), "capital");
    EXPECT_TRUE(entry.m_CapitalIcon.m_pObject->IsVisible());
    // The slot and the group both refer to the icon, so the test checks that the object in the
    // slot is also one the group holds.
    const C3dObjectGroup& icons = m_GraphicalMap->GetGroup(CGraphicalMap::PROVINCE_ICON_GROUP);
    EXPECT_NE(icons.FindObject(entry.m_CapitalIcon.m_pObject), icons.GetObjects().end());

    // Every building on the map qualifies; one whose type is not on the map
    // never gets an icon.
    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    // Every type gets level 1, so whether a type is on the map is the one thing left to decide if
    // it has an icon.
    for (int index = 1; index < buildings.GetCount(); ++index)
    {
        const CBuilding& type = *buildings.GetAt(index);
        m_Capital->SetBuildingLevel(type, CFixedPoint(1), false);
    }
    // The flag asks for the building icons to be built again. A full round follows, because the
    // entry acts on it at its icon frame, and the check further down expects the flag to be
    // cleared by then.
    m_Capital->GetTemplate()->SetBuildingsChanged(true);
    RunFrames(*m_GraphicalMap, entry);
    for (int index = 1; index < buildings.GetCount(); ++index)
    {
        const CBuilding& type = *buildings.GetAt(index);
        // The slot list may be shorter than the list of types, so the size is tested before the
        // index is used; a type beyond its end counts as having no icon.
        const bool hasIcon = static_cast<std::size_t>(index) < entry.m_BuildingIcons.size() &&
                             !entry.m_BuildingIcons[static_cast<std::size_t>(index)].IsEmpty();
        EXPECT_EQ(hasIcon, type.IsOnMap()) << type.GetKey();
        if (hasIcon)
            EXPECT_EQ(TypeName(entry.m_BuildingIcons[static_cast<std::size_t>(index)]), "building_" + type.GetKey());
    }
    EXPECT_FALSE(m_Capital->GetTemplate()->HaveBuildingsChanged());

    // The province loses its controller: every icon goes in that frame and
    // the tag reads "NON".
    entry.m_Tag = m_Capital->GetOwner();
    // The tag held the owner until now, so reading "NON" afterwards proves that the update wrote
    // it. One frame must do, wherever the entry's counter stands.
    m_Capital->ChangeController(CCountryTag());
    RunFrames(*m_GraphicalMap, entry, 1);
    EXPECT_TRUE(entry.m_CapitalIcon.IsEmpty());
    EXPECT_TRUE(entry.m_BuildingIcons.empty());
    EXPECT_EQ(entry.m_Tag.ToString(), "NON");
    EXPECT_TRUE(m_GraphicalMap->GetGroup(CGraphicalMap::PROVINCE_ICON_GROUP).GetObjects().empty());
    // Any line recorded since the setup fails the test and is printed, for example a report of a
    // type that was not found.
    for (const SWorldLogLine& line : m_Log)
        ADD_FAILURE() << line.m_Text;
}

TEST_P(GraphicalMapWorldTest, LosingTheControllerTakesTheDepotObjectivesAndAirIconsInThatFrame)
{
    CGraphicalProvince& entry = Entry(*m_GraphicalMap, *m_Capital);
    // Its own supply source and an intel level of 9 meet the depot's conditions. The depot layer
    // is not switched on here, so the test counts on a new map having it on.
    m_Capital->SetSupplySource(m_Capital->GetProvinceID());
    m_Capital->SetIntelLevel(m_Capital->GetOwner(), 9);
    RunFrames(*m_GraphicalMap, entry);
    ASSERT_FALSE(entry.m_SupplyDepotIcon.IsEmpty());
    m_GraphicalMap->AddObjectiveStrip(entry);
    m_GraphicalMap->AddAlliedObjective(entry);
    m_GraphicalMap->SetAirBattleIcon(entry, 1);
    m_GraphicalMap->SetBombedUsIcon(entry, 1);
    m_GraphicalMap->SetBombedThemIcon(entry, 1);
    entry.m_Tag = m_Capital->GetOwner();

    m_Capital->ChangeController(CCountryTag());
    RunFrames(*m_GraphicalMap, entry, 1);
    // Covers icons made by the staggered update as well as those made by direct calls, since the
    // loss of the controller has to release both kinds.
    for (const SIconSlot* slot : {&entry.m_CapitalIcon, &entry.m_SupplyDepotIcon, &entry.m_ObjectiveStripIcon,
                                  &entry.m_AlliedObjectiveIcon, &entry.m_AirBattleIcon, &entry.m_AirBombedUsIcon,
                                  &entry.m_AirBombedThemIcon})
        EXPECT_TRUE(slot->IsEmpty());
    EXPECT_TRUE(entry.m_BuildingIcons.empty());
    EXPECT_EQ(entry.m_Tag.ToString(), "NON");
    // The released icons were spread over two groups. Both must end empty, or an object would
    // still be drawn that no slot refers to.
    EXPECT_TRUE(m_GraphicalMap->GetGroup(CGraphicalMap::PROVINCE_ICON_GROUP).GetObjects().empty());
    EXPECT_TRUE(m_GraphicalMap->GetGroup(CGraphicalMap::ICON_GROUP).GetObjects().empty());
}

TEST_P(GraphicalMapWorldTest, SupplyDepotNeedsItsOwnSourceIntelAboveFiveAndTheLayer)
{
    CGraphicalProvince& entry = Entry(*m_GraphicalMap, *m_Capital);
    const int own = m_Capital->GetProvinceID();
    // The rows run in order on the same entry, so each starts from the icon state the last one
    // left: intel 5 must remove the depot that intel 6 made. Source 0 and the neighbouring ID are
    // both not the province's own. The last row checks that the icon returns once the layer is on
    // again.
    const struct
    {
        int source;
        int intel;
        bool layer;
        bool icon;
    } cases[] = {
        {own, 6, true, true}, {own, 5, true, false}, {0, 9, true, false}, {own + 1, 9, true, false},
        {own, 9, false, false}, {own, 9, true, true},
    };
    for (const auto& c : cases)
    {
        m_Capital->SetSupplySource(c.source);
        m_Capital->SetIntelLevel(m_Capital->GetOwner(), c.intel);
        m_GraphicalMap->SetSupplyDepotLayer(c.layer);
        // The depot is decided at the entry's icon frame, so each row needs a whole round before
        // its result can be read.
        RunFrames(*m_GraphicalMap, entry);
        EXPECT_EQ(!entry.m_SupplyDepotIcon.IsEmpty(), c.icon) << c.source << " " << c.intel << " " << c.layer;
        if (c.icon)
        {
            EXPECT_EQ(TypeName(entry.m_SupplyDepotIcon), "supply_depot");
            EXPECT_TRUE(entry.m_SupplyDepotIcon.m_pObject->IsVisible());
        }
    }
}

TEST_P(GraphicalMapWorldTest, WeatherIconFollowsTheKeyAndTheFlatView)
{
    CGraphicalProvince& entry = Entry(*m_GraphicalMap, *m_Capital);
    CWeather& weather = m_Capital->GetWeather();
    weather.SetTemperature(CFixedPoint(20));
    weather.SetWindSpeed(CFixedPoint(0));
    weather.SetPrecipitation(CFixedPoint(1000));
    // Checks the weather rules first, so that a failure further down points to the map and not to
    // the choice of the key.
    ASSERT_STREQ(CWeather::GetTypeKeyText(weather.GetTypeKey()), "weather_rain");
    // The layer is off until the weather is shown.
    RunFrames(*m_GraphicalMap, entry, 2);
    EXPECT_TRUE(entry.m_WeatherIcon.IsEmpty());
    m_GraphicalMap->SetWeatherLayer(true);
    RunFrames(*m_GraphicalMap, entry, 2);
    ASSERT_FALSE(entry.m_WeatherIcon.IsEmpty());
    EXPECT_EQ(TypeName(entry.m_WeatherIcon), "weather_rain");
    // This option lives in the global settings and would reach later tests; the fixture puts the
    // saved options back in its teardown.
    CSettings::GetInstance().GetMapRenderingOptions().m_AlwaysCounters = true;
    RunFrames(*m_GraphicalMap, entry, 2);
    EXPECT_EQ(TypeName(entry.m_WeatherIcon), "weather_rain_simple");
    // A count of one shows that the flat icon replaced the rain icon instead of joining it in the
    // group.
    EXPECT_EQ(m_GraphicalMap->GetGroup(CGraphicalMap::WEATHER_ICON_GROUP).GetObjects().size(), 1u);
    // Clear sky takes the icon away.
    weather.SetPrecipitation(CFixedPoint(0));
    weather.SetCloudCoverage(CFixedPoint(0));
    // Two updates are needed: one that finds an empty key may end with the old icon still
    // standing, and the next takes it away, as the following test shows step by step.
    RunFrames(*m_GraphicalMap, entry, 2);
    EXPECT_TRUE(entry.m_WeatherIcon.IsEmpty());
    EXPECT_TRUE(m_GraphicalMap->GetGroup(CGraphicalMap::WEATHER_ICON_GROUP).GetObjects().empty());
}

// Once an icon stands, only the province's weather-changed flag (or the
// flat view) makes the key be read again; the update clears the flag, and
// a change to clear sky takes the icon away on the update after.
TEST_P(GraphicalMapWorldTest, WeatherIconIsRebuiltWhenTheWeatherChangedFlagIsSet)
{
    CGraphicalProvince& entry = Entry(*m_GraphicalMap, *m_Capital);
    m_GraphicalMap->SetWeatherLayer(true);
    CWeather& weather = m_Capital->GetWeather();
    weather.SetTemperature(CFixedPoint(20));
    weather.SetWindSpeed(CFixedPoint(0));
    weather.SetPrecipitation(CFixedPoint(1000));
    // The update is called directly instead of through frames, so each call is exactly one step
    // and the flag can be checked between steps.
    m_GraphicalMap->UpdateWeatherIcon(entry, *m_Capital);
    ASSERT_EQ(TypeName(entry.m_WeatherIcon), "weather_rain");

    weather.SetTemperature(CFixedPoint(-20));
    // The weather already reads as snow here, so the icon that stays at rain below shows that the
    // key was not read again.
    ASSERT_STREQ(CWeather::GetTypeKeyText(weather.GetTypeKey()), "weather_snow");
    m_GraphicalMap->UpdateWeatherIcon(entry, *m_Capital);
    EXPECT_EQ(TypeName(entry.m_WeatherIcon), "weather_rain") << "nothing said the weather changed";
    m_Capital->SetWeatherChanged(true);
    m_GraphicalMap->UpdateWeatherIcon(entry, *m_Capital);
    EXPECT_EQ(TypeName(entry.m_WeatherIcon), "weather_snow");
    EXPECT_FALSE(m_Capital->IsWeatherChanged());

    weather.SetPrecipitation(CFixedPoint(0));
    weather.SetCloudCoverage(CFixedPoint(0));
    m_Capital->SetWeatherChanged(true);
    m_GraphicalMap->UpdateWeatherIcon(entry, *m_Capital);
    EXPECT_EQ(TypeName(entry.m_WeatherIcon), "weather_snow") << "an empty key only ends the update";
    EXPECT_FALSE(m_Capital->IsWeatherChanged());
    // The flag was cleared by the update before, so this call removes the icon without a new
    // change being reported.
    m_GraphicalMap->UpdateWeatherIcon(entry, *m_Capital);
    EXPECT_TRUE(entry.m_WeatherIcon.IsEmpty());
    EXPECT_TRUE(m_GraphicalMap->GetGroup(CGraphicalMap::WEATHER_ICON_GROUP).GetObjects().empty());
}

TEST_P(GraphicalMapWorldTest, MissingTypesMakeNoIconAndAreNamedOnce)
{
    // A graphics object that read no .gfx file has none of the types.
    m_GraphicalMap.reset();
    // The map was built on a reference to the graphics object, so it is released before that
    // object is replaced. The new one never goes through the reading of the interface types.
    m_Graphics = MakeRecordingGraphics();
    m_GraphicalMap = std::make_unique<CGraphicalMap>(*m_Graphics, *m_Map, CGraphicalMap::SEntriesOnly{});
    CGraphicalProvince& entry = Entry(*m_GraphicalMap, *m_Capital);
    m_Log.clear();
    // Two rounds bring the entry to its icon frame at least twice, so a capital icon that cannot
    // be made is tried more than once while the log may name it only once. The repeated air battle
    // call does the same for its icon.
    RunFrames(*m_GraphicalMap, entry, 2 * CGraphicalProvince::ICON_FRAMES);
    m_GraphicalMap->SetAirBattleIcon(entry, 3);
    m_GraphicalMap->SetAirBattleIcon(entry, 3);
    EXPECT_TRUE(entry.m_CapitalIcon.IsEmpty());
    EXPECT_TRUE(entry.m_AirBattleIcon.IsEmpty());
    const auto count = [this](const std::string& name) {
        // The name is matched with its quotes, so a longer type name that merely contains
        // "capital" is not counted.
        return std::count_if(m_Log.begin(), m_Log.end(), [&name](const SWorldLogLine& line) {
            return line.m_Text.find("\"" + name + "\"") != std::string::npos;
        });
    };
    EXPECT_EQ(count("capital"), 1);
    EXPECT_EQ(count("air_battle_icon"), 1);
}

TEST_P(GraphicalMapWorldTest, CountAndLevelDrivenIcons)
{
    CGraphicalProvince& entry = Entry(*m_GraphicalMap, *m_Capital);
    const C3dObjectGroup& icons = m_GraphicalMap->GetGroup(CGraphicalMap::ICON_GROUP);
    m_GraphicalMap->SetAirBattleIcon(entry, 1);
    ASSERT_FALSE(entry.m_AirBattleIcon.IsEmpty());
    // Kept to compare identity: raising the count from 1 to 3 must leave the very same object in
    // the slot. The count matters only as zero or not zero, and zero removes the icon.
    const C3dObject* made = entry.m_AirBattleIcon.m_pObject;
    m_GraphicalMap->SetAirBattleIcon(entry, 3);
    EXPECT_EQ(entry.m_AirBattleIcon.m_pObject, made) << "an existing icon stays";
    m_GraphicalMap->SetAirBattleIcon(entry, 0);
    EXPECT_TRUE(entry.m_AirBattleIcon.IsEmpty());
    EXPECT_TRUE(icons.GetObjects().empty());

    const struct
    {
        // The higher level comes first, so level 1 must bring the scale back from 1.4 to 1.0. A
        // scale multiplied onto the old one, or left alone, would stay at 1.4 and fail.
        int level;
        float scale;
    } cases[] = {{3, 1.4f}, {1, 1.0f}};
    for (const auto& c : cases)
    {
        m_GraphicalMap->SetLargeAirBaseIcon(entry, c.level);
        ASSERT_FALSE(entry.m_AirBaseIcon.IsEmpty());
        const SMatrix& local = entry.m_AirBaseIcon.m_pObject->GetLocalMatrix();
        EXPECT_FLOAT_EQ(local.m[0][0], c.scale) << c.level;
        EXPECT_FLOAT_EQ(local.m[1][1], c.scale) << c.level;
    }
    m_GraphicalMap->SetLargeAirBaseIcon(entry, 0);
    EXPECT_TRUE(entry.m_AirBaseIcon.IsEmpty());
}

TEST_P(GraphicalMapWorldTest, IconsStandAtTheirOffsetsAndBuildingPlacements)
{
    CGraphicalProvince& entry = Entry(*m_GraphicalMap, *m_Capital);
    CProvinceTemplate& definition = *entry.m_pMapProvince;
    SpreadBuildingPlacements(definition);
    using TSetter = void (CGraphicalMap::*)(CGraphicalProvince&, int);
    // These icons stand at fixed offsets from the province's point, whatever the building
    // placements are. Several rows share an offset, such as air battle and convoy raided at (3, 3,
    // 0), so the member pointer to the slot is what tells them apart.
    const struct
    {
        TSetter set;
        SIconSlot CGraphicalProvince::*slot;
        SVector3 offset;
        const char* name;
    } counted[] = {
        {&CGraphicalMap::SetAirBattleIcon, &CGraphicalProvince::m_AirBattleIcon, {3, 3, 0}, "air battle"},
        {&CGraphicalMap::SetBombedUsIcon, &CGraphicalProvince::m_AirBombedUsIcon, {0, 3, 3}, "bombed us"},
        {&CGraphicalMap::SetBombedThemIcon, &CGraphicalProvince::m_AirBombedThemIcon, {0, 3, -3}, "bombed them"},
        {&CGraphicalMap::SetConvoyRaidedIcon, &CGraphicalProvince::m_ConvoyRaidedIcon, {3, 3, 0}, "convoy raided"},
        {&CGraphicalMap::SetConvoySunkIcon, &CGraphicalProvince::m_ConvoySunkIcon, {-3, 3, 0}, "convoy sunk"},
        {&CGraphicalMap::SetRaiderDefendedIcon, &CGraphicalProvince::m_RaiderDefendedIcon, {0, 3, 3}, "defended"},
        {&CGraphicalMap::SetRaiderAttackedIcon, &CGraphicalProvince::m_RaiderAttackedIcon, {0, 3, -3}, "attacked"},
    };
    for (const auto& c : counted)
    {
        (m_GraphicalMap.get()->*c.set)(entry, 2);
        ExpectOffset(entry, entry.*c.slot, c.offset, c.name);
    }

    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    // Checked before the table below binds references to these types; a missing one would
    // otherwise be tested with a meaningless index.
    ASSERT_TRUE(buildings.GetAirBase().IsValid() && buildings.GetAntiAir().IsValid() &&
                buildings.GetNavalBase().IsValid());
    const struct
    {
        TSetter set;
        SIconSlot CGraphicalProvince::*slot;
        const CBuilding& building;
        const char* name;
    } levelled[] = {
        {&CGraphicalMap::SetLargeAirBaseIcon, &CGraphicalProvince::m_AirBaseIcon, buildings.GetAirBase(), "air base"},
        {&CGraphicalMap::SetLargeAntiAirIcon, &CGraphicalProvince::m_AntiAirIcon, buildings.GetAntiAir(), "anti-air"},
        {&CGraphicalMap::SetLargeNavalBaseIcon, &CGraphicalProvince::m_NavalBaseIcon, buildings.GetNavalBase(),
         "naval base"},
    };
    // These icons follow the placement of their building type. After the spreading above, a type
    // with index i is expected at (i, 0, -0.5 * i), so an icon that used another type's index
    // would miss its place.
    for (const auto& c : levelled)
    {
        (m_GraphicalMap.get()->*c.set)(entry, 1);
        ExpectOffset(entry, entry.*c.slot, BuildingOffset(definition, c.building.GetIndex()), c.name);
    }
}

// The resource icons are rebuilt only while the province's changed flag is
// set; each stands at the building type of its goods index, raised by that
// type's height, or over the centre at 0.52 when the province keeps no
// placement for the index.
TEST_P(GraphicalMapWorldTest, ResourceIconsFollowTheChangedFlagAndTheirBuildingPlacement)
{
    CGraphicalProvince& entry = Entry(*m_GraphicalMap, *m_Capital);
    CProvinceTemplate& definition = *entry.m_pMapProvince;
    SpreadBuildingPlacements(definition);
    definition.GetPosition().GetBuildingNudges()[GOODS_OIL] = 0.75f;
    // Metal is the one goods in the range without production, which must leave its slot empty
    // while the others get an icon.
    for (int goods = GOODS_OIL; goods <= GOODS_RAREMAT; ++goods)
        m_Capital->GetMaxProduction().Set(goods, CFixedPoint(goods == GOODS_METAL ? 0 : 2));
    CStrategicResource* resource = CStrategicResourceDataBase::GetInstance().GetAt(1);
    ASSERT_NE(resource, nullptr);
    m_Capital->SetStrategicResource(*resource);

    // With the flag down neither refresh may build anything, even though production and a
    // strategic resource are already set.
    definition.SetBuildingsChanged(false);
    m_GraphicalMap->RefreshResourceIcons(entry, *m_Capital);
    m_GraphicalMap->RefreshStrategicResourceIcon(entry, *m_Capital);
    EXPECT_TRUE(m_GraphicalMap->GetGroup(CGraphicalMap::RESOURCE_ICON_GROUP).GetObjects().empty());

    // Placements for types 0 to 4 only: energy and rare materials have none.
    definition.GetPosition().GetBuildingPositions().resize(GOODS_ENERGY);
    // The list was just cut to the entries below the energy index, so energy and rare materials
    // have no placement left and fall back to the point over the centre.
    definition.SetBuildingsChanged(true);
    m_GraphicalMap->RefreshResourceIcons(entry, *m_Capital);
    m_GraphicalMap->RefreshStrategicResourceIcon(entry, *m_Capital);
    // A reference to the entry's own slots, not a copy, so the later checks see what each refresh
    // has done.
    const auto& icons = entry.m_ResourceIcons;
    ExpectOffset(entry, icons[GOODS_OIL], BuildingOffset(definition, GOODS_OIL, 0.75f), "oil");
    EXPECT_EQ(TypeName(icons[GOODS_OIL]), "resource_oil");
    EXPECT_TRUE(icons[GOODS_METAL].IsEmpty()) << "no production";
    ExpectOffset(entry, icons[GOODS_ENERGY], {0.0f, 0.52f, 0.0f}, "energy");
    ExpectOffset(entry, icons[GOODS_RAREMAT], {0.0f, 0.52f, 0.0f}, "rare materials");
    // The strategic icon ignores both the placements and the fallback height: it stands on the
    // province's point at height 0.
    ExpectOffset(entry, entry.m_StrategicResourceIcon, {0.0f, 0.0f, 0.0f}, "strategic");
    EXPECT_EQ(TypeName(entry.m_StrategicResourceIcon), "STRATEGIC_" + resource->GetTag());

    // Without the flag the resource icons stay and the strategic one goes.
    definition.SetBuildingsChanged(false);
    m_GraphicalMap->RefreshResourceIcons(entry, *m_Capital);
    m_GraphicalMap->RefreshStrategicResourceIcon(entry, *m_Capital);
    EXPECT_FALSE(icons[GOODS_OIL].IsEmpty());
    EXPECT_TRUE(entry.m_StrategicResourceIcon.IsEmpty());

    // The resource mode's refresh comes after frames that cleared the flag
    // and still builds every province's icons.
    RunFrames(*m_GraphicalMap, entry, 1);
    // The oil icon was still there from before, so it is the strategic icon, taken away a few
    // lines up, whose return proves that this refresh built icons with the flag down.
    m_GraphicalMap->GetProvinceManager().RefreshResourceIcons();
    EXPECT_FALSE(icons[GOODS_OIL].IsEmpty());
    EXPECT_FALSE(entry.m_StrategicResourceIcon.IsEmpty());
    EXPECT_FALSE(definition.HaveBuildingsChanged()) << "the refresh leaves the flag as it found it";
    EXPECT_EQ(m_GraphicalMap->GetGroup(CGraphicalMap::RESOURCE_ICON_GROUP).FindObject(icons[GOODS_OIL].m_pObject) !=
                  m_GraphicalMap->GetGroup(CGraphicalMap::RESOURCE_ICON_GROUP).GetObjects().end(),
              true);
    for (const SWorldLogLine& line : m_Log)
        ADD_FAILURE() << line.m_Text;
}

// Both objective icons are created invisible, so making one is not enough to show it; its
// visibility has to be switched separately. The allied one is shifted by -2 in x and z, away from
// the strip at the province's point.
TEST_P(GraphicalMapWorldTest, ObjectivesAreMadeHiddenAndPlaced)
{
    CGraphicalProvince& entry = Entry(*m_GraphicalMap, *m_Capital);
    m_GraphicalMap->AddObjectiveStrip(entry);
    m_GraphicalMap->AddAlliedObjective(entry);
    ExpectOffset(entry, entry.m_ObjectiveStripIcon, {0.0f, 0.0f, 0.0f}, "objective strip");
    ExpectOffset(entry, entry.m_AlliedObjectiveIcon, {-2.0f, 0.0f, -2.0f}, "allied objective");
    EXPECT_EQ(TypeName(entry.m_ObjectiveStripIcon), "icon_objective_strip");
    EXPECT_EQ(TypeName(entry.m_AlliedObjectiveIcon), "allied_objective");
    EXPECT_FALSE(entry.m_ObjectiveStripIcon.m_pObject->IsVisible());
    EXPECT_FALSE(entry.m_AlliedObjectiveIcon.m_pObject->IsVisible());
    EXPECT_EQ(m_GraphicalMap->GetGroup(CGraphicalMap::PROVINCE_ICON_GROUP).GetObjects().size(), 2u);
}

// The underground icon's state: the action + 1 for the player's own
// underground, + 4 for one the player may see; hidden at state 0 under the
// fog for a stranger's.
TEST_P(GraphicalMapWorldTest, UndergroundStateFollowsItsOwnerAndTheFog)
{
    const CBuilding& underground = CBuildingDataBase::GetInstance().GetUnderground();
    ASSERT_TRUE(underground.IsValid());
    CGraphicalProvince& entry = Entry(*m_GraphicalMap, *m_Capital);
    m_Capital->SetBuildingLevel(underground, CFixedPoint(1), false);
    m_Capital->SetUnderGroundAction(UNDERGROUND_ACTION_SPREAD);
    // The generated underground is not drawn on the map; the test gives its
    // slot an icon.
    C3dObject* icon =
        m_Graphics->Create3dObject("capital", m_GraphicalMap->GetGroup(CGraphicalMap::PROVINCE_ICON_GROUP));
    ASSERT_NE(icon, nullptr);
    // The slots are indexed by building type, so the list must reach one past the underground's
    // index before that slot can be filled.
    entry.m_BuildingIcons.resize(static_cast<std::size_t>(underground.GetIndex()) + 1);
    // A slot keeps the object's creation sequence beside its pointer; both are filled in here as
    // they belong to the same object.
    entry.m_BuildingIcons[static_cast<std::size_t>(underground.GetIndex())] = {icon, icon->GetCreationSequence()};
    const CCountryTag player = m_Capital->GetOwner();
    // Ends as the last country that is neither the player, a war partner, nor a master or puppet,
    // so no such tie can let the player see its underground through the fog.
    CCountryTag stranger;
    for (const CCountry* country : Countries())
        if (country->GetTag() != player && !country->IsWarPartnerOf(player) && !country->IsMasterOrPuppetOf(player))
            stranger = country->GetTag();
    ASSERT_TRUE(stranger.IsValid());

    // The fog is a global that outlives the test. The loop below uses only checks that do not end
    // the test, so the line that restores it is always reached.
    const bool savedFog = g_bFogOfWar;
    const struct
    {
        CCountryTag owner;
        bool fog;
        int frame;
        bool visible;
    } cases[] = {
        {player, true, UNDERGROUND_ACTION_SPREAD + 1, true},
        {stranger, true, 0, false},
        {stranger, false, UNDERGROUND_ACTION_SPREAD + 4, true},
    };
    for (const auto& c : cases)
    {
        m_Capital->SetUndergroundOwner(c.owner);
        g_bFogOfWar = c.fog;
        // Each row starts from a visible icon with frame 9, so the hidden row has to hide it and
        // set frame 0 itself, and no row can pass on what the one before it left.
        icon->Show();
        icon->SetFrameOverride(9);
        m_GraphicalMap->RefreshUndergroundState(entry, *m_Capital);
        EXPECT_EQ(icon->GetFrameOverride(), c.frame) << c.owner.ToString() << " " << c.fog;
        EXPECT_EQ(icon->IsVisible(), c.visible) << c.owner.ToString() << " " << c.fog;
    }
    g_bFogOfWar = savedFog;
    // An icon deleted with its group's objects is not touched again.
    m_GraphicalMap->GetGroup(CGraphicalMap::PROVINCE_ICON_GROUP).DeleteAll();
    // There is nothing to compare here: the slot still holds the pointer of the deleted icon, and
    // the call has to return without using it.
    m_GraphicalMap->RefreshUndergroundState(entry, *m_Capital);
}

// Each switch takes the supply depots away and hides the overlays; the
// political map also takes the air and naval icons away.
TEST_P(GraphicalMapWorldTest, MapModeSwitchesClearTheSupplyDepotLayer)
{
    CGraphicalProvince& entry = Entry(*m_GraphicalMap, *m_Capital);
    const struct
    {
        void (CGraphicalMap::*show)();
        bool releasesIcons;
        const char* name;
    } cases[] = {
        {&CGraphicalMap::ShowCountryColors, false, "country colours"},
        {&CGraphicalMap::ShowPoliticalMap, true, "political"},
        {&CGraphicalMap::ShowSecondFill, false, "second fill"},
    };
    for (const auto& c : cases)
    {
        // The layer and both icons are set up again for each row, because every switch turns the
        // layer off and the political map removes the icons.
        m_GraphicalMap->SetSupplyDepotLayer(true);
        m_GraphicalMap->SetAirBattleIcon(entry, 1);
        m_GraphicalMap->SetConvoySunkIcon(entry, 1);
        (m_GraphicalMap.get()->*c.show)();
        EXPECT_FALSE(m_GraphicalMap->IsSupplyDepotLayerOn()) << c.name;
        EXPECT_EQ(entry.m_AirBattleIcon.IsEmpty(), c.releasesIcons) << c.name;
        EXPECT_EQ(entry.m_ConvoySunkIcon.IsEmpty(), c.releasesIcons) << c.name;
    }

    // The country colours: the owner's, at full strength where the player
    // sees the province and at half elsewhere.
    const CColor& colour = m_Capital->GetOwner().GetCountry()->GetColor();
    // Intel 2 counts as seeing the province and gives alpha 1.0, while intel 1 gives 0.5. The
    // level is set for the local player, who owns this capital, so ownership alone does not give
    // full strength.
    const struct
    {
        int intel;
        float alpha;
    } strengths[] = {{2, 1.0f}, {1, 0.5f}};
    for (const auto& c : strengths)
    {
        m_Capital->SetIntelLevel(State().GetLocalTag(), c.intel);
        // The colours are worked out when the mode is shown, so it is shown again after each
        // change of intel.
        m_GraphicalMap->ShowCountryColors();
        EXPECT_EQ(entry.m_SecondaryColor, CColor(colour.m_R, colour.m_G, colour.m_B, c.alpha).ToARGB()) << c.intel;
        EXPECT_EQ(entry.m_PrimaryColor, entry.m_SecondaryColor) << c.intel;
    }
}

TEST_P(GraphicalMapWorldTest, EveryTypeNameTheMapLooksUpExists)
{
    // The graphics object of the fixture read every interface .gfx file.
    std::vector<std::string> names = {
        CGraphicalMap::CAPITAL_ICON,         CGraphicalMap::SUPPLY_DEPOT_ICON,    CGraphicalMap::OBJECTIVE_STRIP_ICON,
        CGraphicalMap::ALLIED_OBJECTIVE_ICON, CGraphicalMap::AIR_BOMBED_US_ICON,  CGraphicalMap::AIR_BOMBED_THEM_ICON,
        CGraphicalMap::AIR_BATTLE_ICON,      CGraphicalMap::AIR_BASE_ICON,        CGraphicalMap::ANTI_AIR_ICON,
        CGraphicalMap::CONVOY_RAIDED_ICON,   CGraphicalMap::CONVOY_SUNK_ICON,     CGraphicalMap::RAIDER_DEFENDED_ICON,
        CGraphicalMap::RAIDER_ATTACKED_ICON, CGraphicalMap::NAVAL_BASE_ICON,
    };
    // From here on the names are put together from a prefix and a key of the loaded rules, so a
    // building, weather type or resource added to the world is checked without a change to this
    // test.
    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    for (int index = 1; index < buildings.GetCount(); ++index)
        if (buildings.GetAt(index)->IsOnMap())
            names.push_back(CGraphicalMap::BUILDING_ICON_PREFIX + buildings.GetAt(index)->GetKey());
    for (int type = WEATHER_PARTIAL_CLOUD; type < WEATHER_TYPE_COUNT; ++type)
    {
        const std::string key = CWeather::GetTypeKeyText(type);
        // Each weather needs two types, the standing icon and the flat one with the suffix, as the
        // map switches between them with the view.
        names.push_back(key);
        names.push_back(key + CGraphicalMap::WEATHER_SIMPLE_SUFFIX);
    }
    // The map shows crude oil to rare materials; the world has one per goods.
    for (int goods = 0; goods < GOODS_TRADED_COUNT; ++goods)
        names.push_back(CGraphicalMap::RESOURCE_ICON_PREFIX + std::string(GetGoodsKey(goods)));
    const CStrategicResourceDataBase& resources = CStrategicResourceDataBase::GetInstance();
    // Without this, a database with no real resources would let the loop below pass without adding
    // a single name.
    ASSERT_GT(resources.GetCount(), 1);
    for (int index = 0; index < resources.GetCount(); ++index)
        if (resources.GetAt(index)->IsValid())
            names.push_back(CGraphicalMap::STRATEGIC_ICON_PREFIX + resources.GetAt(index)->GetTag());
    // Does not stop at the first miss, so one run lists every name that has no type.
    for (const std::string& name : names)
        EXPECT_NE(m_Graphics->GetTypes().Find3dType(name), nullptr) << name;
}

TEST_P(GraphicalMapWorldTest, MessageTextsRiseAndAreDeletedWhenFinished)
{
    auto* type = dynamic_cast<CAnimatedMapTextType*>(m_Graphics->GetTypes().Find3dType("test_rising_text"));
    ASSERT_NE(type, nullptr);
    CTextBlock block;
    CGraphicalProvince& entry = Entry(*m_GraphicalMap, *m_Capital);
    m_GraphicalMap->AddMapText(entry, type, block);
    ASSERT_EQ(entry.m_RunningTexts.size(), 1u);
    // The map deletes the text when it has finished, so this pointer must not be used after the
    // second frame below; the last checks look at the containers instead.
    CAnimatedMapText* text = entry.m_RunningTexts.front();
    EXPECT_TRUE(text->IsVisible());
    const C3dObjectGroup& texts = m_GraphicalMap->GetGroup(CGraphicalMap::MESSAGE_TEXT_GROUP);
    EXPECT_EQ(texts.GetObjects().size(), 1u);
    // Speed 0 (index 0) advances by 1 a frame: height 2.0, not finished;
    // the next frame finishes it and it goes.
    State().SetSpeed(0);
    RunFrames(*m_GraphicalMap, entry, 1);
    ASSERT_EQ(entry.m_RunningTexts.size(), 1u);
    // The step of 1 brings it here from a starting height of 1.0. Reaching 2.0 does not yet finish
    // the text; that takes the next update.
    EXPECT_FLOAT_EQ(text->GetHeight(), 2.0f);
    EXPECT_FALSE(text->IsFinished());
    RunFrames(*m_GraphicalMap, entry, 1);
    EXPECT_TRUE(entry.m_RunningTexts.empty());
    EXPECT_TRUE(texts.GetObjects().empty());
}

TEST_P(GraphicalMapWorldTest, AnimatedMapTextFadesInItsLastQuarter)
{
    auto* type = dynamic_cast<CAnimatedMapTextType*>(m_Graphics->GetTypes().Find3dType("test_rising_text"));
    ASSERT_NE(type, nullptr);
    CTextBlock block;
    // With an end height of 2.0 the last quarter runs from 1.5 to 2.0. At 1.75 half of it is left:
    // alpha is (2.0 - 1.75) / 0.5 = 0.5, while the scale has grown by the other half to 1.5. At
    // 2.0 the text is fully faded and twice its size.
    const struct
    {
        float height;
        float alpha;
        float scale;
    } cases[] = {{1.5f, 1.0f, 1.0f}, {1.75f, 0.5f, 1.5f}, {2.0f, 0.0f, 2.0f}};
    for (const auto& c : cases)
    {
        CAnimatedMapText text(*m_Graphics, nullptr, block, type, c.height, 2.0f, false);
        // Setting the progress to its own value makes the text work out alpha, scale and offset
        // for the height it was made with, without moving it on.
        text.SetProgress(text.GetProgress());
        EXPECT_FLOAT_EQ(text.GetHeight(), c.height);
        EXPECT_FLOAT_EQ(text.GetAlpha(), c.alpha) << c.height;
        EXPECT_FLOAT_EQ(text.GetTextScale(), c.scale) << c.height;
        EXPECT_FLOAT_EQ(text.GetOffset().y, c.height * CAnimatedMapText::RISE);
        EXPECT_EQ(text.GetTextFormat(), CAnimatedMapText::RISING_FORMAT);
    }
    // In fixed mode the text stands at the type's offset and scale and only fades.
    CAnimatedMapText fixed(*m_Graphics, nullptr, block, type, 1.75f, 2.0f, true);
    // Same height as the middle row above, so the fade must again give 0.5 although offset and
    // scale now come from the type.
    fixed.SetProgress(fixed.GetProgress());
    EXPECT_FLOAT_EQ(fixed.GetOffset().y, type->GetPosition()[1]);
    EXPECT_FLOAT_EQ(fixed.GetTextScale(), type->GetScale());
    EXPECT_FLOAT_EQ(fixed.GetAlpha(), 0.5f);
}

TEST_P(GraphicalMapWorldTest, IconsDrawInTheirOrderAndTheTopGroupOverAClearedDepth)
{
    ASSERT_NE(m_Recording, nullptr);
    CSettings::GetInstance().GetMapRenderingOptions().m_CounterDistance = 100.0f;
    m_Graphics->GetSettings().SetShadows(true);
    // The counter distance is 100: a camera at 120 is beyond it and gets no shadows, one at 90
    // does, with the shadow setting on both times.
    const struct
    {
        float height;
        bool shadow;
    } cases[] = {{120.0f, false}, {90.0f, true}};
    for (const auto& c : cases)
    {
        m_GraphicalMap->GetCamera().SetHeight(c.height);
        EXPECT_EQ(m_GraphicalMap->DrawsTerrainShadow(), c.shadow) << c.height;
        EXPECT_EQ(m_GraphicalMap->CastsShadow(), c.shadow) << c.height;
    }
    m_Graphics->GetSettings().SetShadows(false);
    // The camera is still at 90 from the last row, so the setting alone turns the shadow off here.
    EXPECT_FALSE(m_GraphicalMap->DrawsTerrainShadow());

    const auto depthClears = [this] {
        std::vector<std::string> clears = m_Recording->GetRecordsStartingWith("CLEAR 6 ");
        return clears.size();
    };
    // Emptied before each drawing, so the count covers one call only.
    m_Recording->ClearRecords();
    m_GraphicalMap->RenderMapIcons();
    EXPECT_EQ(depthClears(), 1u);
    // With the top group hidden the clear must go too: it is made for that group alone, so that
    // its objects are drawn over the rest of the map.
    m_GraphicalMap->GetGroup(CGraphicalMap::TOP_GROUP).SetShown(false);
    m_Recording->ClearRecords();
    m_GraphicalMap->RenderMapIcons();
    EXPECT_EQ(depthClears(), 0u);
}


TEST_P(GraphicalMapWorldTest, AnAvatarMovedToAProvinceStandsOnItsPickObjectWithItsAttachments)
{
    // Both groups are declared before the avatar, which is given pointers to them; locals are
    // destroyed in reverse order, so the groups outlive it.
    C3dObjectGroup models;
    C3dObjectGroup counters;
    CKvnAvatar avatar("GenericInfantry", 2, *m_Graphics, &models, &counters, nullptr);
    ASSERT_NE(avatar.GetModel(), nullptr);
    avatar.AttachGun("Generic", "Gun1");
    avatar.AttachHelmet("Generic", "Helmet1");
    const CGraphicalProvince& entry = Entry(*m_GraphicalMap, *m_Capital);
    ASSERT_NE(entry.m_pCollisionObject, nullptr);
    const CGraphicalObject* pickObject = entry.m_pCollisionObject;

    avatar.MoveToProvince(*m_GraphicalMap, m_Capital->GetProvinceID());
    EXPECT_EQ(avatar.GetProvince(), m_Capital->GetProvinceID());
    EXPECT_EQ(avatar.GetParent(), pickObject);
    // An attachment slot may be null, so empty ones are skipped. The others must hang on the pick
    // object like the avatar itself, or they would stay behind when it moves.
    for (C3dObject* attachment : avatar.GetAttachments())
        if (attachment != nullptr)
            EXPECT_EQ(attachment->GetParent(), pickObject);
    const SMatrix& pick = pickObject->GetWorldMatrix();
    // The world position is the avatar's local offset plus the pick object's position, which shows
    // that the world matrix was brought up to date by the move. Only x and z are compared, not the
    // height.
    EXPECT_FLOAT_EQ(avatar.GetWorldMatrix().m[3][0], avatar.GetLocalMatrix().m[3][0] + pick.m[3][0]);
    EXPECT_FLOAT_EQ(avatar.GetWorldMatrix().m[3][2], avatar.GetLocalMatrix().m[3][2] + pick.m[3][2]);

    // Provinces without an entry leave it where it stands.
    const auto entries = static_cast<int>(m_GraphicalMap->GetProvinceManager().GetProvinceEntries().size());
    // A negative ID, the unused province 0 and the first ID past the end of the list. Each must be
    // refused, leaving the avatar's province and parent as the successful move set them.
    for (const int province : {-1, 0, entries})
    {
        EXPECT_FALSE(m_GraphicalMap->PlaceInProvince(province, avatar, false)) << province;
        avatar.MoveToProvince(*m_GraphicalMap, province);
        EXPECT_EQ(avatar.GetProvince(), m_Capital->GetProvinceID());
        EXPECT_EQ(avatar.GetParent(), pickObject);
    }
}

// Gives the suite its world size, which the setup reads as the test parameter. Only the tiny world
// is used, and the size's name ends each test's name.
INSTANTIATE_TEST_SUITE_P(Tiny, GraphicalMapWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
