// Small real frames under Xvfb against their golden pictures: an expanded
// stack of counters and two single counters of two countries on a plane,
// one with an alert and one selected, their texts shown; and a lit arrow
// model casting its shadow on a plane. Skips without a display;
// KORVANE_SCREENSHOT_DIR gets a copy of the frame and KORVANE_WRITE_GOLDEN
// writes the golden picture anew.

#include "graphics/3d_object_group.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/graphics_settings.h"
#include "graphics/light_object.h"
#include "graphics/object_type.h"
#include "graphics/object_type_tables.h"
#include "graphics/shadow_map.h"
#include "graphics/texture_handler.h"
#include "mapobjects/counter_object.h"
#include "mapobjects/counter_stack.h"
#include "mapobjects/orv_graphics.h"
#include "platform/clock.h"
#include "platform/sdl_window.h"
#include "support/golden_frame.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/counter_writer.h"
#include "worldgen/font_writer.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <memory>
#include <string>

namespace counter_frame
{
// Renders two small scenes with the real device in a hidden test window and compares the pixels
// with golden pictures. Both tests take the same path: window, mounted files, graphics object with
// its types, camera, one frame, read back, tear down, compare. The pixels and the GL version are
// copied out before the graphics object goes, so the comparison needs no device. Whatever the
// graphics object's types made or its texture handler holds is given back before it is destroyed.
constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 240;

// The counter, model and font files of the generator.
std::vector<SGeneratedFile> CounterFiles()
{
    std::vector<SGeneratedFile> files = BuildCounterFiles();
    for (SGeneratedFile& file : BuildFontFiles())
        files.push_back(std::move(file));
    return files;
}

// Matches FVF_XYZ: three floats of position and nothing else, since the vertex size is passed as
// the stride.
struct SPlaneVertex
{
    float x, y, z;
};

// A flat square of the colour on y = 0 around the centre.
void DrawPlane(CDevice& device, float centreX, float centreZ, float half, std::uint32_t colour)
{
    // Turns the centre and half side into two corners: centre (0, 30) with half 40 covers x from
    // -40 to 40 and z from -10 to 70.
    golden_frame::DrawFlatRectangle(device, centreX - half, centreZ - half, centreX + half, centreZ + half, colour);
}

// A wrong size is a failure but not a fatal one, so the caller still gets the pixels and can tear
// down in order.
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

// Returns null when no device could be made, which the callers must check. The results of ReadFile
// are not looked at here; a type that did not load shows when a test looks it up.
std::unique_ptr<COrvGraphics> MakeGraphics(SDL_Window* window, CGraphicsSettings& settings)
{
    settings.SetFullScreen(false);
    settings.SetVerticalSync(false);
    auto graphics = std::make_unique<COrvGraphics>(window, settings);
    if (!graphics->HasDevice())
        return nullptr;
    graphics->GetTypes().ReadFile(FONTS_GFX_PATH);
    graphics->GetTypes().ReadFile(COUNTERS_GFX_PATH);
    graphics->GetTypes().LoadAllTypes();
    return graphics;
}

// Leaves the scene open: the caller draws and then calls EndScene. The view and projection are set
// on the device for the draws that use its own transforms, and culling is off so that the winding
// of the flat shapes does not matter.
void BeginFrame(CDevice& device, const CCamera& camera)
{
    const C3dCamera& eye = camera.Get3dCamera();
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF101418, 1.0f, 0);
    device.SetViewport(camera.GetViewport());
    device.SetTransform(TS_VIEW, eye.GetViewMatrix());
    device.SetTransform(TS_PROJECTION, eye.GetProjectionMatrix());
    device.SetRenderState(RS_LIGHTING, 0);
    device.SetRenderState(RS_CULLMODE, CULL_NONE);
}
} // namespace counter_frame

TEST(CounterFrame, AStackAndTwoCountersOfTwoCountriesOnAPlane)
{
    using namespace counter_frame;
    // Declared before the graphics object, so that the window outlives it on every way out of the
    // test.
    const golden_frame::CFrameWindow window("counters", SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!window.IsMade())
        GTEST_SKIP() << "No window can be made here: " << window.GetReason();
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    // The files must be mounted before MakeGraphics reads the type files from them.
    const golden_frame::CMountedFiles files("counter_frame", CounterFiles());
    files.MountWriteFolder();
    CGraphicsSettings settings(SCREEN_WIDTH, SCREEN_HEIGHT);
    std::unique_ptr<COrvGraphics> graphics = MakeGraphics(window.GetSdlWindow(), settings);
    ASSERT_NE(graphics, nullptr);
    CDevice& device = *graphics->GetDevice();
    // The selection glow pulses with the clock: a stopped one keeps the frame still.
    graphics->SetClock(std::make_unique<CNullClock>());
    C3dObjectType* type = graphics->GetTypes().Find3dType(UNIT_COUNTER_TYPE);
    ASSERT_NE(type, nullptr);
    // Held by this test until the ReleaseTexture near its end; the counters get only the index.
    const int picture = graphics->GetTextureHandler().LoadTexture("gfx/counters/counter_fourth.tga", true);

    CCamera* camera = graphics->CreateCamera({0.0f, 40.0f, -30.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.785398f,
                                             static_cast<float>(SCREEN_WIDTH) / SCREEN_HEIGHT, 1.0f, 1000.0f, 0,
                                             SCREEN_WIDTH | (SCREEN_HEIGHT << 16));
    graphics->SetCurrentCamera(camera);

    const CColor red(0.8f, 0.15f, 0.1f);
    const CColor blue(0.15f, 0.3f, 0.85f);
    std::vector<std::unique_ptr<CCounterObject>> counters;
    // The vector owns each counter. The returned pointer stays good as the vector grows, because
    // only the owning pointers move and not the counters.
    const auto make = [&](const CColor& colour, int key, int level) {
        counters.emplace_back(static_cast<CCounterObject*>(type->CreateObject()));
        CCounterObject& counter = *counters.back();
        counter.SetCountryColor(colour);
        counter.SetSortKey(key);
        counter.SetLevel(level);
        counter.SetPicture(picture);
        return &counter;
    };
    CCounterStack stack;
    // The keys 0 to 3 get the levels 1 to 4. The unit pointers are just the numbers 1 to 4,
    // distinct and not null; no unit lies behind them, so they serve as identities and must not be
    // read through.
    for (int key = 0; key < 4; ++key)
        stack.AddCounter(reinterpret_cast<const CUnit*>(static_cast<std::intptr_t>(key + 1)), make(red, key, 1 + key),
                         3);
    stack.SetExpanded(true);
    CCounterObject* alone = make(blue, 0, 2);
    // Only the middle one of the three alert flags is set.
    alone->SetAlertFlags(false, true, false);
    CCounterObject* selected = make(blue, 1, 4);
    selected->SetFrame(CCounterObject::SELECTION_WHITE);
    // Only the last counter of the stack gets texts; the other three show their pictures and
    // levels.
    for (CCounterObject* counter : {alone, selected, stack.GetCounters().back()})
    {
        counter->SetFirstText("12");
        counter->SetSecondText("Inf");
    }

    BeginFrame(device, *camera);
    DrawPlane(device, 0.0f, 0.0f, 40.0f, 0xFF3C6E3Cu);
    // The three are set apart along x at -12, 4 and 14, so that the stack and each single counter
    // can be told apart in the picture.
    stack.Render(*graphics, device, MatrixTranslation(-12.0f, 0.0f, 0.0f), 0.0f, 0, nullptr);
    alone->Render(*graphics, device, MatrixTranslation(4.0f, 0.0f, 2.0f), 0.0f, 0, nullptr);
    selected->Render(*graphics, device, MatrixTranslation(14.0f, 0.0f, -4.0f), 0.0f, 0, nullptr);
    // Draws what the Render calls above have queued, so it comes after the last of them and before
    // EndScene.
    DrawCounterQueue(*graphics);
    device.EndScene();
    const std::vector<std::uint8_t> pixels = ReadFrame(device);
    // Copied into a string while the GL context is still there.
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The texture goes back while its handler exists, and the counters go before the graphics
    // object that holds their type.
    graphics->GetTextureHandler().ReleaseTexture(picture);
    counters.clear();
    graphics.reset();
    golden_frame::CompareWithGolden(KORVANE_COUNTER_GOLDEN_DIR, "counters", pixels, SCREEN_WIDTH, SCREEN_HEIGHT,
                                    glVersion);
}

namespace counter_frame
{
// The plane again under the shadow projection: darkened where the shadow
// texture holds the arrow. Lifted a little, as the map lifts its quads.
void DrawPlaneShadow(CDevice& device, CShadowMap& shadows, const CCamera& camera, const CLightObject& light)
{
    // When the projection can't begin there is nothing to draw and nothing to end.
    if (!shadows.BeginShadowToScene(camera, light))
        return;
    SMatrix lifted = SMatrix::Identity();
    // The fourth row holds the translation, so this raises the plane by 0.001 in y. At equal
    // height the two planes would compete for the same depth.
    lifted.m[3][1] = 0.001f;
    CShaderEffect& effect = *shadows.GetEffect();
    // Vectors multiply from the left, so the lift comes first and the view after it.
    effect.SetMatrix("WorldViewMatrix", MatrixMultiply(lifted, camera.Get3dCamera().GetViewMatrix()));
    // The effect is already under way after BeginShadowToScene, and a parameter changed now
    // reaches the draw only when committed.
    effect.CommitChanges();
    device.SetRenderState(RS_ZFUNC, CMP_LESSEQUAL);
    // The same square that DrawPlane fills for centre (0, 30) and half 40, as a strip of four
    // corners for two triangles.
    const SPlaneVertex plane[] = {{-40, 0, -10}, {40, 0, -10}, {-40, 0, 70}, {40, 0, 70}};
    device.SetFVF(FVF_XYZ);
    device.DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, plane, sizeof(SPlaneVertex));
    shadows.EndShadowToScene();
}
} // namespace counter_frame

TEST(CounterFrame, ALitArrowCastsItsShadowOnAPlane)
{
    using namespace counter_frame;
    const golden_frame::CFrameWindow window("counters", SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!window.IsMade())
        GTEST_SKIP() << "No window can be made here: " << window.GetReason();
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    const golden_frame::CMountedFiles files("counter_frame", CounterFiles());
    files.MountWriteFolder();
    CGraphicsSettings settings(SCREEN_WIDTH, SCREEN_HEIGHT);
    // Set before the graphics object is made from these settings.
    settings.SetShadows(true);
    settings.SetShadowSize(512);
    std::unique_ptr<COrvGraphics> graphics = MakeGraphics(window.GetSdlWindow(), settings);
    ASSERT_NE(graphics, nullptr);
    CShadowMap& shadows = graphics->GetShadowMap();
    if (!shadows.IsSupported())
        GTEST_SKIP() << "The device offers no shadow map here";
    CDevice& device = *graphics->GetDevice();
    C3dObjectType* arrowType = graphics->GetTypes().Find3dType(COUNTER_ARROW_TYPE);
    ASSERT_NE(arrowType, nullptr);

    // The light shines down and a little sideways onto the shadow focus,
    // (0, 0, 30), where the arrow floats above the plane.
    C3dObjectGroup scene;
    // Handed to the scene as a plain pointer; DeleteAll at the end deletes it together with the
    // arrow.
    auto* light = new CLightObject;
    SLight record;
    record.m_Type = LIGHT_DIRECTIONAL;
    // For each unit of height the light moves 0.45 in x and 0.3 in z. The arrow's origin at height
    // 8 therefore throws its shadow 3.6 and 2.4 aside, to (3.6, 0, 32.4).
    record.m_Direction = Vec3Normalize({0.45f, -1.0f, 0.3f});
    record.m_Diffuse = {0.9f, 0.85f, 0.8f, 1.0f};
    record.m_Ambient = {0.25f, 0.25f, 0.3f, 1.0f};
    light->SetLight(record);
    light->Show();
    // Added twice on purpose: as an object it takes part in the scene's updates, and as a light it
    // belongs to the scene's lighting.
    scene.AddObject(light);
    scene.AddLight(light);
    C3dObject* arrow = arrowType->CreateObject();
    arrow->Show();
    // Marked in view by hand, as the test makes no visibility pass of its own.
    arrow->SetInView(true);
    // Scaled first and moved after. The other way round the position would be scaled too, to (0,
    // 24, 90).
    arrow->SetLocalMatrix(MatrixMultiply(MatrixScaling(3.0f, 3.0f, 3.0f), MatrixTranslation(0.0f, 8.0f, 30.0f)));
    scene.AddObject(arrow);
    // The matrices are brought up to date before the draw list is built and the shadow is rendered
    // from the scene.
    scene.Update();
    scene.RebuildDrawList();

    CCamera* camera = graphics->CreateCamera({0.0f, 55.0f, 0.0f}, {0.0f, 0.0f, 32.0f}, {0.0f, 1.0f, 0.0f}, 0.785398f,
                                             static_cast<float>(SCREEN_WIDTH) / SCREEN_HEIGHT, 1.0f, 1000.0f, 0,
                                             SCREEN_WIDTH | (SCREEN_HEIGHT << 16));
    graphics->SetCurrentCamera(camera);

    // The shadow texture is filled before the frame begins, because DrawPlaneShadow reads it while
    // the frame is drawn.
    shadows.RenderShadow(0.1f, scene);
    BeginFrame(device, *camera);
    // The plane comes first, its shadow darkens it, and the arrow is drawn last, so that the
    // shadow pass does not darken the arrow.
    DrawPlane(device, 0.0f, 30.0f, 40.0f, 0xFF6E9A5Au);
    DrawPlaneShadow(device, shadows, *camera, *light);
    graphics->RenderScene(*camera, scene);
    device.EndScene();
    std::vector<std::uint8_t> pixels = ReadFrame(device);
    // The shadow's blend clears the back buffer's alpha, which the window
    // never shows.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The arrow was made by a type of the graphics object, so the scene is emptied first.
    scene.DeleteAll();
    graphics.reset();
    golden_frame::CompareWithGolden(KORVANE_COUNTER_GOLDEN_DIR, "lit_arrow_shadow", pixels, SCREEN_WIDTH, SCREEN_HEIGHT,
                                    glVersion);
}
