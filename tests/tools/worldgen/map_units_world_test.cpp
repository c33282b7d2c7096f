// Units on the graphical map of the tiny generated world: the avatars the
// map makes for them, which of a stack shows, and what a click picks: the
// stack's units in turn, the province above the unit height.

#include "graphical_map_world_fixture.h"

#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "application/interface_types.h"
#include "application/map_console_hooks.h"
#include "application/unit_map_graphics.h"
#include "console/console_command_table.h"
#include "console/console_switches.h"
#include "country/country.h"
#include "core/list.h"
#include "graphics/device/d3d_maths.h"
#include "graphics/3d_object_group.h"
#include "graphics/actor_object.h"
#include "mapobjects/counter_object.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "map/province_template.h"
#include "mapobjects/kvn_avatar.h"
#include "mapobjects/orv_graphics.h"
#include "maprender/province_collision_object.h"
#include "maprender/province_manager.h"
#include "rules/game_settings.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <algorithm>
#include <vector>

namespace
{
class MapUnitsWorldTest : public GraphicalMapWorldFixture
{
protected:
    void SetUp() override
    {
        OwnerAreaWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        NewGameWithStartingForces();
        MakeGraphicalMap();
        ASSERT_NE(m_GraphicalMap->GetUnitGraphics(), nullptr);
        m_Province = FindProvinceWithArmies();
        ASSERT_NE(m_Province, nullptr);
        State().SetLocalTag(m_Province->GetOwner());
        m_Log.clear();
    }

    // Land in play whose owner has at least three armies with divisions.
    static CProvince* FindProvinceWithArmies()
    {
        for (CProvince* province : LandInPlay())
            if (province->GetOwner().IsValid() && GetArmies(*province->GetOwner().GetCountry()).size() >= 3)
                return province;
        return nullptr;
    }

    static std::vector<CUnit*> GetArmies(const CCountry& country)
    {
        std::vector<CUnit*> armies;
        for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
            if (unit->AsArmy() != nullptr && !unit->GetSubUnits().empty() && !unit->IsCarried())
                armies.push_back(unit.get());
        return armies;
    }

    // Three armies of the owner gathered in the province, known to the player.
    std::vector<CUnit*> GatherStack()
    {
        std::vector<CUnit*> armies = GetArmies(*m_Province->GetOwner().GetCountry());
        armies.resize(3);
        for (CUnit* army : armies)
            army->SetLocation(m_Province);
        // The player's own units, as the hourly intelligence update rates them.
        for (CUnit* unit : m_Province->GetUnits())
            unit->SetIntelLevel(9);
        return armies;
    }

    CGraphicalProvince& Entry() const
    {
        return *m_GraphicalMap->GetProvinceManager()
                    .GetProvinceEntries()[static_cast<std::size_t>(m_Province->GetProvinceID())];
    }

    // The camera over the province at the height; one map frame.
    void LookAtProvince(float height)
    {
        CMapCamera& camera = m_GraphicalMap->GetCamera();
        camera.SetHeight(height);
        camera.JumpTo(static_cast<float>(m_Province->GetTemplate()->GetUnitX()),
                      static_cast<float>(m_Province->GetTemplate()->GetUnitY()));
        camera.ApplyHeight();
        m_GraphicalMap->Update();
        m_GraphicalMap->Update();
    }

    // The screen point of the object's origin, raised a little into the model.
    SVector2 ScreenPoint(const C3dObject& object) const
    {
        const CCamera& camera = m_GraphicalMap->GetCamera();
        const SMatrix& world = object.GetWorldMatrix();
        const SVector3 point{world.m[3][0], world.m[3][1] + 0.5f, world.m[3][2]};
        const SMatrix viewProjection = MatrixMultiply(camera.Get3dCamera().GetViewMatrix(),
                                                      camera.Get3dCamera().GetProjectionMatrix());
        const SVector3 ndc = Vec3TransformCoord(point, viewProjection);
        const SViewport& viewport = camera.GetViewport();
        return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(viewport.m_Width),
                (1.0f - ndc.y) * 0.5f * static_cast<float>(viewport.m_Height)};
    }

    CSelectable* Click(const SVector2& point, const CSelection& selection)
    {
        int province = 0;
        CSelectable* picked = m_GraphicalMap->PickSelectable(point.x, point.y, selection, province);
        EXPECT_EQ(province, m_Province->GetProvinceID());
        return picked;
    }

    CProvince* m_Province = nullptr;
};
} // namespace

TEST_P(MapUnitsWorldTest, AStackShowsItsCurrentUnitAndTheUnitsOnTheMove)
{
    const std::vector<CUnit*> stack = GatherStack();
    LookAtProvince(90.0f);
    CUnitMapGraphics& avatars = *m_GraphicalMap->GetUnitGraphics();
    for (CUnit* unit : stack)
    {
        CKvnAvatar* avatar = avatars.Find(*unit);
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(unit->GetGraphicsOwner(), &avatars);
        EXPECT_EQ(avatar->GetProvince(), m_Province->GetProvinceID());
        EXPECT_EQ(avatar->GetParent(), Entry().m_pCollisionObject);
    }
    // The current unit stands in front; resting units behind it are hidden.
    const std::vector<CUnit*> units(m_Province->GetUnits().begin(), m_Province->GetUnits().end());
    const CUnit* current = units[static_cast<std::size_t>(Entry().m_CurrentUnit)];
    int shown = 0;
    for (CUnit* unit : units)
        if (const CKvnAvatar* avatar = avatars.Find(*unit); avatar != nullptr && avatar->IsVisible())
        {
            ++shown;
            EXPECT_TRUE(unit == current || unit->HasPath());
        }
    EXPECT_GE(shown, 1);
    // The models and counters hang under their avatars but keep their
    // groups, whose draw lists the province's tree fills.
    for (CUnit* unit : units)
        if (const CKvnAvatar* avatar = avatars.Find(*unit))
        {
            EXPECT_EQ(avatar->GetModel()->GetObjectGroup(), &m_GraphicalMap->GetGroup(CUnitMapGraphics::MODEL_GROUP));
            if (avatar->GetNormalCounter() != nullptr)
                EXPECT_EQ(avatar->GetNormalCounter()->GetObjectGroup(),
                          &m_GraphicalMap->GetGroup(CUnitMapGraphics::COUNTER_GROUP));
        }

    // A unit on the move shows behind the current one; one the player
    // barely knows does not.
    CUnit* moving = current == stack[0] ? stack[1] : stack[0];
    CUnit* unknown = current == stack[2] ? stack[1] : stack[2];
    moving->SetPath({m_Province->GetTemplate()->GetAdjacencies().front().m_Neighbour}, true);
    unknown->SetIntelLevel(1);
    m_GraphicalMap->Update();
    EXPECT_TRUE(avatars.Find(*moving)->IsVisible());
    EXPECT_FALSE(avatars.Find(*unknown)->IsVisible());
    moving->SetPath({}, true);

    // A unit that leaves the map's ownership (as one that ends does) has its
    // avatar deleted at the next frame.
    unknown->SetLocation(nullptr);
    unknown->SetGraphicsOwner(nullptr);
    const int before = avatars.GetAvatarCount();
    m_GraphicalMap->Update();
    EXPECT_EQ(avatars.GetAvatarCount(), before - 1);
    EXPECT_EQ(avatars.Find(*unknown), nullptr);
}

TEST_P(MapUnitsWorldTest, ClicksOnAStackStepThroughItsUnitsAndHighUpOnlyTheProvinceIsPicked)
{
    const std::vector<CUnit*> stack = GatherStack();
    CMapRenderingOptions& options = CSettings::GetInstance().GetMapRenderingOptions();
    options.m_AlwaysCounters = false;
    options.m_CounterDistance = 100.0f;
    LookAtProvince(90.0f);
    ASSERT_TRUE(options.IsLayerVisible(CMapRenderingOptions::LAYER_COUNTERS));
    // The stack: the owner's units in the province that are not at a base,
    // in the province's order.
    std::vector<CUnit*> units(m_Province->GetUnits().begin(), m_Province->GetUnits().end());
    std::erase_if(units, [this](const CUnit* unit) {
        return unit->GetOwner() != m_Province->GetOwner() || unit->IsAtBase();
    });
    ASSERT_GE(units.size(), 3u);
    CUnitMapGraphics& avatars = *m_GraphicalMap->GetUnitGraphics();
    CKvnAvatar* front = avatars.Find(*stack[0]);
    ASSERT_NE(front, nullptr);
    const SVector2 point = ScreenPoint(*front->GetModel());

    // Nothing selected: the unit whose model is hit.
    CSelection none;
    CSelectable* picked = Click(point, none);
    ASSERT_NE(picked, nullptr);
    EXPECT_NE(dynamic_cast<CUnit*>(picked), nullptr);

    // One of the stack selected: each click gives the next, round the stack.
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        CSelection selection;
        selection.AddTail(units[i]);
        units[i]->SetSelected(true);
        EXPECT_EQ(Click(point, selection), units[(i + 1) % units.size()]) << i;
        units[i]->SetSelected(false);
    }

    // Above the unit height the click falls through to the province.
    LookAtProvince(600.0f);
    EXPECT_EQ(Click(ScreenPoint(*front->GetModel()), none), m_Province);
}

TEST_P(MapUnitsWorldTest, TheConsoleSpawnsActorsAndSetsTheZoomLimitOnTheMap)
{
    InstallMapConsoleHooks();
    const CConsoleCommandList commands = BuildConsoleCommandList();
    const std::string province = std::to_string(m_Province->GetProvinceID());
    const C3dObjectGroup& actors = m_GraphicalMap->GetGroup(0);
    const std::size_t before = actors.GetObjects().size();
    const SConsoleResult spawned = ExecuteConsoleCommand(
        commands, {"spawnactor", "GenericInfantry", province, "idle", "GenericGun1", "GenericHelmet1"});
    EXPECT_TRUE(spawned.m_Success);
    EXPECT_EQ(spawned.m_Text, "Actor spawned.");
    ASSERT_EQ(actors.GetObjects().size(), before + 3);
    // The actor and its gun and helmet, made in this order, stand in the
    // province, shown.
    auto made = actors.GetObjects().end();
    for (int i = 0; i < 3; ++i)
    {
        --made;
        EXPECT_EQ(made->second->GetParent(), Entry().m_pCollisionObject);
        EXPECT_TRUE(made->second->IsVisible());
    }

    // The limit holds from the next view update; 0 leaves it, one above the
    // highest height stops there.
    CMapCamera& camera = m_GraphicalMap->GetCamera();
    const struct
    {
        const char* m_Word;
        int m_Lowest;
    } limits[] = {{"80", 80}, {"0", 80}, {"5000", CMapCamera::DEFAULT_HIGHEST_HEIGHT}, {"40", 40}};
    for (const auto& limit : limits)
    {
        EXPECT_TRUE(ExecuteConsoleCommand(commands, {"debug", "minzoom", limit.m_Word}).m_Success) << limit.m_Word;
        camera.UpdateViewVector();
        EXPECT_EQ(camera.m_LowestHeight, limit.m_Lowest) << limit.m_Word;
    }
    SetConsoleShellHooks({});
}

INSTANTIATE_TEST_SUITE_P(Tiny, MapUnitsWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
