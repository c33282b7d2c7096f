// The map quads of the generated worlds: the mesh step builds the quad
// caches, the next start reads them back without a rebuild and without an
// error line; and a frame of the tiny world's land meshes drawn from above,
// coloured by province id, equals its province-id image.

#include "tools/worldgen/generated_world_fixture.h"

#include "gamestate/database_load.h"
#include "graphics/device/recording_device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "map/map.h"
#include "map/orv_map_cache.h"
#include "maprender/beach_manager.h"
#include "maprender/border_manager.h"
#include "maprender/province_manager.h"
#include "platform/sdl_window.h"
#include "rules/directory_settings.h"
#include "support/golden_frame.h"
#include "support/read_file.h"
#include "text/text_database.h"
#include "text/text_format.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>

namespace
{
// The land meshes with their province ids as colour: red id mod 256, green
// id div 256. Transform maps quad coordinates to clip space.
const char* const PROVINCE_ID_EFFECT = R"(// Land meshes coloured by their province ids.
//@technique ids
//@pass vs=IdVertex fs=IdColour ZEnable=0 CullMode=NONE
uniform mat4 Transform;

#ifdef VERTEX_SHADER
in vec2 inPosition;
in vec2 inTexCoord0;
out vec2 vId;
void IdVertex()
{
    gl_Position = Transform * vec4(inPosition, 0.0, 1.0);
    vId = inTexCoord0;
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 vId;
void IdColour()
{
    outColor = vec4(vId.x / 255.0, vId.y / 255.0, 0.0, 1.0);
}
#endif
)";
} // namespace

// Runs the mesh step on a generated world with a write folder of its own, so that the caches one
// renderer leaves there are what the next one finds. SetUp prepares the map and its cache,
// BuildRenderer makes the managers on a given device, and CountLines reads from the log whether
// quads were rebuilt.
class QuadWorldTest : public GeneratedWorldTest
{
protected:
    void SetUp() override
    {
        GeneratedWorldTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be asked for here.
        if (HasFatalFailure())
            return;
        m_User = MakeTemporaryFolder("quad_world_user");
        ASSERT_FALSE(m_User.empty());
        ASSERT_TRUE(SeedMapCaches(GetParam(), m_User));
        // Mounted before the databases and the map are loaded, so that files written from here on
        // land in the temporary folder.
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));
        CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH);
        LoadDatabasesBeforeMap();
        m_Map.reset(CMap::CreateMap(nullptr));
        ASSERT_TRUE(m_Map->IsLoaded());
        // Staleness is settled with a second map: the time stamp is written, the map is created
        // again, and this one must no longer be stale.
        if (m_Map->IsStale())
        {
            ASSERT_TRUE(m_Map->WriteTimeStamp());
            m_Map.reset(CMap::CreateMap(nullptr));
            ASSERT_FALSE(m_Map->IsStale());
        }
        // The map cache is built on a reference to the map, so it must wait until the map is no
        // longer replaced.
        m_MapCache = std::make_unique<COrvMapCache>(*m_Map);
        // Drops the lines of the loading, so the counts in the tests start with the mesh step.
        m_Log.clear();
    }

    void TearDown() override
    {
        // Goes against the order of SetUp: the cache refers to the map, so it is released first,
        // and the databases stay until both are gone. Resetting an empty pointer does nothing,
        // which covers a SetUp that stopped early.
        m_MapCache.reset();
        m_Map.reset();
        UnloadDatabases();
        CTextDatabase::SetInstance(nullptr);
        GeneratedWorldTest::TearDown();
        // With an error code the removal reports a failure instead of throwing out of TearDown.
        // The path is empty if SetUp ended before the folder was made.
        std::error_code error;
        if (!m_User.empty())
            std::filesystem::remove_all(m_User, error);
    }

    // A province manager with its border and beach managers, through the
    // mesh step of the world build.
    struct SRenderer
    {
        // The struct owns all three managers, while the province manager is handed plain pointers
        // to the other two. Moving the struct moves only the owners, so those pointers stay good
        // when BuildRenderer returns it.
        std::unique_ptr<CBorderManager> m_Borders;
        std::unique_ptr<CProvinceManager> m_Manager;
        std::unique_ptr<CBeachManager> m_Beaches;
    };
    // The order matters: the border manager and the device are set before the province data is
    // created, the beach manager takes its size from the quad count read after that, and
    // CreateMesh comes last, when everything it may use is connected.
    SRenderer BuildRenderer(CDevice& device)
    {
        SRenderer renderer;
        renderer.m_Borders = std::make_unique<CBorderManager>(*m_Map, *m_MapCache);
        renderer.m_Manager = std::make_unique<CProvinceManager>(*m_Map, *m_MapCache, nullptr);
        renderer.m_Manager->SetBorderManager(renderer.m_Borders.get());
        renderer.m_Manager->SetDevice(&device);
        renderer.m_Manager->CreateProvinceData();
        renderer.m_Beaches = std::make_unique<CBeachManager>(renderer.m_Manager->GetQuadCount());
        renderer.m_Manager->SetBeachManager(renderer.m_Beaches.get());
        renderer.m_Manager->CreateMesh();
        return renderer;
    }

    int CountLines(const std::string& prefix) const
    {
        // rfind with position 0 can match only at the start of a line, so text further inside does
        // not count.
        int count = 0;
        for (const SWorldLogLine& line : m_Log)
            if (line.m_Text.rfind(prefix, 0) == 0)
                ++count;
        return count;
    }

    std::filesystem::path m_User;
    std::unique_ptr<CMap> m_Map;
    std::unique_ptr<COrvMapCache> m_MapCache;
};

TEST_P(QuadWorldTest, QuadCachesAreBuiltAndReadBack)
{
    // Declared outside both blocks, so the device outlives the two renderers built on it.
    CRecordingDevice device;
    std::size_t landVertices = 0;
    std::size_t coastVertices = 0;
    std::size_t borderVertices = 0;
    std::size_t waves = 0;
    int textures = 0;
    {
        const SRenderer renderer = BuildRenderer(device);
        // One line means that the empty cache folder led to one build of all quads.
        EXPECT_EQ(CountLines("REcreating quads"), 1);
        for (const SQuad& quad : renderer.m_Manager->GetQuads())
        {
            landVertices += static_cast<std::size_t>(quad.m_LandVertices.GetVertexCount());
            coastVertices += static_cast<std::size_t>(quad.m_CoastVertices.GetVertexCount());
            borderVertices += static_cast<std::size_t>(quad.m_BorderMesh.GetVertexCount());
            // A quad may be without a texture, so only those that have one are counted.
            textures += quad.m_pTexture != nullptr ? 1 : 0;
        }
        for (int q = 0; q < renderer.m_Manager->GetQuadCount(); ++q)
            waves += renderer.m_Beaches->GetWavePixels(q).size();
        EXPECT_TRUE(renderer.m_Borders->IsRefreshPending());
    }
    // None of the sums may be zero; otherwise the comparison with the second start could pass with
    // nothing built.
    EXPECT_GT(landVertices, 0u);
    EXPECT_GT(coastVertices, 0u);
    EXPECT_GT(borderVertices, 0u);
    EXPECT_GT(waves, 0u);
    EXPECT_GT(textures, 0);
    EXPECT_TRUE(CProvinceManager::QuadDefinitionFileCorrect());
    const std::filesystem::path cache = m_User / "map" / "cache";
    const std::string allQuads = ReadFile(cache / "all_quads.bin");
    EXPECT_FALSE(allQuads.empty());

    // The next start reads everything back: the same meshes, the same waves
    // (once), no rebuild.
    {
        const SRenderer again = BuildRenderer(device);
        // The log was not cleared in between, so a count still at 1 shows that the second start
        // added no rebuild.
        EXPECT_EQ(CountLines("REcreating quads"), 1);
        std::size_t reread = 0;
        std::size_t rereadWaves = 0;
        for (const SQuad& quad : again.m_Manager->GetQuads())
            reread += static_cast<std::size_t>(quad.m_LandVertices.GetVertexCount());
        for (int q = 0; q < again.m_Manager->GetQuadCount(); ++q)
            rereadWaves += again.m_Beaches->GetWavePixels(q).size();
        EXPECT_EQ(reread, landVertices);
        // Waves added twice while reading would double this sum.
        EXPECT_EQ(rereadWaves, waves);
    }
    // The second start must also leave the file itself unchanged, byte for byte.
    EXPECT_EQ(ReadFile(cache / "all_quads.bin"), allQuads);
    // The borders' own lines of the few provinces past their border codes
    // (the border world test checks them) are no fault of the quads.
    std::vector<std::string> errors;
    for (const std::string& line : ErrorLines())
        if (line.rfind("To many corners in province", 0) != 0 && line.find("has more borders and corners") == std::string::npos)
            errors.push_back(line);
    // Compared with an empty list rather than tested for emptiness, so a failure prints the lines.
    EXPECT_EQ(errors, std::vector<std::string>());
    std::printf("[ INFO     ] %s world: %zu land, %zu coast, %zu border vertices, %zu wave pixels, %d textures, "
                "all_quads.bin %zu bytes\n",
                GetWorldSizeName(GetParam()), landVertices, coastVertices, borderVertices, waves, textures,
                allQuads.size());
}

INSTANTIATE_TEST_SUITE_P(Sizes, QuadWorldTest, ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT),
                         WorldSizeTestName);

// Needs a display (the CTest entry runs it under Xvfb) and skips without one.
class QuadPixelsTest : public QuadWorldTest
{
};

TEST_P(QuadPixelsTest, LandMeshesDrawTheProvinceIdImage)
{
    const int width = m_Map->GetWidth();
    const int height = m_Map->GetHeight();
    // The window has the size of the map, which makes one frame pixel stand for one map pixel.
    const golden_frame::CFrameWindow window("quads", width, height);
    if (!window.IsMade())
        GTEST_SKIP() << "No window can be made here: " << window.GetReason();
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    CGraphicsSettings settings = golden_frame::WindowedSettings(1024, 768);
    std::unique_ptr<CGraphics> graphics = std::make_unique<CGraphics>(window.GetSdlWindow(), settings);
    ASSERT_TRUE(graphics->HasDevice());
    CDevice& device = *graphics->GetDevice();
    // The device must take its size from the window and not from the 1024 x 768 of the settings,
    // or the comparison by pixel below would not line up.
    ASSERT_EQ(device.GetBackBufferWidth(), width);
    ASSERT_EQ(device.GetBackBufferHeight(), height);
    std::string errors;
    std::unique_ptr<CShaderEffect> effect = CShaderEffect::Create(device, PROVINCE_ID_EFFECT, errors);
    ASSERT_TRUE(effect) << errors;

    // Declared outside the block because the frame is examined after the renderer, the effect and
    // the graphics are gone.
    std::vector<std::uint8_t> pixels;
    int frameWidth = 0;
    int frameHeight = 0;
    {
        const SRenderer renderer = BuildRenderer(device);
        CProvinceManager& manager = *renderer.m_Manager;
        device.SetViewport({0, 0, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0.0f, 1.0f});
        device.BeginScene();
        // Opaque blue marks what no land mesh covers. The effect writes 0 to blue, so land can't
        // be mistaken for it.
        device.Clear(CLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
        ASSERT_TRUE(effect->SetTechniqueByName("ids"));
        effect->Begin();
        effect->BeginPass(0);
        device.SetVertexDeclaration(manager.GetProvinceVertexDecl());
        for (const SQuad& quad : manager.GetQuads())
        {
            // Quads without land have nothing to bind or draw.
            if (quad.m_LandVertices.GetVertexCount() == 0 || quad.m_LandIndices.GetIndexBuffer() == nullptr)
                continue;
            // A stored land vertex is a pixel's corner less a pixel: the map
            // pixel x covers the quad's x - 1 to x.
            SMatrix transform{};
            // Scales map pixels to the clip range of 2. The y scale is negative because map rows
            // run downwards and clip space upwards.
            transform.m[0][0] = 2.0f / static_cast<float>(width);
            transform.m[1][1] = -2.0f / static_cast<float>(height);
            transform.m[2][2] = 1.0f;
            // Row 3 holds the shift to the quad's centre, with the missing pixel added back. For a
            // centre at 0, the stored x of -1 gives -2 / width + 2 / width - 1 = -1, the left edge
            // of the frame; y gives 1, the top edge, in the same way.
            transform.m[3][0] = 2.0f * static_cast<float>(quad.m_CentreX + 1) / static_cast<float>(width) - 1.0f;
            transform.m[3][1] = 1.0f - 2.0f * static_cast<float>(quad.m_CentreZ + 1) / static_cast<float>(height);
            transform.m[3][3] = 1.0f;
            effect->SetMatrix("Transform", transform);
            // The matrix changes for each quad inside the open pass, so it has to be committed
            // before the draw.
            effect->CommitChanges();
            // The stride of 8 bytes is one stored land vertex: two position values and the two
            // parts of the province id.
            device.SetStreamSource(0, quad.m_LandVertices.GetVertexBuffer(), 0, 8);
            device.SetIndices(quad.m_LandIndices.GetIndexBuffer());
            device.DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 0, quad.m_LandVertices.GetVertexCount(), 0,
                                        quad.m_LandIndices.GetPrimitiveCount());
        }
        effect->EndPass();
        effect->End();
        device.EndScene();
        ASSERT_TRUE(device.ReadFrame(pixels, frameWidth, frameHeight));
    }
    // The effect was created on the device that the graphics object holds, so it is released
    // first.
    effect.reset();
    graphics.reset();
    ASSERT_EQ(frameWidth, width);
    ASSERT_EQ(frameHeight, height);

    const std::filesystem::path golden = std::filesystem::path(KORVANE_QUAD_GOLDEN_DIR) / "quad_land_ids_tiny.png";
    golden_frame::SaveFrame(golden, CTextureCodecs::WritePng(pixels.data(), width, height));

    // Every pixel is its province's colour, the sea the clear colour; only
    // pixels that a diagonal coast step cuts in half may go either way.
    int differing = 0;
    int cut = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int id = m_Map->GetProvinceAtPixel(x, y);
            // Id 0 is no province and is expected in the clear colour, like the sea.
            const bool land = id != 0 && !m_Map->IsSea(id);
            const std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            // Pixels are stored as blue, green, red and alpha. Province 517 must show red 517 %
            // 256 = 5, green 517 / 256 = 2 and blue 0.
            const bool matches = land ? pixel[2] == id % 256 && pixel[1] == id / 256 && pixel[0] == 0
                                      : pixel[2] == 0 && pixel[1] == 0 && pixel[0] == 255;
            if (matches)
                continue;
            // The low four bits of a cache code mark the diagonal step. The neighbours to the left
            // and right are asked too, so a mismatch next to such a step counts as cut, not as an
            // error.
            if ((m_MapCache->GetCode(x, y) & 0x0F) != 0 || (m_MapCache->GetCode(x + 1, y) & 0x0F) != 0 ||
                (m_MapCache->GetCode(x - 1, y) & 0x0F) != 0)
                ++cut;
            else
                ++differing;
        }
    // The cut pixels are only counted and printed here; the comparison with the stored picture
    // below is what holds them to fixed values.
    EXPECT_EQ(differing, 0);
    std::printf("[ INFO     ] %d of %d pixels differ beside diagonal coast steps\n", cut, width * height);
    std::vector<std::uint8_t> expected;
    int goldenWidth = 0;
    int goldenHeight = 0;
    ASSERT_TRUE(golden_frame::ReadPngFile(golden, expected, goldenWidth, goldenHeight)) << golden;
    EXPECT_EQ(expected, pixels);
}

// Only the tiny world is drawn, since the window must be as large as the map and the stored
// picture is of that size.
INSTANTIATE_TEST_SUITE_P(Sizes, QuadPixelsTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
