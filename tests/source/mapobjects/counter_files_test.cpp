// The generator's counter, model and shadow files load on the game graphics
// object with no error line: both counter types with their pictures, the
// arrow and one model per unit type, and a supported shadow map.

#include "graphics/graphics_settings.h"
#include "graphics/mesh_type.h"
#include "graphics/object_type_tables.h"
#include "graphics/shadow_map.h"
#include "mapobjects/counter_object.h"
#include "mapobjects/counter_type.h"
#include "source/mapobjects/orv_graphics_fixture.h"
#include "worldgen/counter_writer.h"
#include "worldgen/font_writer.h"
#include "worldgen/unit_writer.h"

#include <gtest/gtest.h>

namespace
{
// Writes the generated counter and font files, loads all their types on the game graphics object,
// and checks that the log has no error line and that each type came out complete. The shadow map
// is created first and the log cleared after it, so the log check covers the type files alone. The
// types are then looked up by name and cast to their classes, which also proves that each name
// leads to the right kind of type.
class CounterFilesTest : public mapobjects_test::OrvGraphicsTest
{
protected:
    void SetUp() override
    {
        OrvGraphicsTest::SetUp();
        std::vector<SGeneratedFile> files = BuildCounterFiles();
        for (SGeneratedFile& file : BuildFontFiles())
            files.push_back(std::move(file));
        for (const SGeneratedFile& file : files)
            WriteBase(file.m_Path, file.m_Bytes);
    }
};

TEST_F(CounterFilesTest, TheGeneratedCountersModelsAndShadowsLoadWithoutAnError)
{
    MakeGraphics();
    // Shadows are switched on before CreateShadow, so that the map is made with the setting in
    // force.
    m_Settings->SetShadows(true);
    m_Graphics->GetShadowMap().CreateShadow();
    EXPECT_TRUE(m_Graphics->GetShadowMap().IsSupported());
    m_Log.clear();
    CObjectTypeTables& types = m_Graphics->GetTypes();
    ASSERT_TRUE(types.ReadFile(FONTS_GFX_PATH));
    ASSERT_TRUE(types.ReadFile(COUNTERS_GFX_PATH));
    // Reading only registers what the files describe; the pictures, meshes and effects checked
    // below need this call after both files are read.
    types.LoadAllTypes();
    for (const auto& line : m_Log)
        EXPECT_NE(line.m_Category, static_cast<unsigned>(LOG_CATEGORY_VALKENRATH_ERROR)) << line.m_Text;

    for (const char* name : {UNIT_COUNTER_TYPE, CLOSE_COUNTER_TYPE})
    {
        // The cast gives null both for an unknown name and for a type of another class, so one
        // check covers both.
        auto* type = dynamic_cast<CCounterType*>(types.Find3dType(name));
        ASSERT_NE(type, nullptr) << name;
        EXPECT_EQ(type->GetBackgroundWidth(), COUNTER_BACKGROUND_WIDTH);
        EXPECT_EQ(type->GetBackgroundHeight(), COUNTER_BACKGROUND_HEIGHT);
        EXPECT_NE(type->GetCounterEffect(), nullptr);
        EXPECT_NE(type->GetFont(), nullptr);
        std::unique_ptr<C3dVisibleObject> counter(type->CreateObject());
        EXPECT_NE(static_cast<CCounterObject*>(counter.get())->GetArrow(), nullptr);
    }
    // The arrow goes through the same checks as the unit models.
    std::vector<std::string> meshes = {COUNTER_ARROW_TYPE};
    for (const std::string& unit : GetUnitTypeNames())
        meshes.push_back(GetUnitModelTypeName(unit));
    for (const std::string& name : meshes)
    {
        auto* mesh = dynamic_cast<CMeshType*>(types.Find3dType(name));
        ASSERT_NE(mesh, nullptr) << name;
        ASSERT_NE(mesh->GetMesh(), nullptr) << name;
        EXPECT_GT(mesh->GetMesh()->GetNumFaces(), 0) << name;
        // Fatal, because the next line reads the first part.
        ASSERT_FALSE(mesh->GetMaterialParts().empty()) << name;
        EXPECT_NE(mesh->GetMaterialParts()[0]->GetEffect(), nullptr) << name;
    }
}
} // namespace
