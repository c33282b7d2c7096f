// The generated worlds' unit models: an animated actor type for every
// graphical culture and model type loads with its four motions and without a
// log line, and its objects play, follow their nodes and draw.

#include "generated_world_fixture.h"

#include "graphics/3d_object_group.h"
#include "graphics/actor_object.h"
#include "graphics/actor_type.h"
#include "graphics/camera.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "mapobjects/kvn_avatar.h"
#include "mapobjects/orv_graphics.h"
#include "worldgen/counter_writer.h"
#include "worldgen/font_writer.h"
#include "worldgen/model_writer.h"
#include "worldgen/unit_writer.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Runs the graphics against a recording device, so a test can count draw calls as text records.
// SetUp builds the generated world first and the graphics after it, then empties the log so that
// lines from start-up are not mistaken for lines of the test.
class ActorWorldTest : public GeneratedWorldTest
{
protected:
    void SetUp() override
    {
        GeneratedWorldTest::SetUp();
        m_Settings.SetFullScreen(false);
        // The callback hands ownership of the device to its caller and keeps a bare pointer for
        // reading the records. m_Recording must therefore not be used once the graphics are gone.
        m_Graphics = std::make_unique<COrvGraphics>(nullptr, m_Settings, [this](const SPresentParameters& p, int) {
            m_Recording = new CRecordingDevice(p);
            return std::unique_ptr<CDevice>(m_Recording);
        });
        m_Graphics->SetSleepFunction([](int) {});
        m_Log.clear();
    }

    void TearDown() override
    {
        // The graphics go before the base fixture tears down, the reverse of the order in SetUp.
        m_Graphics.reset();
        GeneratedWorldTest::TearDown();
    }

    CGraphicsSettings m_Settings{800, 600};
    std::unique_ptr<COrvGraphics> m_Graphics;
    CRecordingDevice* m_Recording = nullptr;
};

TEST_P(ActorWorldTest, EveryCultureHasEveryModelWithItsMotions)
{
    CObjectTypeTables& types = m_Graphics->GetTypes();
    ASSERT_TRUE(types.ReadFile(ACTORS_GFX_PATH));
    types.LoadAllTypes();
    // The message after << is evaluated only when the check fails, so [0] is not reached on an
    // empty list.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];

    for (const std::string& culture : GetGraphicalCultureNames())
        for (const std::string& model : GetUnitModelTypeNames())
        {
            // A type's name is the culture directly followed by the model, with no separator. The
            // pointer checks are fatal because the checks after them dereference the result.
            const auto* type = dynamic_cast<CActorType*>(types.Find3dType(culture + model));
            ASSERT_NE(type, nullptr) << culture << model;
            ASSERT_NE(type->GetActor(), nullptr) << culture << model;
            EXPECT_FALSE(type->GetRenderChunks().empty()) << culture << model;
            for (const char* motion : {"idle", "move", "attack", "die", "retreat"})
                EXPECT_NE(type->FindAnimation(motion).m_Motion, nullptr) << culture << model << " " << motion;
        }
    EXPECT_NE(types.Find3dType("GenericInfantry"), nullptr) << "the model of last resort";

    auto* type = dynamic_cast<CActorType*>(types.Find3dType("GenericInfantry"));
    // The last argument packs the 800 by 600 view into one number, height in the upper 16 bits and
    // width in the lower: 600 * 65536 + 800 = 39322400.
    CCamera* camera = m_Graphics->CreateCamera({0, 10, -10}, {0, 0, 0}, {0, 1, 0}, 0.785f, 800.0f / 600.0f, 1.0f,
                                               1000.0f, 0, (600u << 16) | 800u);
    m_Graphics->SetCurrentCamera(camera);
    // Locals are destroyed in reverse order, so the helmet, attached to the soldier below, goes
    // before the soldier does.
    std::unique_ptr<CActorObject> soldier(static_cast<CActorObject*>(type->CreateObject()));
    std::unique_ptr<CActorObject> helmet(static_cast<CActorObject*>(type->CreateObject()));
    EXPECT_TRUE(CActorObject::AttachToNode(*helmet, "HelmetNode", *soldier));
    EXPECT_TRUE(soldier->SetAnimation("move", 0));
    m_Graphics->GetAnimationKit().Advance(0.25f);
    soldier->Render(*m_Graphics, *m_Recording, soldier->GetWorldMatrix(), 0, 0, nullptr);
    // Clearing here leaves only what DrawActorBatches issues to be counted. One draw is expected
    // although two objects exist, because only the soldier had Render called on it.
    m_Recording->ClearRecords();
    DrawActorBatches(*m_Graphics);
    EXPECT_EQ(m_Recording->GetRecordsStartingWith("DRAW indexed").size(), 1u) << "the helmet was not rendered";
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

TEST_P(ActorWorldTest, EveryCultureArmsItsAvatarsAndRanksThem)
{
    CObjectTypeTables& types = m_Graphics->GetTypes();
    // The four files are read before the single load, so the avatars below find models, counters
    // and attachments together.
    for (const char* path : {FONTS_GFX_PATH, COUNTERS_GFX_PATH, ACTORS_GFX_PATH, ATTACHMENTS_GFX_PATH})
        ASSERT_TRUE(types.ReadFile(path)) << path;
    types.LoadAllTypes();
    for (int rank = FIRST_RANK_MODEL; rank <= LAST_RANK_MODEL; ++rank)
        EXPECT_NE(types.Find3dType("Rank" + std::to_string(rank)), nullptr) << rank;

    // The avatars get pointers to these groups, so the groups are declared outside the loop and
    // outlive each avatar.
    C3dObjectGroup models;
    C3dObjectGroup counters;
    for (const std::string& culture : GetGraphicalCultureNames())
    {
        CKvnAvatar avatar(culture + "Infantry", 2, *m_Graphics, &models, &counters, nullptr);
        ASSERT_NE(avatar.GetModel(), nullptr) << culture;
        EXPECT_NE(avatar.GetRankModel(), nullptr) << culture;
        EXPECT_NE(avatar.GetNormalCounter(), nullptr) << culture;
        for (const std::string& name : GetAttachmentModelNames())
        {
            // Helmets go to slot 0 on the helmet node, other attachments to slot 1 on the gun
            // node. Several names share a slot, so each is checked right after its call.
            const bool helmet = name.find("Helmet") != std::string::npos;
            avatar.AttachModel(culture, name, helmet ? 0 : 1, helmet ? "HelmetNode" : "GunNode");
            const auto* attachment = dynamic_cast<CActorObject*>(avatar.GetAttachments()[helmet ? 0 : 1]);
            ASSERT_NE(attachment, nullptr) << culture << name;
            EXPECT_TRUE(attachment->IsAttached()) << culture << name;
        }
        avatar.AttachModel(culture, "Gun3", 2, "PistolNode");
        ASSERT_NE(avatar.GetAttachments()[2], nullptr) << culture;
        EXPECT_TRUE(static_cast<CActorObject*>(avatar.GetAttachments()[2])->IsAttached()) << culture;
    }
    // The last avatar ended with its loop pass, so a model still listed here would be one that its
    // avatar left behind.
    EXPECT_TRUE(models.GetObjects().empty());
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

INSTANTIATE_TEST_SUITE_P(Tiny, ActorWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
