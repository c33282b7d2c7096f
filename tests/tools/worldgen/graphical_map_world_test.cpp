// The graphical map on the tiny generated world: the province entries'
// capital, building and weather icons over their fifteen-frame stagger, a
// province that loses its controller, a type the .gfx files lack, the rising
// message texts, the groups drawn after the map on the recording device, and a
// unit avatar moved onto a province.

#include "area_world_fixture.h"

#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "application/interface_types.h"
#include "graphics/3d_object.h"
#include "graphics/3d_object_group.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "graphics/map_text_types.h"
#include "graphics/object_type_tables.h"
#include "gui/animated_map_text.h"
#include "map/building.h"
#include "map/weather.h"
#include "mapobjects/kvn_avatar.h"
#include "mapobjects/orv_graphics.h"
#include "maprender/province_collision_object.h"
#include "maprender/province_manager.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "rules/game_settings.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class GraphicalMapWorldTest : public OwnerAreaWorldTest
{
protected:
    EWorldStart GetWorldStart() const override { return EWorldStart::PEACE; }

    void SetUp() override
    {
        OwnerAreaWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        m_SavedOptions = CSettings::GetInstance().GetMapRenderingOptions();
        m_Settings.SetFullScreen(false);
        m_Graphics = MakeGraphics();
        ReadInterfaceTypes(*m_Graphics);
        ReadTypes("objectTypes = { animatedmaptext = { name = \"test_rising_text\" speed = 1.0 } }");
        m_GraphicalMap = std::make_unique<CGraphicalMap>(*m_Graphics, *m_Map, CGraphicalMap::SEntriesOnly{});
        m_Capital = FindCapital();
        ASSERT_NE(m_Capital, nullptr);
        State().SetLocalTag(m_Capital->GetOwner());
        m_Log.clear();
    }

    void TearDown() override
    {
        m_GraphicalMap.reset();
        m_Graphics.reset();
        CSettings::GetInstance().GetMapRenderingOptions() = m_SavedOptions;
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->SetLocalTag(CCountryTag());
        OwnerAreaWorldTest::TearDown();
    }

    std::unique_ptr<COrvGraphics> MakeGraphics()
    {
        auto graphics =
            std::make_unique<COrvGraphics>(nullptr, m_Settings, [this](const SPresentParameters& parameters, int) {
                m_Recording = new CRecordingDevice(parameters);
                return std::unique_ptr<CDevice>(m_Recording);
            });
        graphics->SetSleepFunction([](int) {});
        return graphics;
    }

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
        for (CProvince* province : LandInPlay())
        {
            const CCountry* owner = province->GetOwner().GetCountry();
            if (owner != nullptr && province->GetController().IsValid() &&
                owner->GetActingCapital() == province->GetProvinceID())
                return province;
        }
        return nullptr;
    }

    CGraphicalProvince& Entry(CGraphicalMap& map, const CProvince& province)
    {
        return *map.GetProvinceManager().GetProvinceEntries()[static_cast<std::size_t>(province.GetProvinceID())];
    }

    // Enough frames for every entry to reach its icon frame.
    void RunFrames(CGraphicalMap& map, CGraphicalProvince& entry, int frames = CGraphicalProvince::ICON_FRAMES)
    {
        for (int i = 0; i < frames; ++i)
            map.UpdateProvince(entry, *m_Graphics, false);
    }

    static std::string TypeName(const SIconSlot& slot)
    {
        const auto* object = dynamic_cast<const C3dVisibleObject*>(slot.m_pObject);
        return object != nullptr && object->GetType() != nullptr ? object->GetType()->GetName() : "";
    }

    CGraphicsSettings m_Settings{800, 600};
    std::unique_ptr<COrvGraphics> m_Graphics;
    CRecordingDevice* m_Recording = nullptr;
    std::unique_ptr<CGraphicalMap> m_GraphicalMap;
    CProvince* m_Capital = nullptr;
    CMapRenderingOptions m_SavedOptions;
};
} // namespace

TEST_P(GraphicalMapWorldTest, EntriesRebuildTheirIconsOnceInFifteenFrames)
{
    const std::vector<CGraphicalProvince*>& entries = m_GraphicalMap->GetProvinceManager().GetProvinceEntries();
    // Consecutive provinces take consecutive frames.
    ASSERT_GT(entries.size(), 3u);
    EXPECT_EQ((entries[2]->m_FrameCounter - entries[1]->m_FrameCounter + 15) % 15, 1);

    CGraphicalProvince& entry = Entry(*m_GraphicalMap, *m_Capital);
    RunFrames(*m_GraphicalMap, entry, 1);
    RunFrames(*m_GraphicalMap, entry);
    ASSERT_FALSE(entry.m_CapitalIcon.IsEmpty());
    EXPECT_EQ(TypeName(entry.m_CapitalIcon), "capital");
    EXPECT_TRUE(entry.m_CapitalIcon.m_pObject->IsVisible());
    const C3dObjectGroup& icons = m_GraphicalMap->GetGroup(CGraphicalMap::PROVINCE_ICON_GROUP);
    EXPECT_NE(icons.FindObject(entry.m_CapitalIcon.m_pObject), icons.GetObjects().end());

    // Every building on the map qualifies; one whose type is not on the map
    // never gets an icon.
    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    for (int index = 1; index < buildings.GetCount(); ++index)
    {
        const CBuilding& type = *buildings.GetAt(index);
        m_Capital->SetBuildingLevel(type, CFixedPoint(1), false);
    }
    m_Capital->GetTemplate()->SetBuildingsChanged(true);
    RunFrames(*m_GraphicalMap, entry);
    for (int index = 1; index < buildings.GetCount(); ++index)
    {
        const CBuilding& type = *buildings.GetAt(index);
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
    m_Capital->ChangeController(CCountryTag());
    RunFrames(*m_GraphicalMap, entry, 1);
    EXPECT_TRUE(entry.m_CapitalIcon.IsEmpty());
    EXPECT_TRUE(entry.m_BuildingIcons.empty());
    EXPECT_EQ(entry.m_Tag.ToString(), "NON");
    EXPECT_TRUE(m_GraphicalMap->GetGroup(CGraphicalMap::PROVINCE_ICON_GROUP).GetObjects().empty());
    for (const SWorldLogLine& line : m_Log)
        ADD_FAILURE() << line.m_Text;
}

TEST_P(GraphicalMapWorldTest, WeatherIconFollowsTheKeyAndTheFlatView)
{
    CGraphicalProvince& entry = Entry(*m_GraphicalMap, *m_Capital);
    CWeather& weather = m_Capital->GetWeather();
    weather.SetTemperature(CFixedPoint(20));
    weather.SetWindSpeed(CFixedPoint(0));
    weather.SetPrecipitation(CFixedPoint(1000));
    ASSERT_STREQ(CWeather::GetTypeKeyText(weather.GetTypeKey()), "weather_rain");
    // The layer is off until the weather is shown.
    RunFrames(*m_GraphicalMap, entry, 2);
    EXPECT_TRUE(entry.m_WeatherIcon.IsEmpty());
    m_GraphicalMap->SetWeatherLayer(true);
    RunFrames(*m_GraphicalMap, entry, 2);
    ASSERT_FALSE(entry.m_WeatherIcon.IsEmpty());
    EXPECT_EQ(TypeName(entry.m_WeatherIcon), "weather_rain");
    CSettings::GetInstance().GetMapRenderingOptions().m_AlwaysCounters = true;
    RunFrames(*m_GraphicalMap, entry, 2);
    EXPECT_EQ(TypeName(entry.m_WeatherIcon), "weather_rain_simple");
    EXPECT_EQ(m_GraphicalMap->GetGroup(CGraphicalMap::WEATHER_ICON_GROUP).GetObjects().size(), 1u);
    // Clear sky takes the icon away.
    weather.SetPrecipitation(CFixedPoint(0));
    weather.SetCloudCoverage(CFixedPoint(0));
    RunFrames(*m_GraphicalMap, entry, 2);
    EXPECT_TRUE(entry.m_WeatherIcon.IsEmpty());
    EXPECT_TRUE(m_GraphicalMap->GetGroup(CGraphicalMap::WEATHER_ICON_GROUP).GetObjects().empty());
}

TEST_P(GraphicalMapWorldTest, MissingTypesMakeNoIconAndAreNamedOnce)
{
    // A graphics object that read no .gfx file has none of the types.
    m_GraphicalMap.reset();
    m_Graphics = MakeGraphics();
    m_GraphicalMap = std::make_unique<CGraphicalMap>(*m_Graphics, *m_Map, CGraphicalMap::SEntriesOnly{});
    CGraphicalProvince& entry = Entry(*m_GraphicalMap, *m_Capital);
    m_Log.clear();
    RunFrames(*m_GraphicalMap, entry, 2 * CGraphicalProvince::ICON_FRAMES);
    m_GraphicalMap->SetAirBattleIcon(entry, 3);
    m_GraphicalMap->SetAirBattleIcon(entry, 3);
    EXPECT_TRUE(entry.m_CapitalIcon.IsEmpty());
    EXPECT_TRUE(entry.m_AirBattleIcon.IsEmpty());
    const auto count = [this](const std::string& name) {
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
    const C3dObject* made = entry.m_AirBattleIcon.m_pObject;
    m_GraphicalMap->SetAirBattleIcon(entry, 3);
    EXPECT_EQ(entry.m_AirBattleIcon.m_pObject, made) << "an existing icon stays";
    m_GraphicalMap->SetAirBattleIcon(entry, 0);
    EXPECT_TRUE(entry.m_AirBattleIcon.IsEmpty());
    EXPECT_TRUE(icons.GetObjects().empty());

    const struct
    {
        int level;
        float scale;
    } cases[] = {{3, 1.4f}, {1, 1.0f}};
    for (const auto& c : cases)
    {
        m_GraphicalMap->SetAirBaseIcon(entry, c.level);
        ASSERT_FALSE(entry.m_AirBaseIcon.IsEmpty());
        const SMatrix& local = entry.m_AirBaseIcon.m_pObject->GetLocalMatrix();
        EXPECT_FLOAT_EQ(local.m[0][0], c.scale) << c.level;
        EXPECT_FLOAT_EQ(local.m[1][1], c.scale) << c.level;
    }
    m_GraphicalMap->SetAirBaseIcon(entry, 0);
    EXPECT_TRUE(entry.m_AirBaseIcon.IsEmpty());
}

TEST_P(GraphicalMapWorldTest, MessageTextsRiseAndAreDeletedWhenFinished)
{
    auto* type = dynamic_cast<CAnimatedMapTextType*>(m_Graphics->GetTypes().Find3dType("test_rising_text"));
    ASSERT_NE(type, nullptr);
    CTextBlock block;
    CGraphicalProvince& entry = Entry(*m_GraphicalMap, *m_Capital);
    m_GraphicalMap->AddMapText(entry, type, block);
    ASSERT_EQ(entry.m_RunningTexts.size(), 1u);
    CAnimatedMapText* text = entry.m_RunningTexts.front();
    EXPECT_TRUE(text->IsVisible());
    const C3dObjectGroup& texts = m_GraphicalMap->GetGroup(CGraphicalMap::MESSAGE_TEXT_GROUP);
    EXPECT_EQ(texts.GetObjects().size(), 1u);
    // Speed 0 (index 0) advances by 1 a frame: height 2.0, not finished;
    // the next frame finishes it and it goes.
    State().SetSpeed(0);
    RunFrames(*m_GraphicalMap, entry, 1);
    ASSERT_EQ(entry.m_RunningTexts.size(), 1u);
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
    const struct
    {
        float height;
        float alpha;
        float scale;
    } cases[] = {{1.5f, 1.0f, 1.0f}, {1.75f, 0.5f, 1.5f}, {2.0f, 0.0f, 2.0f}};
    for (const auto& c : cases)
    {
        CAnimatedMapText text(*m_Graphics, nullptr, block, type, c.height, 2.0f, false);
        text.SetProgress(text.GetProgress());
        EXPECT_FLOAT_EQ(text.GetHeight(), c.height);
        EXPECT_FLOAT_EQ(text.GetAlpha(), c.alpha) << c.height;
        EXPECT_FLOAT_EQ(text.GetTextScale(), c.scale) << c.height;
        EXPECT_FLOAT_EQ(text.GetOffset().y, c.height * CAnimatedMapText::RISE);
        EXPECT_EQ(text.GetTextFormat(), CAnimatedMapText::RISING_FORMAT);
    }
    // In fixed mode the text stands at the type's offset and scale and only fades.
    CAnimatedMapText fixed(*m_Graphics, nullptr, block, type, 1.75f, 2.0f, true);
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
    EXPECT_FALSE(m_GraphicalMap->DrawsTerrainShadow());

    const auto depthClears = [this] {
        std::vector<std::string> clears = m_Recording->GetRecordsStartingWith("CLEAR 6 ");
        return clears.size();
    };
    m_Recording->ClearRecords();
    m_GraphicalMap->RenderMapIcons();
    EXPECT_EQ(depthClears(), 1u);
    m_GraphicalMap->GetGroup(CGraphicalMap::TOP_GROUP).SetShown(false);
    m_Recording->ClearRecords();
    m_GraphicalMap->RenderMapIcons();
    EXPECT_EQ(depthClears(), 0u);
}


TEST_P(GraphicalMapWorldTest, AnAvatarMovedToAProvinceStandsOnItsPickObjectWithItsAttachments)
{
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
    for (C3dObject* attachment : avatar.GetAttachments())
        if (attachment != nullptr)
            EXPECT_EQ(attachment->GetParent(), pickObject);
    const SMatrix& pick = pickObject->GetWorldMatrix();
    EXPECT_FLOAT_EQ(avatar.GetWorldMatrix().m[3][0], avatar.GetLocalMatrix().m[3][0] + pick.m[3][0]);
    EXPECT_FLOAT_EQ(avatar.GetWorldMatrix().m[3][2], avatar.GetLocalMatrix().m[3][2] + pick.m[3][2]);

    // Provinces without an entry leave it where it stands.
    const auto entries = static_cast<int>(m_GraphicalMap->GetProvinceManager().GetProvinceEntries().size());
    for (const int province : {-1, entries})
    {
        avatar.MoveToProvince(*m_GraphicalMap, province);
        EXPECT_EQ(avatar.GetProvince(), m_Capital->GetProvinceID());
        EXPECT_EQ(avatar.GetParent(), pickObject);
    }
}

INSTANTIATE_TEST_SUITE_P(Tiny, GraphicalMapWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
