// The world build of hand-drawn maps: the logged sequence, the province
// entries and their collision objects, the terrain sheets and the teardown.

#include "world_fixture.h"

#include "graphics/effect_handler.h"
#include "graphics/light_object.h"
#include "graphics/texture_handler.h"
#include "mapobjects/views_texture_manager.h"
#include "map/province_template.h"
#include "maprender/province_collision_object.h"

#include <algorithm>

namespace
{
// Whether the lines hold the texts in this order (other lines between).
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& texts)
{
    // The search goes on from the last match instead of starting over, which is what makes the
    // order count: for the texts B, A and the lines A, B it finds B at the second line and then no
    // A after it.
    auto at = lines.begin();
    for (const std::string& text : texts)
    {
        at = std::find(at, lines.end(), text);
        if (at == lines.end())
            return false;
        // Stepping past the match keeps one line from serving two texts, so a text listed twice
        // needs two lines. The step is valid because the end was ruled out just above.
        ++at;
    }
    return true;
}

bool StartsWithAny(const std::vector<std::string>& lines, const std::string& prefix)
{
    // With position 0 as its limit, rfind compares only at the start of the line, so a prefix that
    // turns up later in a line does not count. An empty list gives false.
    return std::any_of(lines.begin(), lines.end(),
                       [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}
} // namespace

TEST_F(ProvinceWorldTest, BuildLogsItsStepsInOrderAndShowsItsTexts)
{
    CProvinceManager& manager = BuildWorld(SmallMap());
    // Only the order of these four lines is fixed; the build may log other setup lines between
    // them.
    EXPECT_TRUE(InOrder(LinesOf(LOG_CATEGORY_SETUP),
                        {"COrvMapCache creation.", "Creating beach manager.", "Creating province collision data.",
                         "Finished creating province collision data."}));
    const std::vector<std::string> memory = LinesOf(LOG_CATEGORY_MEMORY);
    ASSERT_FALSE(memory.empty());
    EXPECT_EQ(memory.front(), "     --------------------======================------------------");
    const std::vector<std::string> prefixes = {
        "Used RAM before World is created [", "Used video memory before World is created: ",
        "[RAM usage] COrvMapCache. [", "[RAM usage] loading .fx [", "[RAM usage] terrain textures. [",
        "[RAM usage] Beach manager. [", "[RAM usage] Province collision meshes [", "[RAM usage] CreateBorders() [",
        "[RAM usage] CreateProvinceTexts() [", "[RAM usage] CreateProvinceTrees() [", "[RAM usage] CreateRivers() [",
        "[RAM usage] CreateMesh() [", "Used video memory after World is created: ", "[RAM usage] DeleteInitData() [",
        "[RAM usage] OrvMapCache memory usage after cleanup [", "Used RAM after World is created ["};
    // One pass over the log with a single awaited prefix: next moves on only when a line starts
    // with that prefix, so a step logged too early is not counted and the walk stays at it.
    // Reaching the size of the list means that all steps came in order, and otherwise next is the
    // index of the first one not found.
    std::size_t next = 0;
    for (const std::string& line : memory)
        if (next < prefixes.size() && line.rfind(prefixes[next], 0) == 0)
            ++next;
    // The message looks up prefixes[next] only while it is in range, because next equals the size
    // when nothing is missing.
    EXPECT_EQ(next, prefixes.size()) << "missing from: " << (next < prefixes.size() ? prefixes[next] : "");
    const std::vector<std::string> timing = LinesOf(LOG_CATEGORY_TIMING);
    // The timing lines are looked up one by one, so unlike the memory lines their order is not
    // checked.
    for (const char* prefix : {"COrvMapCache creation <", "Province collision meshes <", "Creating borders <",
                               "Creating texts <", "Creating rivers <", "Creating the world <",
                               "Writing timefile for map<", "Cleaning up provincemanager<"})
        EXPECT_TRUE(StartsWithAny(timing, prefix)) << prefix;

    // The whole list is compared, both values of each pair included, so an additional, missing or
    // reordered screen text fails the test.
    const std::vector<std::pair<std::string, bool>> texts = {
        {"CREATING_PROVINCE", false}, {"CREATING_BORDERS", false}, {"CREATING_TEXTS", true},
        {"CREATING_TREES", false},    {"CREATING_RIVERS", false},  {"CREATING_THE_WORLD", true},
        {"CREATE_WAVES", false},      {"MAP_PROPERLY_INIT", false}};
    EXPECT_EQ(m_Screen.m_Texts, texts);
    EXPECT_TRUE(manager.AreTreesCreated());
    EXPECT_EQ(LinesOf(LOG_CATEGORY_ERROR), std::vector<std::string>());
    EXPECT_EQ(LinesOf(LOG_CATEGORY_VALKENRATH_ERROR), std::vector<std::string>());
    EXPECT_TRUE(std::filesystem::exists(CacheFile("time")));
}

TEST_F(ProvinceWorldTest, TreesFlagOffLogsNoTreeLines)
{
    // The settings are one shared instance, so the layer bit has to be cleared before the build.
    // The mask keeps its other layers.
    CSettings::GetInstance().GetMapRenderingOptions().m_LayerMask &= ~CMapRenderingOptions::LAYER_TREES;
    CProvinceManager& manager = BuildWorld(SmallMap());
    EXPECT_FALSE(manager.AreTreesCreated());
    // The search is case-sensitive and covers all categories of the log: it would catch the memory
    // line of CreateProvinceTrees(). The screen text CREATING_TREES is kept in another list and is
    // checked separately below.
    for (const SLoggedLine& line : m_Log)
        EXPECT_EQ(line.m_Text.find("Trees"), std::string::npos) << line.m_Text;
    EXPECT_EQ(std::count_if(m_Screen.m_Texts.begin(), m_Screen.m_Texts.end(),
                            [](const auto& text) { return text.first == "CREATING_TREES"; }),
              0);
}

TEST_F(ProvinceWorldTest, EntriesFollowProvinceIdsAndClearToTheNullEntry)
{
    LoadHandMap(SmallMap());
    CProvinceManager& manager = MakeWorldManager();
    // Index 0 holds a null entry even before the build, so that a province id can be used directly
    // as an index.
    ASSERT_EQ(manager.GetProvinceEntries(), std::vector<CGraphicalProvince*>{nullptr});
    // The live counts are shared by all objects of the class, so they are noted before the build
    // and only the differences are compared.
    const int landBefore = CProvinceObject::GetLiveCount();
    const int seaBefore = CProvinceWaterObject::GetLiveCount();
    manager.BuildWorld();

    const std::vector<CGraphicalProvince*>& entries = manager.GetProvinceEntries();
    // Ids 1 to 3 and the null entry at 0 make four.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], nullptr);
    for (int id = 1; id < 4; ++id)
    {
        const CGraphicalProvince* entry = entries[static_cast<std::size_t>(id)];
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(entry->m_pMapProvince->GetId(), id);
        EXPECT_EQ(entry->m_PrimaryColor, static_cast<std::uint32_t>(entry->m_pMapProvince->GetColour()));
        ASSERT_NE(entry->m_pCollisionObject, nullptr);
        EXPECT_EQ(entry->m_pCollisionObject->GetIndex(), id);
        // Province 3 is the only sea province of this map. That is why the height below and the
        // live counts treat it apart from 1 and 2.
        EXPECT_EQ(entry->m_pCollisionObject->IsLandProvince(), id != 3);
        EXPECT_TRUE(entry->m_pCollisionObject->IsVisible());
        EXPECT_FALSE(entry->m_pCollisionObject->IsInView());
        const SMatrix& local = entry->m_pCollisionObject->GetLocalMatrix();
        // Row 3 of the matrix is the translation: column 1 is the height, which is zero for land,
        // and column 0 is the x of the province's centre.
        EXPECT_EQ(local.m[3][1], id == 3 ? CProvinceWaterObject::HEIGHT : 0.0f);
        EXPECT_EQ(local.m[3][0], static_cast<float>(entry->m_pMapProvince->GetCentreX()));
    }
    EXPECT_EQ(CProvinceObject::GetLiveCount() - landBefore, 2);
    EXPECT_EQ(CProvinceWaterObject::GetLiveCount() - seaBefore, 1);

    // Clearing also destroys the collision objects, which the counts show by falling back to their
    // values from before the build. The entry pointers fetched earlier must not be used after this
    // call.
    manager.ClearProvinceEntries();
    EXPECT_EQ(manager.GetProvinceEntries(), std::vector<CGraphicalProvince*>{nullptr});
    EXPECT_EQ(CProvinceObject::GetLiveCount(), landBefore);
    EXPECT_EQ(CProvinceWaterObject::GetLiveCount(), seaBefore);
    // The views textures forget the deleted entries too.
    EXPECT_TRUE(manager.GetViewsTextureManager()->GetProvinces().empty());
}

TEST_F(ProvinceWorldTest, TerrainSheetsFollowTheHeightList)
{
    // The files have to be in place before the build, which loads the sheets.
    for (const SGeneratedFile& file : BuildMapRenderFiles(3, 2))
        WriteReal(m_Base / file.m_Path, file.m_Bytes);
    CProvinceManager& manager =
        BuildWorld(SmallMap("terrain_sheet_heights = { 200 400 600 }\nborder_heights = { 300 900 }\n"));
    const std::vector<int>& sheets = manager.GetTerrainSheetTextures();
    // There is one sheet more than there are heights: three heights give four sheets, and the two
    // border heights give three border textures further down.
    ASSERT_EQ(sheets.size(), 4u);
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    EXPECT_EQ(sheets[0], textures.GetTextureIndex("map/terrain/texturesheet.tga"));
    // The first sheet has no number in its name and the next ones count from 2, so index 1 is
    // texturesheet2.tga and index 3 is texturesheet4.tga.
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(sheets[static_cast<std::size_t>(k)],
                  textures.GetTextureIndex("map/terrain/texturesheet" + std::to_string(k + 1) + ".tga"))
            << k;
    // Two failed lookups could also compare equal above, so the slots themselves must be valid
    // too.
    for (const int slot : sheets)
        EXPECT_GE(slot, 0);
    EXPECT_EQ(manager.GetBorderTextures().size(), 3u);
    EXPECT_EQ(LinesOf(LOG_CATEGORY_ERROR), std::vector<std::string>());
}

TEST_F(ProvinceWorldTest, EffectsLightAndMissingTechniques)
{
    CProvinceManager& manager = BuildWorld(SmallMap());
    for (int e = 0; e < MAP_EFFECT_COUNT; ++e)
    {
        const SMapEffect& effect = manager.GetEffect(static_cast<EMapEffect>(e));
        ASSERT_NE(effect.m_pEffect, nullptr) << e;
        // A technique that is not found has the handle -1, as the second half of this test shows.
        for (const int technique : effect.m_Techniques)
            EXPECT_GE(technique, 0) << e;
    }
    ASSERT_NE(manager.GetMapLight(), nullptr);
    EXPECT_EQ(manager.GetMapLight()->GetLight().m_Type, LIGHT_DIRECTIONAL);

    // A terrain effect without its techniques: one line naming the file, the
    // handles null, the build goes on.
    WriteReal(m_Base / "gfx/FX/terrain_2_0.fx", BuildMapEffect("/FX/water.fx"));
    // The first build has already loaded this effect, so the replaced file takes effect only
    // through a reload before the next build.
    m_Graphics->GetEffectHandler().ReloadEffect("TerrainShader", *m_Graphics->GetDevice());
    CProvinceManager& again = BuildWorld(SmallMap());
    const std::vector<std::string> errors = LinesOf(LOG_CATEGORY_ERROR);
    // All missing techniques of the file share one error line.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("terrain_2_0.fx"), std::string::npos);
    EXPECT_EQ(again.GetEffect(MAP_EFFECT_TERRAIN).GetTechnique(MAP_EFFECT_TERRAIN, "PTIShader"), -1);
    EXPECT_EQ(again.GetProvinceEntries().size(), 4u);
}
