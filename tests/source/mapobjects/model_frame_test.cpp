// The generator's sample models in one real frame under Xvfb against its
// golden picture: the textured box, the vertex-animated flag and the skinned
// column mid-wave, lit, on a grey floor, with the clock stopped. Skips without a display;
// KORVANE_SCREENSHOT_DIR gets a copy of the frame and KORVANE_WRITE_GOLDEN
// writes the golden picture anew.

#include "graphics/animated_mesh_object.h"
#include "graphics/animated_mesh_type.h"
#include "graphics/animated_type.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "mapobjects/orv_graphics.h"
#include "platform/clock.h"
#include "platform/sdl_window.h"
#include "support/golden_frame.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/model_writer.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <memory>

namespace model_frame
{
// The window, the settings, the camera and the comparison all take this size, so a change here
// also needs a new golden picture.
constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 240;
} // namespace model_frame

TEST(ModelFrame, TheBoxTheFlagAndTheColumnStandLitOnAGreyFloor)
{
    using namespace model_frame;
    const golden_frame::CFrameWindow window("models", SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!window.IsMade())
        GTEST_SKIP() << "No window can be made here: " << window.GetReason();
    // Declared before the graphics object, so it is destroyed after it and still stands while the
    // device is taken down.
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    const golden_frame::CMountedFiles files("model_frame", BuildModelFiles());
    files.MountWriteFolder();
    CGraphicsSettings settings = golden_frame::WindowedSettings(SCREEN_WIDTH, SCREEN_HEIGHT);
    auto graphics = std::make_unique<COrvGraphics>(window.GetSdlWindow(), settings);
    ASSERT_TRUE(graphics->HasDevice());
    // With a running clock the flag's shape would depend on how long loading took, and no two
    // frames would compare equal.
    graphics->SetClock(std::make_unique<CNullClock>());
    ASSERT_TRUE(graphics->GetTypes().ReadFile(MODELS_GFX_PATH));
    graphics->GetTypes().LoadAllTypes();
    C3dObjectType* box = graphics->GetTypes().Find3dType(SAMPLE_BOX_TYPE);
    auto* flag = dynamic_cast<CAnimatedType*>(graphics->GetTypes().Find3dType(SAMPLE_FLAG_TYPE));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(flag, nullptr);
    ASSERT_NE(flag->GetEffect(), nullptr);
    // The asset meshes' effect compiles on the real device too.
    CEffectHandler& effects = graphics->GetEffectHandler();
    // LoadEffect gives an index, and GetEffect turns it into the effect, or null if there is none.
    // Nothing in this frame draws with it.
    EXPECT_NE(effects.GetEffect(effects.LoadEffect(ASSET_MESH_EFFECT_PATH, "StandardSkinned", *graphics->GetDevice())),
              nullptr);
    auto* skinned = dynamic_cast<CAnimatedMeshType*>(graphics->GetTypes().Find3dType(SAMPLE_SKINNED_TYPE));
    ASSERT_NE(skinned, nullptr);
    std::unique_ptr<C3dVisibleObject> boxObject(box->CreateObject());
    std::unique_ptr<C3dVisibleObject> flagObject(flag->CreateObject());
    // Shown, the flag holds its type's buffers and its texture.
    flagObject->Show();
    std::unique_ptr<CAnimatedMeshObject> columnObject(static_cast<CAnimatedMeshObject*>(skinned->CreateObject()));
    // Half way through its wave: the arm bent furthest.
    columnObject->Update(1.0f);

    // The eye stands above and in front of the scene and looks along +z, so a larger z lies
    // further back. The viewport holds the width in the lower 16 bits and the height in the upper.
    CCamera* camera = graphics->CreateCamera({0.0f, 6.0f, -9.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.785398f,
                                             static_cast<float>(SCREEN_WIDTH) / SCREEN_HEIGHT, 1.0f, 100.0f, 0,
                                             SCREEN_WIDTH | (SCREEN_HEIGHT << 16));
    graphics->SetCurrentCamera(camera);
    CDevice& device = *graphics->GetDevice();
    const C3dCamera& eye = camera->Get3dCamera();
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF202830, 1.0f, 0);
    device.SetViewport(camera->GetViewport());
    device.SetTransform(TS_VIEW, eye.GetViewMatrix());
    device.SetTransform(TS_PROJECTION, eye.GetProjectionMatrix());
    // The floor is drawn unlit, so it keeps exactly the grey it is given. Culling is off so that
    // thin shapes show from both sides, whatever their winding.
    device.SetRenderState(RS_LIGHTING, 0);
    device.SetRenderState(RS_CULLMODE, CULL_NONE);
    golden_frame::DrawFlatRectangle(device, -8.0f, -8.0f, 8.0f, 8.0f, 0xFF808080u);

    SLight light;
    light.m_Type = LIGHT_DIRECTIONAL;
    // The light falls downwards, to the right and away from the eye. Normalized, the direction is
    // about (0.38, -0.76, 0.53).
    light.m_Direction = Vec3Normalize({0.5f, -1.0f, 0.7f});
    light.m_Diffuse = {0.9f, 0.85f, 0.8f, 1.0f};
    light.m_Ambient = {0.3f, 0.3f, 0.35f, 1.0f};
    device.SetLight(0, light);
    device.LightEnable(0, true);
    // Describing and enabling light 0 has no effect on the picture until lighting itself is
    // switched on, here for the box and the column only.
    device.SetRenderState(RS_LIGHTING, 1);
    boxObject->Render(*graphics, device, MatrixTranslation(-2.5f, 0.0f, 0.0f), 0.0f, 0, nullptr);
    columnObject->Render(*graphics, device, MatrixTranslation(0.0f, 0.0f, 1.5f), 0.0f, 0, nullptr);
    // Off again before the flag, which has an effect of its own.
    device.SetRenderState(RS_LIGHTING, 0);
    flagObject->Render(*graphics, device, MatrixTranslation(2.5f, 0.0f, 0.0f), 0.0f, 0, nullptr);
    device.EndScene();

    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    device.ReadFrame(pixels, width, height);
    // The pixels are handed on below with the constant sizes, so a frame of another size must not
    // get that far.
    ASSERT_EQ(width, SCREEN_WIDTH);
    ASSERT_EQ(height, SCREEN_HEIGHT);
    // Copied while the context still exists: after graphics.reset() glGetString could return null,
    // from which no string can be built.
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The objects go before the graphics object that owns their types. The pixels are a copy in
    // memory, so the comparison can wait until the device is gone.
    columnObject.reset();
    flagObject.reset();
    boxObject.reset();
    graphics.reset();
    golden_frame::CompareWithGolden(KORVANE_MODEL_GOLDEN_DIR, "sample_models", pixels, SCREEN_WIDTH, SCREEN_HEIGHT,
                                    glVersion);
}
