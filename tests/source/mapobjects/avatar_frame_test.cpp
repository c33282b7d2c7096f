// A unit avatar in one real frame under Xvfb against its golden picture: the
// generator's soldier half a second into "move" with its gun and helmet on
// their nodes, its rank plate above and its counter beside it, on a green
// plane, with the clock stopped. Skips without a display;
// KORVANE_SCREENSHOT_DIR gets a copy of the frame and KORVANE_WRITE_GOLDEN
// writes the golden picture anew.

#include "graphics/3d_object_group.h"
#include "graphics/actor_object.h"
#include "graphics/animation_kit.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "graphics/texture_handler.h"
#include "mapobjects/counter_object.h"
#include "mapobjects/kvn_avatar.h"
#include "mapobjects/orv_graphics.h"
#include "platform/clock.h"
#include "support/golden_frame.h"
#include "worldgen/counter_writer.h"
#include "worldgen/font_writer.h"
#include "worldgen/model_writer.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <memory>

namespace avatar_frame
{
constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 240;

std::vector<SGeneratedFile> AvatarFiles()
{
    std::vector<SGeneratedFile> files = BuildCounterFiles();
    for (SGeneratedFile& file : BuildFontFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildActorFiles({"Generic"}, {"Infantry"}))
        files.push_back(std::move(file));
    return files;
}


// Every shown actor object of the avatar marked for its type's batch.
void RenderModels(CKvnAvatar& avatar, COrvGraphics& graphics, CDevice& device)
{
    std::vector<C3dObject*> parts = {avatar.GetModel(), avatar.GetRankModel()};
    for (C3dObject* attachment : avatar.GetAttachments())
        parts.push_back(attachment);
    for (C3dObject* part : parts)
        if (part != nullptr)
            part->Render(graphics, device, part->GetWorldMatrix(), 0.0f, 0, nullptr);
}
} // namespace avatar_frame

TEST(AvatarFrame, ASoldierMidWalkWithGunHelmetRankAndCounter)
{
    using namespace avatar_frame;
    const golden_frame::CFrameWindow window("avatar", SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!window.IsMade())
        GTEST_SKIP() << "No window can be made here: " << window.GetReason();
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    const golden_frame::CMountedFiles files("avatar_frame", AvatarFiles());
    files.MountWriteFolder();
    CGraphicsSettings settings = golden_frame::WindowedSettings(SCREEN_WIDTH, SCREEN_HEIGHT);
    auto graphics = std::make_unique<COrvGraphics>(window.GetSdlWindow(), settings);
    ASSERT_TRUE(graphics->HasDevice());
    graphics->SetClock(std::make_unique<CNullClock>());
    for (const char* path : {FONTS_GFX_PATH, COUNTERS_GFX_PATH, ACTORS_GFX_PATH, ATTACHMENTS_GFX_PATH})
        ASSERT_TRUE(graphics->GetTypes().ReadFile(path)) << path;
    graphics->GetTypes().LoadAllTypes();

    C3dObjectGroup models;
    C3dObjectGroup counters;
    auto avatar = std::make_unique<CKvnAvatar>("GenericInfantry", 2, *graphics, &models, &counters, nullptr);
    ASSERT_NE(avatar->GetModel(), nullptr);
    ASSERT_NE(avatar->GetNormalCounter(), nullptr);
    avatar->AttachGun("Generic", "Gun1");
    avatar->AttachHelmet("Generic", "Helmet1");
    avatar->SetCounterNumbers(12, 9);
    avatar->GetNormalCounter()->SetCountryColor(CColor(0.15f, 0.3f, 0.85f));
    avatar->GetNormalCounter()->SetLevel(2);
    const int picture = graphics->GetTextureHandler().LoadTexture("gfx/counters/counter_fourth.tga", true);
    avatar->GetNormalCounter()->SetPicture(picture);
    avatar->SetAnimation("move", 0);
    // A khaki uniform rather than the default red.
    avatar->GetModel()->Colors()[0] = CColor(0.85f, 0.78f, 0.5f);
    avatar->SetRotationY(0.6f);
    // The counter stands beside the model rather than inside it.
    avatar->GetNormalCounter()->Translate({7.0f, 0.0f, 12.0f});
    avatar->Show();
    avatar->SetWorldMatrix(avatar->GetLocalMatrix());
    CGraphicalObject::UpdateDescendantWorldMatrices(*avatar);
    avatar->GetModel()->PrepareDraw();
    static_cast<CActorObject*>(avatar->GetRankModel())->PrepareDraw();
    // Half a second in: the fade from idle is over and the step under way.
    graphics->GetAnimationKit().Advance(0.5f);

    CCamera* camera = graphics->CreateCamera({-10.0f, 6.0f, -5.0f}, {2.0f, 3.0f, 3.0f}, {0.0f, 1.0f, 0.0f}, 0.785398f,
                                             static_cast<float>(SCREEN_WIDTH) / SCREEN_HEIGHT, 1.0f, 200.0f, 0,
                                             SCREEN_WIDTH | (SCREEN_HEIGHT << 16));
    graphics->SetCurrentCamera(camera);
    CDevice& device = *graphics->GetDevice();
    const C3dCamera& eye = camera->Get3dCamera();
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF202830, 1.0f, 0);
    device.SetViewport(camera->GetViewport());
    device.SetTransform(TS_VIEW, eye.GetViewMatrix());
    device.SetTransform(TS_PROJECTION, eye.GetProjectionMatrix());
    device.SetRenderState(RS_LIGHTING, 0);
    device.SetRenderState(RS_CULLMODE, CULL_NONE);
    golden_frame::DrawFlatRectangle(device, -20.0f, -20.0f, 30.0f, 20.0f, 0xFF3C6E3Cu);
    RenderModels(*avatar, *graphics, device);
    DrawActorBatches(*graphics);
    avatar->GetNormalCounter()->Render(*graphics, device, avatar->GetNormalCounter()->GetWorldMatrix(), 0.0f, 0,
                                       nullptr);
    DrawCounterQueue(*graphics);
    device.EndScene();

    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    device.ReadFrame(pixels, width, height);
    ASSERT_EQ(width, SCREEN_WIDTH);
    ASSERT_EQ(height, SCREEN_HEIGHT);
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    avatar.reset();
    graphics->GetTextureHandler().ReleaseTexture(picture);
    graphics.reset();
    golden_frame::CompareWithGolden(KORVANE_AVATAR_GOLDEN_DIR, "avatar", pixels, SCREEN_WIDTH, SCREEN_HEIGHT,
                                    glVersion);
}
