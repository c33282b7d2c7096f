// Unit avatars over the generator's unit models, attachments, rank models
// and counters: the parts made, the counters' texts, turning while idle,
// attachments with the Generic fall-back, the flag atlas, picking, and an
// avatar whose model type is missing.

#include "graphics/3d_object_group.h"
#include "graphics/actor_kit.h"
#include "graphics/actor_object.h"
#include "graphics/actor_type.h"
#include "graphics/device/device_resources.h"
#include "graphics/object_type_tables.h"
#include "graphics/texture_handler.h"
#include "mapobjects/counter_object.h"
#include "mapobjects/kvn_avatar.h"
#include "persistence/country_tag.h"
#include "source/mapobjects/orv_graphics_fixture.h"
#include "worldgen/counter_writer.h"
#include "worldgen/font_writer.h"
#include "worldgen/model_writer.h"

#include <gtest/gtest.h>

#include <numbers>

namespace kvn_avatar_test
{
// Fixture that writes generated counters, fonts and actors as game files, loads their types and
// lends each avatar two groups for its parts. The groups are members here, so an avatar made in a
// test body dies before they do, and a test can look into them afterwards to see whether the
// avatar took its parts along.
class KvnAvatarTest : public mapobjects_test::OrvGraphicsTest
{
protected:
    void SetUp() override
    {
        OrvGraphicsTest::SetUp();
        std::vector<SGeneratedFile> files = BuildCounterFiles();
        for (SGeneratedFile& file : BuildFontFiles())
            files.push_back(std::move(file));
        for (SGeneratedFile& file : BuildActorFiles({"Generic", "Western"}, {"Infantry"}))
            files.push_back(std::move(file));
        // The files have to be written before the type files are read below, as those name the
        // models and textures to load.
        for (const SGeneratedFile& file : files)
            WriteBase(file.m_Path, file.m_Bytes);
        MakeGraphics();
        CObjectTypeTables& types = m_Graphics->GetTypes();
        // The four lists are read first and the types loaded together afterwards. A list that
        // can't be read ends SetUp here.
        for (const char* path : {FONTS_GFX_PATH, COUNTERS_GFX_PATH, ACTORS_GFX_PATH, ATTACHMENTS_GFX_PATH})
            ASSERT_TRUE(types.ReadFile(path)) << path;
        types.LoadAllTypes();
        // Dropping the lines logged while loading lets a test blame what it finds in the log on
        // the avatar.
        m_Log.clear();
    }

    void TearDown() override
    {
        // The objects in the groups were built from types that m_Graphics holds, so both groups
        // are emptied before the base fixture cleans up.
        m_ModelGroup.DeleteAll();
        m_CounterGroup.DeleteAll();
        OrvGraphicsTest::TearDown();
    }

    // The caller owns the avatar, while its parts are entered in the two groups. An unknown type
    // name still gives an avatar, only one without parts.
    std::unique_ptr<CKvnAvatar> MakeAvatar(const std::string& type = "WesternInfantry", int rank = 0)
    {
        return std::make_unique<CKvnAvatar>(type, rank, *m_Graphics, &m_ModelGroup, &m_CounterGroup, nullptr);
    }

    // Reads the turn about the y axis back out of the local matrix, where m[2][0] holds the sine
    // and m[0][0] the cosine. A turn of 1 gives 0.841 and 0.540, and atan2 makes 1 of them again;
    // a uniform scale cancels out. The result lies between -pi and pi.
    static float Yaw(const C3dObject& object)
    {
        const SMatrix& m = object.GetLocalMatrix();
        return std::atan2(m.m[2][0], m.m[0][0]);
    }

    C3dObjectGroup m_ModelGroup;
    C3dObjectGroup m_CounterGroup;
};

TEST_F(KvnAvatarTest, AnAvatarMakesItsPartsHiddenAndIdle)
{
    auto avatar = MakeAvatar("WesternInfantry", 2);
    ASSERT_NE(avatar->GetModel(), nullptr);
    ASSERT_NE(avatar->GetNormalCounter(), nullptr);
    ASSERT_NE(avatar->GetCloseCounter(), nullptr);
    ASSERT_NE(avatar->GetRankModel(), nullptr);
    EXPECT_EQ(avatar->GetModel()->GetActorType(), m_Graphics->GetTypes().Find3dType("WesternInfantry"));
    // The type's number is one above the rank count: 2 asks for "Rank3". A count of 1 makes no
    // rank model, as the check further down shows.
    EXPECT_EQ(static_cast<C3dVisibleObject*>(avatar->GetRankModel())->GetType(),
              m_Graphics->GetTypes().Find3dType("Rank3"))
        << "rank count 2 takes the third rank model";
    // Row 3 of the matrix holds the translation, so the rank model stands 7 units up.
    EXPECT_EQ(avatar->GetRankModel()->GetLocalMatrix().m[3][1], 7.0f);
    EXPECT_EQ(avatar->GetModel()->GetParent(), avatar.get());
    EXPECT_EQ(avatar->GetNormalCounter()->GetParent(), avatar.get());
    // Unlike the model and the normal counter, the close counter does not hang on the avatar, so
    // it has no parent to take a position from.
    EXPECT_EQ(avatar->GetCloseCounter()->GetParent(), nullptr);
    EXPECT_EQ(avatar->GetAnimationName(), "idle");
    EXPECT_TRUE(avatar->IsIdle());
    EXPECT_FALSE(avatar->GetModel()->IsVisible());
    EXPECT_FALSE(avatar->GetNormalCounter()->IsVisible());
    EXPECT_EQ(MakeAvatar("WesternInfantry", 1)->GetRankModel(), nullptr);

    avatar->Show();
    EXPECT_TRUE(avatar->GetModel()->IsVisible());
    EXPECT_TRUE(avatar->GetCloseCounter()->IsVisible());
    EXPECT_TRUE(avatar->GetRankModel()->IsVisible());
    avatar->Hide();
    EXPECT_FALSE(avatar->GetModel()->IsVisible());
    EXPECT_FALSE(avatar->GetNormalCounter()->IsVisible());

    EXPECT_TRUE(avatar->SetAnimation("move", 0));
    EXPECT_FALSE(avatar->IsIdle());
    EXPECT_EQ(avatar->GetModel()->GetInstance().GetMotion(),
              avatar->GetModel()->GetActorType()->FindAnimation("move").m_Motion);
    // An unknown animation still returns true and leaves the running motion alone. The return
    // value therefore does not tell whether the type has the animation.
    EXPECT_TRUE(avatar->SetAnimation("attackmove", 0)) << "a name the type lacks";
    EXPECT_EQ(avatar->GetModel()->GetInstance().GetMotion(),
              avatar->GetModel()->GetActorType()->FindAnimation("move").m_Motion);

    // Destroying the avatar has to take its parts out of both groups, or the groups would keep
    // pointers to dead objects. The log is read last, so it also covers the unknown animation and
    // the destruction.
    avatar.reset();
    EXPECT_TRUE(m_CounterGroup.GetObjects().empty());
    EXPECT_TRUE(m_ModelGroup.GetObjects().empty());
    for (const auto& line : m_Log)
        EXPECT_NE(line.m_Category, static_cast<unsigned>(LOG_CATEGORY_VALKENRATH_ERROR)) << line.m_Text;
}

TEST_F(KvnAvatarTest, CounterNumbersAndNames)
{
    auto avatar = MakeAvatar();
    // A negative number is shown as a question mark, and both counters get the same text.
    avatar->SetCounterNumbers(12, -1);
    EXPECT_EQ(avatar->GetNormalCounter()->GetFirstText(), "12 - ?");
    EXPECT_EQ(avatar->GetCloseCounter()->GetFirstText(), "12 - ?");

    // The limit is eight bytes, not letters: "1st Armour D" keeps its first eight. In "Panze
    // \xA7R2" the colour code fills bytes 6 and 7 and just fits, so only the 2 is lost. When
    // adding a case, mind that a hex escape runs on over hex digits: it ends before R and m, but
    // would swallow a following A to F or a digit.
    const struct
    {
        std::string name;
        std::string kept;
    } cases[] = {
        {"1st Armour D", "1st Armo"},
        {"Panzer 1", "Panzer 1"},
        {"", ""},
        // A colour code at byte 7 would be split by the eighth byte: cut before it.
        {"Panzer \xA7Rx", "Panzer "},
        {"Panze \xA7R2", "Panze \xA7R"},
        // An icon name runs on: the whole code goes.
        {"A \xA3money_icon", "A "},
        // A code cut off at the end is no code: its byte is text.
        {"Panzer 1\xA7", "Panzer 1"},
    };
    for (const auto& c : cases)
    {
        avatar->SetCounterName(c.name);
        EXPECT_EQ(avatar->GetCloseCounter()->GetSecondText(), c.kept) << c.name;
        EXPECT_LE(c.kept.size(), CKvnAvatar::COUNTER_NAME_BYTES);
    }
    EXPECT_TRUE(avatar->GetNormalCounter()->GetSecondText().empty()) << "the name is the close counter's";

    avatar->SetArrowShown(true);
    EXPECT_TRUE(avatar->GetNormalCounter()->IsArrowShown());
    EXPECT_TRUE(avatar->GetCloseCounter()->IsArrowShown());
    // The arrow is hidden on the counter itself, behind the avatar's back. The avatar still
    // remembers true, so setting true again changes nothing and the counter stays without its
    // arrow.
    avatar->GetNormalCounter()->SetArrowShown(false);
    avatar->SetArrowShown(true);
    EXPECT_FALSE(avatar->GetNormalCounter()->IsArrowShown()) << "an unchanged flag is not passed on";
}

TEST_F(KvnAvatarTest, AnIdleModelTurnsLessThanTheArrows)
{
    auto avatar = MakeAvatar();
    avatar->SetRotationY(1.0f);
    // While idle the model is held back by a fifth of pi: 1 - 0.628 is about 0.372. The arrows on
    // both counters show the full angle of 1.
    const float idleYaw = 1.0f - 0.2f * std::numbers::pi_v<float>;
    EXPECT_NEAR(Yaw(*avatar->GetModel()), idleYaw, 1e-5f);
    ASSERT_NE(avatar->GetNormalCounter()->GetArrow(), nullptr);
    EXPECT_NEAR(Yaw(*avatar->GetNormalCounter()->GetArrow()), 1.0f, 1e-5f);
    EXPECT_NEAR(Yaw(*avatar->GetCloseCounter()->GetArrow()), 1.0f, 1e-5f);
    avatar->SetAnimation("move", 0);
    // The same angle set while moving reaches the model in full, so the offset depends on the
    // animation at the time of the call.
    avatar->SetRotationY(1.0f);
    EXPECT_NEAR(Yaw(*avatar->GetModel()), 1.0f, 1e-5f);
}

TEST_F(KvnAvatarTest, AttachmentsFallBackToGenericAndReplaceTheirSlot)
{
    auto avatar = MakeAvatar();
    CObjectTypeTables& types = m_Graphics->GetTypes();
    // The set's own type comes first: "WesternGun1" exists and is taken. There is no
    // "WesternHelmet2", so the helmet comes from "GenericHelmet2".
    avatar->AttachGun("Western", "Gun1");
    avatar->AttachHelmet("Western", "Helmet2");
    ASSERT_EQ(avatar->GetAttachments().size(), 2u);
    auto* gun = static_cast<CActorObject*>(avatar->GetAttachments()[CKvnAvatar::SLOT_GUN]);
    auto* helmet = static_cast<CActorObject*>(avatar->GetAttachments()[CKvnAvatar::SLOT_HELMET]);
    EXPECT_EQ(gun->GetType(), types.Find3dType("WesternGun1"));
    EXPECT_EQ(helmet->GetType(), types.Find3dType("GenericHelmet2"));
    EXPECT_TRUE(gun->IsAttached());
    EXPECT_EQ(avatar->GetModel()->GetAttachedObjects().size(), 2u);

    avatar->AttachGun("Western", "Gun2");
    // The pointer has to be fetched anew, because the gun it named was replaced along with its
    // slot.
    gun = static_cast<CActorObject*>(avatar->GetAttachments()[CKvnAvatar::SLOT_GUN]);
    EXPECT_EQ(gun->GetType(), types.Find3dType("GenericGun2"));
    EXPECT_EQ(avatar->GetModel()->GetAttachedObjects().size(), 2u) << "the first gun went";
    // The gun follows the model's hand: the node stands above the model.
    avatar->GetModel()->SetWorldMatrix(MatrixTranslation(20, 0, 0));
    // The gun is not moved itself: its 20 arrives through the update of the model it hangs on.
    avatar->GetModel()->PrepareDraw();
    avatar->GetModel()->GetInstance().Update(0.0f);
    EXPECT_NEAR(gun->GetInstance().GetGlobalMatrix(0).m[3][0], 20.0f, 0.5f);

    // Using slot 4 stretches the list to five and leaves null in the slots between, so whoever
    // walks the attachments has to expect null. Show does so further down.
    avatar->AttachModel("Western", "Gun3", 4, "NoSuchNode");
    ASSERT_EQ(avatar->GetAttachments().size(), 5u);
    EXPECT_EQ(avatar->GetAttachments()[2], nullptr);
    auto* pistol = static_cast<CActorObject*>(avatar->GetAttachments()[4]);
    ASSERT_NE(pistol, nullptr);
    EXPECT_FALSE(pistol->IsAttached()) << "a missing node leaves it in its slot, unattached";
    // Neither the Western nor the Generic set has a "Bayonet". The pistol that sat in the slot is
    // dropped all the same and not kept as a fall-back.
    avatar->AttachModel("Western", "Bayonet", 4, "GunNode");
    EXPECT_EQ(avatar->GetAttachments()[4], nullptr) << "no type: the slot is emptied";

    avatar->Show();
    EXPECT_TRUE(gun->IsVisible());
    avatar.reset();
    EXPECT_TRUE(m_ModelGroup.GetObjects().empty());
}

TEST_F(KvnAvatarTest, TheFlagAtlasIsTheModelTypesFourthStage)
{
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Any texture will do here, as only its slot is compared and not its picture.
    CBaseTexture* atlas = textures.LoadTextureFile("gfx/counters/counter_background.tga", &width, &height, true);
    ASSERT_NE(atlas, nullptr);
    const int slot = textures.RegisterTexture("flagmap", atlas, width, height);
    EXPECT_EQ(textures.GetTexture(slot), atlas);
    EXPECT_EQ(textures.RegisterTexture("flagmap", atlas, width, height), slot) << "the name keeps its slot";
    EXPECT_EQ(textures.GetReferenceCount(slot), 1);
    // Registering twice left one reference in the handler. This gives back the one the test got
    // from loading.
    atlas->Release();

    auto avatar = MakeAvatar();
    // The second avatar is never given a country. It sees the flag texture because stage 3 is set
    // on the actor type, which both models share; the colours are set on the model itself.
    auto other = MakeAvatar();
    const CCountryTag noCountry;
    avatar->SetCountry(noCountry, true);
    EXPECT_EQ(avatar->GetModel()->GetActorType()->GetMeshTextureSlot(0, 3), slot);
    EXPECT_EQ(other->GetModel()->GetActorType()->GetMeshTextureSlot(0, 3), slot) << "shared by the type";
    EXPECT_EQ(avatar->GetModel()->Colors().size(), 2u);
}

TEST_F(KvnAvatarTest, PickingTakesTheViewRayOrTheCounter)
{
    auto avatar = MakeAvatar();
    // The model has to be placed and posed before it is picked, as no frame is drawn here that
    // would do it.
    avatar->GetModel()->SetWorldMatrix(SMatrix::Identity());
    avatar->GetModel()->PrepareDraw();
    avatar->GetModel()->GetInstance().Update(0.0f);
    // A camera 50 above the model looking straight down: view space z is down.
    const SMatrix view = MatrixLookAtLH({0, 50, 0}, {0, 0, 0}, {0, 0, 1});
    // A hit gives the ray's depth factor of 1 and a miss gives -1. The next ray leans half a unit
    // sideways for each unit down and passes the model by.
    EXPECT_EQ(avatar->Pick(0, 0, view, 0, 0, 1, nullptr, false), 1.0f);
    EXPECT_EQ(avatar->Pick(0, 0, view, 0.5f, 0, 1, nullptr, false), -1.0f) << "30 units to the side";
    // The ray that hit the model before now misses: in counter mode the counter is tested instead,
    // and it was never shown.
    avatar->SetCounterMode(true);
    EXPECT_EQ(avatar->Pick(0, 0, view, 0, 0, 1, nullptr, false), -1.0f) << "the counter is hidden";
}

TEST_F(KvnAvatarTest, AnAvatarWithoutAModelIsEmptyAndSafe)
{
    // No "MartianInfantry" was generated, so the avatar has no type to build from. A rank count of
    // 3 makes no rank model either, and the calls below have to cope with missing parts.
    auto avatar = MakeAvatar("MartianInfantry", 3);
    EXPECT_EQ(avatar->GetModel(), nullptr);
    EXPECT_EQ(avatar->GetNormalCounter(), nullptr);
    EXPECT_EQ(avatar->GetCloseCounter(), nullptr);
    EXPECT_EQ(avatar->GetRankModel(), nullptr);
    EXPECT_TRUE(avatar->SetAnimation("move", 0));
    EXPECT_TRUE(avatar->GetAnimationName().empty()) << "nothing is stored";
    avatar->Show();
    avatar->SetRotationY(1.0f);
    avatar->SetCounterNumbers(3, 4);
    avatar->SetCounterName("Nobody");
    avatar->SetArrowShown(true);
    avatar->SetArrowFrame(2);
    avatar->SetCountry(CCountryTag(), true);
    // The gun still falls back to the Generic set. The list has both slots although only the gun
    // was attached.
    avatar->AttachGun("Martian", "Gun1");
    ASSERT_EQ(avatar->GetAttachments().size(), 2u);
    EXPECT_NE(avatar->GetAttachments()[CKvnAvatar::SLOT_GUN], nullptr) << "made, with no model to hang on";
    EXPECT_EQ(avatar->Pick(0, 0, SMatrix::Identity(), 0, 0, 1, nullptr, false), -1.0f);
    // Picking is asked once more in counter mode, since that way leads to a counter that is
    // missing too.
    avatar->SetCounterMode(true);
    EXPECT_EQ(avatar->Pick(0, 0, SMatrix::Identity(), 0, 0, 1, nullptr, false), -1.0f);
    EXPECT_FALSE(avatar->IsModelInView(m_Graphics->GetScreenCamera()));
    avatar->Hide();
}
} // namespace kvn_avatar_test
