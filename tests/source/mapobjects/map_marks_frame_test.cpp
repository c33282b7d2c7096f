// Two small frames of the marks on the map under Xvfb, against their golden
// pictures: the tiny generated world seen from above as a flat plane coloured
// by owner, with the country names, one country's front band and two masked
// flags; and the flag cloth's mesh. Skips without a display;
// KORVANE_SCREENSHOT_DIR gets a copy of each frame and KORVANE_WRITE_GOLDEN
// writes the golden pictures anew.

#include "graphics/bitmap_font.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "mapobjects/country_names.h"
#include "mapobjects/flag_type.h"
#include "mapobjects/front_manager.h"
#include "mapobjects/masked_3d_flag.h"
#include "mapobjects/orv_graphics.h"
#include "platform/sdl_window.h"
#include "support/golden_frame.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/country_writer.h"
#include "worldgen/flag_writer.h"
#include "worldgen/font_writer.h"
#include "worldgen/generated_map_marks.h"
#include "worldgen/map_generator.h"
#include "worldgen/map_mark_writer.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstring>
#include <memory>
#include <string>

namespace map_marks_frame
{
// The golden pictures have this size, so changing either number calls for writing them anew. The
// cameras below take their aspect and viewport from both.
constexpr int SCREEN_WIDTH = 512;
constexpr int SCREEN_HEIGHT = 384;
// The tiny world is shown four times magnified, so that its names fit.
constexpr int SCALE = 4;

// The fonts, the map marks and the flags of the countries.
std::vector<SGeneratedFile> MapMarkFiles(const std::vector<SWorldCountry>& countries)
{
    // The list of countries may be empty, as in the cloth's test, which needs no flags.
    std::vector<SGeneratedFile> files = BuildMapMarkFiles();
    for (SGeneratedFile& file : BuildFontFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildFlagFiles(countries))
        files.push_back(std::move(file));
    return files;
}

// The map's plane, one texel a pixel, in the owner's colour (the sea blue).
CBaseTexture* MakeOwnerTexture(CDevice& device, const SWorldMap& map, const std::vector<SWorldCountry>& countries)
{
    // The colours are looked up by province id. Whatever no country lists keeps the blue, so the
    // sea needs no test of its own.
    std::vector<std::uint32_t> owners(map.m_Provinces.size(), 0xFF2A4D7Au);
    for (const SWorldCountry& country : countries)
        for (const int id : country.m_Provinces)
            owners[static_cast<std::size_t>(id)] = 0xFF000000u | country.m_Colour;
    // The caller has to release the texture. Null means it could not be created; if only the lock
    // fails, the texture comes back unfilled.
    CBaseTexture* texture = nullptr;
    if (device.CreateTexture(map.m_Width, map.m_Height, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, texture) != DEVICE_OK)
        return nullptr;
    SLockedRect locked;
    if (!texture->LockRect(0, locked, 0))
        return texture;
    for (int y = 0; y < map.m_Height; ++y)
    {
        // The pitch is the length of a row in bytes and may be more than four times the width. The
        // row's start is therefore worked out in bytes before the pointer is turned into one to
        // pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.m_Bits) +
                                                     static_cast<std::ptrdiff_t>(y) * locked.m_Pitch);
        for (int x = 0; x < map.m_Width; ++x)
            row[x] = owners[static_cast<std::size_t>(map.GetProvinceAt(x, y))];
    }
    texture->UnlockRect(0);
    return texture;
}

// Lays the texture flat at y 0 with its first row at z 0, so a bitmap position times SCALE is a
// position in the world. The names, the front and the flags rely on this to land on their
// provinces.
void DrawPlane(CDevice& device, CBaseTexture* texture, float width, float height)
{
    struct SVertex
    {
        float x, y, z, u, v;
    };
    // The corners are in strip order, the two at z 0 first, so four vertices make both triangles.
    // The members of SVertex must stay in the order the vertex format below declares: position,
    // then texture coordinates.
    const SVertex plane[] = {{0, 0, 0, 0, 0}, {width, 0, 0, 1, 0}, {0, 0, height, 0, 1}, {width, 0, height, 1, 1}};
    device.SetTransform(TS_WORLD, SMatrix::Identity());
    device.SetTexture(0, texture);
    // Point filtering keeps the magnified provinces hard-edged, with no mixed colours along their
    // borders.
    device.SetSamplerState(0, SAMP_MINFILTER, FILTER_POINT);
    device.SetSamplerState(0, SAMP_MAGFILTER, FILTER_POINT);
    // Colour and alpha are taken straight from the texture, so nothing of the vertices or the
    // lighting changes the owners' colours.
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    device.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    device.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
    device.SetFVF(FVF_XYZ | FVF_TEX1);
    device.DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, plane, sizeof(SVertex));
}

// Has to run while the device still lives. A wrong size is reported but does not stop the test, so
// the caller still gets to its clean-up.
std::vector<std::uint8_t> ReadFrame(CDevice& device)
{
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    device.ReadFrame(pixels, width, height);
    EXPECT_EQ(width, SCREEN_WIDTH);
    EXPECT_EQ(height, SCREEN_HEIGHT);
    return pixels;
}
} // namespace map_marks_frame

// Generates the world, mounts its files, builds names, front and flags from the same map, draws
// them in one scene and compares the pixels read back. The world comes from fixed arguments, as a
// golden picture needs the same one on each run.
TEST(MapMarksFrame, NamesAFrontAndMaskedFlagsOverTheTinyWorld)
{
    using namespace map_marks_frame;
    const golden_frame::CFrameWindow window("marks", SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!window.IsMade())
        GTEST_SKIP() << "No window can be made here: " << window.GetReason();
    // This guard, the window and the mounted files are named variables so that they last to the
    // end of the test, past the release of the graphics. A temporary would be gone at the end of
    // its own line.
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    const SWorldMap map = GenerateWorldMap(1, EWorldSize::TINY);
    const std::vector<SWorldCountry> countries = GenerateWorldCountries(map);
    // The flags depend on the countries, so the world is generated before the files are mounted,
    // and the types are read after that.
    const golden_frame::CMountedFiles files("map_marks_frame", MapMarkFiles(countries));
    files.MountWriteFolder();
    CGraphicsSettings settings = golden_frame::WindowedSettings(SCREEN_WIDTH, SCREEN_HEIGHT);
    auto graphics = std::make_unique<COrvGraphics>(window.GetSdlWindow(), settings);
    ASSERT_TRUE(graphics->HasDevice());
    ASSERT_TRUE(graphics->GetTypes().ReadFile(FONTS_GFX_PATH));
    ASSERT_TRUE(graphics->GetTypes().ReadFile(MAP_FLAGS_GFX_PATH));
    graphics->GetTypes().LoadAllTypes();
    // The entry for no country takes number 0, which shifts the others by one: countries[0] is
    // number 1 in the flag texture map.
    std::vector<std::string> tags = {"---"};
    for (const SWorldCountry& country : countries)
        tags.push_back(country.m_Tag);
    graphics->GetFlagTextureMap().Load(tags, CFlagTextureMap::MakePaths("gfx/flags"), graphics->GetDevice(), nullptr);
    InitMasked3dFlagEffect(*graphics);
    CDevice& device = *graphics->GetDevice();

    const float width = static_cast<float>(map.m_Width * SCALE);
    const float height = static_cast<float>(map.m_Height * SCALE);
    // From above as the map's camera looks: x to the right, z (the bitmap's y) up.
    CCamera* camera = graphics->CreateCamera({width / 2, width * 0.62f, height / 2 - 0.01f}, {width / 2, 0, height / 2},
                                             {0.0f, 0.0f, 1.0f}, 0.785398f,
                                             static_cast<float>(SCREEN_WIDTH) / SCREEN_HEIGHT, 1.0f, 4000.0f, 0,
                                             SCREEN_WIDTH | (SCREEN_HEIGHT << 16));
    graphics->SetCurrentCamera(camera);

    auto* font = dynamic_cast<CBitmapFont*>(graphics->GetTypes().FindFont("allies_country"));
    ASSERT_NE(font, nullptr);
    // The names are a single shared object that outlives this test. What is set here has to be
    // taken back at the end, or it would go on pointing at the local map, font and graphics.
    CCountryNames& names = CCountryNames::Get();
    names.SetSource(std::make_unique<CGeneratedLabelSource>(map, countries, font, SCALE));
    names.SetGraphics(graphics.get());

    // The front of the country with the longest land border, along all of it.
    int frontCountry = 1;
    std::size_t longest = 0;
    // Countries are counted from 1 here but stored from 0, hence the c - 1. The comparison is
    // strict, so of two equal borders the lower number wins, and without any border country 1
    // stays chosen.
    for (int c = 1; c <= static_cast<int>(countries.size()); ++c)
    {
        // The candidates need no scale, because only the size of their border area is compared.
        // The view that gets drawn is made with SCALE below, to fit the magnified plane.
        const CGeneratedFrontMap candidate(map, countries, c);
        const std::size_t border = GetBorderArea(map, candidate, countries[static_cast<std::size_t>(c - 1)]).size();
        if (border > longest)
        {
            longest = border;
            frontCountry = c;
        }
    }
    const CGeneratedFrontMap view(map, countries, frontCountry, SCALE);
    auto fronts = std::make_unique<CFrontManager>();
    fronts->Initialise(*graphics);
    // The border area becomes lines, a line becomes points, the points are smoothed and then cut
    // into bands. One line can give several bands, and they are added under the same id.
    for (const CFrontLine& line :
         BuildFrontLines(view, GetBorderArea(map, view, countries[static_cast<std::size_t>(frontCountry - 1)])))
        for (const SFrontBand& band : BuildFrontBands(SmoothFrontLine(GetFrontLinePoints(view, line))))
            fronts->AddFront(CID(4712, 1), band);
    EXPECT_GT(fronts->GetFrontCount(), 0);

    // Two masked flags on the first two capitals.
    std::vector<std::size_t> landed;
    // Keeps indices and not countries, because a flag needs both the country and its number.
    // Countries without a capital or without provinces are passed over, as they have no place for
    // a flag.
    for (std::size_t i = 0; i < countries.size(); ++i)
        if (countries[i].m_Capital > 0 && !countries[i].m_Provinces.empty())
            landed.push_back(i);
    ASSERT_GE(landed.size(), 2u);
    std::vector<std::unique_ptr<C3dVisibleObject>> flags;
    for (const char* type : {MASKED_FLAG_TYPE, FRAMED_MASKED_FLAG_TYPE})
    {
        // The number of flags made so far picks the country: the plain flag goes to landed[0] and
        // the framed one to landed[1].
        const std::size_t index = landed[flags.size()];
        const SWorldCountry& country = countries[index];
        const SWorldProvince& capital = map.m_Provinces[static_cast<std::size_t>(country.m_Capital)];
        flags.emplace_back(graphics->GetTypes().Find3dType(type)->CreateObject());
        auto* flag = static_cast<CMasked3dFlag*>(flags.back().get());
        // The index is raised by one to match the flag texture map, where 0 stands for no country.
        flag->SetCountry(CCountryTag(country.m_Tag, static_cast<int>(index) + 1));
        flag->SetFlagFrame(1);
        // The capital's unit position is magnified like the plane, and 0.2 lifts the flag just
        // above it, so the two do not compete for the same depth.
        flag->SetWorldMatrix(MatrixTranslation(static_cast<float>(capital.m_UnitX * SCALE), 0.2f,
                                               static_cast<float>(capital.m_UnitY * SCALE)));
    }

    CBaseTexture* owners = MakeOwnerTexture(device, map, countries);
    const C3dCamera& eye = camera->Get3dCamera();
    // The plane comes first and the marks after it, names, then front, then flags, so that they
    // end up on top of the owners' colours.
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF101418, 1.0f, 0);
    device.SetViewport(camera->GetViewport());
    device.SetTransform(TS_VIEW, eye.GetViewMatrix());
    device.SetTransform(TS_PROJECTION, eye.GetProjectionMatrix());
    device.SetRenderState(RS_LIGHTING, 0);
    // With culling off, the plane shows whichever way its triangles wind as seen from above.
    device.SetRenderState(RS_CULLMODE, CULL_NONE);
    DrawPlane(device, owners, width, height);
    device.SetRenderState(RS_TEXTUREFACTOR, 0xE0FFFFF0u);
    DrawCountryNames(0.0f, 0.0f);
    fronts->Draw({width / 2, height / 2});
    for (const auto& flag : flags)
        flag->Render(*graphics, device, flag->GetWorldMatrix(), 0.0f, 0, nullptr);
    device.EndScene();
    const std::vector<std::uint8_t> pixels = ReadFrame(device);
    // The version is copied into a string of its own, because the comparison needs it after the
    // graphics are gone.
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));

    // Only labels with vertices were laid out as text. Asking for more than one catches an empty
    // result that would otherwise show up only as a differing picture.
    int labelled = 0;
    for (const SCountryLabel& label : names.GetLabels())
        labelled += label.m_Vertices.empty() ? 0 : 1;
    EXPECT_GT(labelled, 1);
    // The order matters: the shared names let go of the local source and the graphics first, then
    // the texture, the flags and the fronts go, and the graphics that made them go last.
    names.SetSource(nullptr);
    names.SetGraphics(nullptr);
    owners->Release();
    flags.clear();
    fronts.reset();
    graphics.reset();
    golden_frame::CompareWithGolden(KORVANE_MARKS_GOLDEN_DIR, "map_marks", pixels, SCREEN_WIDTH, SCREEN_HEIGHT,
                                    glVersion);
}

// Draws the cloth straight from its buffers, without a flag object or an effect: once filled to
// show the colours and once as wires to show the 39 cells.
TEST(MapMarksFrame, TheFlagClothMesh)
{
    using namespace map_marks_frame;
    const golden_frame::CFrameWindow window("marks", SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!window.IsMade())
        GTEST_SKIP() << "No window can be made here: " << window.GetReason();
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    const golden_frame::CMountedFiles files("map_marks_frame", MapMarkFiles({}));
    files.MountWriteFolder();
    CGraphicsSettings settings = golden_frame::WindowedSettings(SCREEN_WIDTH, SCREEN_HEIGHT);
    auto graphics = std::make_unique<COrvGraphics>(window.GetSdlWindow(), settings);
    ASSERT_TRUE(graphics->HasDevice());
    ASSERT_TRUE(graphics->GetTypes().ReadFile(MAP_FLAGS_GFX_PATH));
    graphics->GetTypes().LoadAllTypes();
    auto* cloth = dynamic_cast<CFlagType*>(graphics->GetTypes().Find3dType(FLAG_CLOTH_TYPE));
    ASSERT_NE(cloth, nullptr);
    // Loading the types may already have built the buffers; they are built here only if it has
    // not.
    if (cloth->GetVertexBuffer() == nullptr)
        cloth->Initialise(*graphics);
    ASSERT_NE(cloth->GetVertexBuffer(), nullptr);
    // The default cloth runs from 0 to 4 in x and from 1.625 to 3.875 in y, so 2 and 2.75 put its
    // middle in the centre of the picture.
    CCamera* camera = graphics->CreateCamera({2.0f, 2.75f, -5.0f}, {2.0f, 2.75f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.785398f,
                                             static_cast<float>(SCREEN_WIDTH) / SCREEN_HEIGHT, 0.5f, 100.0f, 0,
                                             SCREEN_WIDTH | (SCREEN_HEIGHT << 16));
    CDevice& device = *graphics->GetDevice();
    const C3dCamera& eye = camera->Get3dCamera();
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF303030, 1.0f, 0);
    device.SetViewport(camera->GetViewport());
    device.SetTransform(TS_WORLD, SMatrix::Identity());
    device.SetTransform(TS_VIEW, eye.GetViewMatrix());
    device.SetTransform(TS_PROJECTION, eye.GetProjectionMatrix());
    device.SetRenderState(RS_LIGHTING, 0);
    device.SetRenderState(RS_CULLMODE, CULL_NONE);
    device.SetRenderState(RS_ALPHABLENDENABLE, 0);
    device.SetTexture(0, nullptr);
    // The colour carries the distance from the pole in its blue channel.
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    device.SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    // The vertex colours have an alpha of 0, so the alpha is taken from the texture factor
    // instead.
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    device.SetTextureStageState(0, TSS_ALPHAARG1, TA_TFACTOR);
    // The format has to describe SClothVertex exactly, as its size is the stride below: position,
    // normal, colour and one pair of texture coordinates, 36 bytes together.
    device.SetFVF(FVF_XYZ | FVF_NORMAL | FVF_DIFFUSE | FVF_TEX1);
    device.SetStreamSource(0, cloth->GetVertexBuffer(), 0, sizeof(CFlagType::SClothVertex));
    device.SetIndices(cloth->GetIndexBuffer());
    device.DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 0, cloth->GetVertexCount(), 0, cloth->GetTriangleCount());
    // The second pass draws the same buffers as lines over the filled cloth. The colour now comes
    // from the texture factor, a light grey, so the wires stand out from the shades below them.
    device.SetRenderState(RS_FILLMODE, FILL_WIREFRAME);
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    device.SetTextureStageState(0, TSS_COLORARG1, TA_TFACTOR);
    device.SetRenderState(RS_TEXTUREFACTOR, 0xFFE0E0E0u);
    device.DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 0, cloth->GetVertexCount(), 0, cloth->GetTriangleCount());
    // Fill mode is a lasting device state, so it is put back before the scene ends and the frame
    // is read.
    device.SetRenderState(RS_FILLMODE, FILL_SOLID);
    device.EndScene();
    const std::vector<std::uint8_t> pixels = ReadFrame(device);
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The graphics go before the comparison, which needs only the copied pixels and the version
    // string.
    graphics.reset();
    golden_frame::CompareWithGolden(KORVANE_MARKS_GOLDEN_DIR, "flag_cloth", pixels, SCREEN_WIDTH, SCREEN_HEIGHT,
                                    glVersion);
}
