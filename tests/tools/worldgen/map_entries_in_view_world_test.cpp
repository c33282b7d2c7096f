// The map's frame updates only the province entries in or near the view, on
// the default generated world's whole map (quads and all) on the recording
// device: what the frames draw is what they drew when every entry was
// updated every frame, through a camera that leaves a capital while it
// changes (its owner, its weather, its stack on the move, a unit that walks
// in from the view, a text rising beside it) and comes back; and an entry
// that comes back after a short
// absence shows its new owner's state in its first frame back, while an
// entry out of view is left as it was.

#include "graphical_map_world_fixture.h"

#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "application/map_camera.h"
#include "graphics/3d_object.h"
#include "graphics/3d_object_group.h"
#include "graphics/map_text_types.h"
#include "graphics/object_type_tables.h"
#include "gui/animated_map_text.h"
#include "map/adjacency.h"
#include "map/province_template.h"
#include "map/weather.h"
#include "maprender/province_collision_object.h"
#include "maprender/province_manager.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
// The camera's height over the map: low enough that a province half the
// map away is far out of view.
constexpr float VIEW_HEIGHT = 80.0f;

class MapEntriesInViewWorldTest : public GraphicalMapWorldFixture
{
protected:
    void SetUp() override
    {
        OwnerAreaWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        m_SavedOptions = CSettings::GetInstance().GetMapRenderingOptions();
        // Every layer drawn, whatever map mode or front end an earlier test
        // of the program left behind.
        CMapRenderingOptions& options = CSettings::GetInstance().GetMapRenderingOptions();
        options.m_LayerMask = CMapRenderingOptions::ALL_LAYERS;
        options.m_MapModeLayerMask = CMapRenderingOptions::ALL_LAYERS;
        m_Graphics = MakeRecordingGraphics();
        ReadInterfaceTypes(*m_Graphics);
        const std::string text = "objectTypes = { animatedmaptext = { name = \"test_slow_text\" speed = 0.02 } }";
        CReader reader(CReader::UNNAMED_SESSION,
                       new CTextLexer(new CMemoryStream(new CByteBuffer(text.data(), text.size()), CStream::TYPE_TEXT,
                                                        true),
                                      true));
        m_Graphics->GetTypes().Read(reader);
        m_Graphics->GetTypes().LoadAllTypes();
        State().SetSpeed(0);
        for (CProvince* province : LandInPlay())
        {
            CCountry* owner = province->GetOwner().GetCountry();
            const int id = province->GetProvinceID();
            if (owner != nullptr && id > 0 && province->GetController() == province->GetOwner() &&
                owner->GetActingCapital() == id)
            {
                m_Capital = province;
                m_Owner = owner;
                break;
            }
        }
        ASSERT_NE(m_Capital, nullptr);
        for (CCountry* country : Countries())
            if (country != m_Owner && m_Other == nullptr)
                m_Other = country;
        ASSERT_NE(m_Other, nullptr);
        State().SetLocalTag(m_Owner->GetTag());
    }

    void TearDown() override
    {
        m_GraphicalMap.reset();
        m_Units.Clear();
        GraphicalMapWorldFixture::TearDown();
    }

    // The whole map, quads and all.
    CGraphicalMap& MakeWholeMap(bool everyEntry)
    {
        m_GraphicalMap.reset();
        m_GraphicalMap = std::make_unique<CGraphicalMap>(*m_Graphics, *m_Map, nullptr);
        m_GraphicalMap->GetProvinceManager().SetUpdatingEveryEntry(everyEntry);
        m_GraphicalMap->SetWeatherLayer(true);
        return *m_GraphicalMap;
    }

    // The camera over the capital, or half the map east of it.
    void Look(bool away)
    {
        CMapCamera& camera = m_GraphicalMap->GetCamera();
        const CProvinceTemplate& place = *m_Capital->GetTemplate();
        const float width = static_cast<float>(m_Map->GetWidth());
        float x = static_cast<float>(place.GetCentreX()) + (away ? width / 2.0f : 0.0f);
        if (x >= width)
            x -= width;
        camera.m_X = x;
        camera.m_Z = static_cast<float>(place.GetCentreY()) - 20.0f;
        camera.m_Height = VIEW_HEIGHT;
        camera.ApplyHeight();
    }

    bool InView(const CProvince& province) const
    {
        const std::vector<int>& ids = m_GraphicalMap->GetProvinceManager().GetEntriesInView();
        return std::binary_search(ids.begin(), ids.end(), province.GetProvinceID());
    }

    CGraphicalProvince& Entry(const CProvince& province) const
    {
        return *m_GraphicalMap->GetProvinceManager()
                    .GetProvinceEntries()[static_cast<std::size_t>(province.GetProvinceID())];
    }

    CUnit& MakeDivision(CProvince& place)
    {
        std::unique_ptr<CUnit> made = CUnit::Create(LEVEL_DIVISION);
        made->SetOwner(m_Owner->GetTag());
        made->RegisterId(CUnit::TakeNewId());
        CUnit& unit = m_Units.Add(std::move(made));
        Place(unit, place);
        return unit;
    }

    static void Place(CUnit& unit, CProvince& place)
    {
        unit.SetLocation(&place);
        unit.SetIntelLevel(9);
    }

    static void SetRain(CProvince& province, bool rain)
    {
        CWeather& weather = province.GetWeather();
        weather.SetTemperature(CFixedPoint(20));
        weather.SetWindSpeed(CFixedPoint(0));
        weather.SetPrecipitation(CFixedPoint(rain ? 1000 : 0));
        weather.SetCloudCoverage(CFixedPoint(0));
        province.SetWeatherChanged(true);
    }

    // The land province in play nearest the far camera's point, and one
    // beside the capital.
    CProvince* FindFarLand() const
    {
        const CProvinceTemplate& place = *m_Capital->GetTemplate();
        const int width = m_Map->GetWidth();
        const int x = (place.GetCentreX() + width / 2) % width;
        CProvince* nearest = nullptr;
        long best = 0;
        for (CProvince* province : LandInPlay())
        {
            const long dx = province->GetTemplate()->GetCentreX() - x;
            const long dz = province->GetTemplate()->GetCentreY() - place.GetCentreY();
            if (nearest == nullptr || dx * dx + dz * dz < best)
            {
                nearest = province;
                best = dx * dx + dz * dz;
            }
        }
        return nearest;
    }
    CProvince* FindNeighbour() const
    {
        for (const SAdjacency& adjacency : m_Capital->GetTemplate()->GetAdjacencies())
            if (CProvince* province = State().GetProvince(adjacency.m_Neighbour);
                province != nullptr && IsLandInPlay(*province))
                return province;
        return nullptr;
    }

    static std::string Describe(const C3dObject& object)
    {
        const auto* typed = dynamic_cast<const C3dVisibleObject*>(&object);
        std::ostringstream line;
        line << (typed != nullptr && typed->GetType() != nullptr ? typed->GetType()->GetName() : typeid(object).name())
             << " " << object.IsDrawable() << " " << object.GetFrameOverride();
        if (const auto* text = dynamic_cast<const CAnimatedMapText*>(&object))
            line << " " << text->GetProgress();
        return line.str();
    }

    static void DescribeTree(const CGraphicalObject& parent, int depth, std::ostringstream& look)
    {
        for (const CGraphicalObject* child = parent.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        {
            if (const auto* object = dynamic_cast<const C3dObject*>(child))
                look << std::string(static_cast<std::size_t>(depth), ' ') << Describe(*object) << "\n";
            DescribeTree(*child, depth + 1, look);
        }
    }

    // What the frame draws: every group's draw list, each object by its
    // province; and what the entries in view hold for the layers a map mode
    // shows, each entry's tree of objects.
    std::string DrawnLook() const
    {
        std::ostringstream look;
        for (int g = 0; g < CGraphicalMap::GROUP_COUNT; ++g)
            for (const C3dObject* object : m_GraphicalMap->GetGroup(g).GetDrawList())
            {
                int province = 0;
                for (const CGraphicalObject* up = object; up != nullptr && province == 0; up = up->GetParent())
                    if (const auto* pick = dynamic_cast<const CProvinceCollisionObject*>(up))
                        province = pick->GetIndex();
                look << g << " " << province << " " << Describe(*object) << "\n";
            }
        const CProvinceManager& manager = m_GraphicalMap->GetProvinceManager();
        for (const int id : manager.GetEntriesInView())
        {
            look << "entry " << id << "\n";
            DescribeTree(*manager.GetProvinceEntries()[static_cast<std::size_t>(id)]->m_pCollisionObject, 1, look);
        }
        return look.str();
    }

    CProvince* m_Capital = nullptr;
    CCountry* m_Owner = nullptr;
    CCountry* m_Other = nullptr;
    COwnedUnits m_Units;
};
} // namespace

// The camera stays over the capital, goes half the map away for forty
// frames while the capital changes hands and starts to rain, a text rises
// over its neighbour and a unit walks to it from a province in view, and
// comes back:
// every frame draws the same with only the entries in view updated as with
// every entry updated every frame.
TEST_P(MapEntriesInViewWorldTest, WhatIsDrawnIsWhatEveryEntryUpdatedDrew)
{
    auto* textType = dynamic_cast<CAnimatedMapTextType*>(m_Graphics->GetTypes().Find3dType("test_slow_text"));
    ASSERT_NE(textType, nullptr);
    CProvince* neighbour = FindNeighbour();
    ASSERT_NE(neighbour, nullptr);
    // A stack of three on the move: its front unit passes on every frame.
    std::vector<CUnit*> stack;
    for (int i = 0; i < 3; ++i)
    {
        stack.push_back(&MakeDivision(*m_Capital));
        stack.back()->SetPath({neighbour->GetProvinceID()}, true);
    }
    CProvince* farLand = FindFarLand();
    ASSERT_NE(farLand, nullptr);
    CUnit& walker = MakeDivision(*farLand);

    const auto run = [&](bool everyEntry, std::vector<std::string>& looks, std::vector<std::size_t>& updated) {
        CGraphicalMap& map = MakeWholeMap(everyEntry);
        m_Capital->ChangeOwner(m_Owner->GetTag());
        m_Owner->SetActingCapital(m_Capital->GetProvinceID());
        SetRain(*m_Capital, false);
        Place(walker, *farLand);
        for (int frame = 0; frame < 80; ++frame)
        {
            Look(frame >= 20 && frame < 60);
            if (frame == 25)
            {
                m_Capital->ChangeOwner(m_Other->GetTag());
                SetRain(*m_Capital, true);
                map.AddMapText(Entry(*neighbour), textType, CTextBlock());
            }
            if (frame == 35)
                Place(walker, *m_Capital);
            map.Update();
            if (frame == 0)
            {
                ASSERT_TRUE(InView(*m_Capital));
                ASSERT_TRUE(InView(*neighbour));
                ASSERT_FALSE(InView(*farLand));
            }
            if (frame == 20)
            {
                ASSERT_FALSE(InView(*m_Capital));
                ASSERT_FALSE(InView(*neighbour));
                ASSERT_TRUE(InView(*farLand));
            }
            looks.push_back(DrawnLook());
            updated.push_back(map.GetProvinceManager().GetEntriesUpdated());
        }
        m_GraphicalMap.reset();
    };
    std::vector<std::string> every;
    std::vector<std::size_t> everyUpdated;
    run(true, every, everyUpdated);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::string> inView;
    std::vector<std::size_t> inViewUpdated;
    run(false, inView, inViewUpdated);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(every.size(), inView.size());
    for (std::size_t frame = 0; frame < every.size(); ++frame)
    {
        EXPECT_EQ(inView[frame], every[frame]) << "frame " << frame;
        EXPECT_LT(inViewUpdated[frame], everyUpdated[frame]) << "frame " << frame;
    }
    // The views hold what changed: the capital's icon, the rain, the text.
    const std::string capital = " " + std::to_string(m_Capital->GetProvinceID()) + " capital ";
    EXPECT_NE(inView[19].find(capital + "1"), std::string::npos) << inView[19];
    EXPECT_NE(inView[60].find(capital + "0"), std::string::npos) << inView[60];
    EXPECT_NE(inView[60].find(" weather_rain 1"), std::string::npos) << inView[60];
    EXPECT_NE(inView[60].find("test_slow_text"), std::string::npos) << inView[60];
    for (const SWorldLogLine& line : m_Log)
        if (line.m_Category == LOG_CATEGORY_ERROR || line.m_Category == LOG_CATEGORY_VALKENRATH_ERROR)
            ADD_FAILURE() << line.m_Text;
}

// The capital leaves the view right after its icon frame, changes hands and
// starts to rain while away, and is back two frames later, before its next
// icon frame: it is not updated while away (its frame counter, its icons and
// the weather flag stay as they were), and its first frame back shows the
// capital icon hidden and the rain, its icon frame still in its place.
TEST_P(MapEntriesInViewWorldTest, AnEntryBackInViewShowsWhatChangedWhileAway)
{
    SetRain(*m_Capital, false);
    CGraphicalMap& map = MakeWholeMap(false);
    CGraphicalProvince& entry = Entry(*m_Capital);
    Look(false);
    for (int frame = 0; frame < CGraphicalProvince::ICON_FRAMES || entry.m_FrameCounter != 0; ++frame)
        map.Update();
    ASSERT_FALSE(entry.m_CapitalIcon.IsEmpty());
    ASSERT_TRUE(entry.m_CapitalIcon.m_pObject->IsVisible());
    EXPECT_TRUE(entry.m_WeatherIcon.IsEmpty());
    EXPECT_EQ(map.GetProvinceManager().GetEntriesUpdated(), map.GetProvinceManager().GetEntriesInView().size());

    Look(true);
    map.Update();
    ASSERT_FALSE(InView(*m_Capital));
    const std::uint32_t updatedFrame = entry.m_UpdatedFrame;
    m_Capital->ChangeOwner(m_Other->GetTag());
    SetRain(*m_Capital, true);
    map.Update();
    EXPECT_EQ(entry.m_UpdatedFrame, updatedFrame);
    EXPECT_EQ(entry.m_FrameCounter, 0);
    EXPECT_TRUE(entry.m_CapitalIcon.m_pObject->IsVisible());
    EXPECT_TRUE(entry.m_WeatherIcon.IsEmpty());
    EXPECT_TRUE(m_Capital->IsWeatherChanged());

    Look(false);
    map.Update();
    ASSERT_TRUE(InView(*m_Capital));
    ASSERT_FALSE(entry.m_CapitalIcon.IsEmpty());
    EXPECT_FALSE(entry.m_CapitalIcon.m_pObject->IsVisible());
    const std::deque<C3dObject*>& drawn = map.GetGroup(CGraphicalMap::PROVINCE_ICON_GROUP).GetDrawList();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), entry.m_CapitalIcon.m_pObject), drawn.end());
    ASSERT_FALSE(entry.m_WeatherIcon.IsEmpty());
    EXPECT_TRUE(entry.m_WeatherIcon.m_pObject->IsVisible());
    EXPECT_EQ(entry.m_WeatherIcon.m_pObject->GetParent(), entry.m_pCollisionObject);
    EXPECT_FALSE(m_Capital->IsWeatherChanged());
    EXPECT_EQ(entry.m_FrameCounter, 3) << "three frames after its icon frame";
}

// The tiny world's map lies in view whole: the default one has room to
// leave.
INSTANTIATE_TEST_SUITE_P(Default, MapEntriesInViewWorldTest, ::testing::Values(EWorldSize::DEFAULT),
                         WorldSizeTestName);
