/*
 * Drives the object type tables from definition files written by the tests, and checks lookup,
 * error reports, load groups and load order. A small graphics class turns keyword tokens into
 * fixture types, and these append a line to a shared event list when they are initialised,
 * uninitialised or refreshed. The tests compare that list with the expected calls, so they clear
 * it between steps. The fixture connects the list before the graphics object exists and
 * disconnects it after that object is gone.
 */
#include "graphics/3d_object.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type.h"
#include "graphics/object_type_tables.h"
#include "graphics_fixture.h"
#include "persistence/hash_table.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace graphics_test;

namespace
{
// Points at the running fixture's m_Events. It is null outside a fixture, and NoteTypeEvent then
// drops the event.
std::vector<std::string>* g_TypeEvents = nullptr;

void NoteTypeEvent(const std::string& event)
{
    if (g_TypeEvents != nullptr)
        g_TypeEvents->push_back(event);
}

class CFixture3dType : public C3dObjectType
{
public:
    explicit CFixture3dType(CGraphics* graphics) : C3dObjectType(graphics) {}
    // A type without a name cannot be found: not valid.
    bool IsValid() const override { return !GetName().empty(); }
    void Initialise(CGraphics&) override { NoteTypeEvent("init " + GetName()); }
    void Uninitialise(CGraphics&) override { NoteTypeEvent("uninit " + GetName()); }
    // Hands out the address of a member, so the list must not be used after this type is
    // destroyed. One part per type also lets a test count the 3-D types that were registered.
    void RegisterMaterialParts(std::vector<CMeshPart*>& parts) override { parts.push_back(&m_Part); }
    void RefreshEffect() override { NoteTypeEvent("refresh " + GetName()); }

    CMeshPart m_Part;
};

class CFixtureSpriteType : public C2dObjectType
{
public:
    void Initialise(CGraphics&) override { NoteTypeEvent("init " + GetName()); }
    void Uninitialise(CGraphics&) override { NoteTypeEvent("uninit " + GetName()); }
    void RefreshEffect() override { NoteTypeEvent("refresh " + GetName()); }
};

class CFixturePlainType : public CObjectType
{
};

// The game's graphics object in small: its own keywords, the rest to the engine.
class CFixtureGraphics : public CGraphics
{
public:
    CFixtureGraphics(CGraphicsSettings& settings, const FDeviceFactory& factory)
        : CGraphics(nullptr, settings, factory)
    {
    }

    // Returns a new object through a raw pointer, which the caller takes over. Tokens without a
    // case go to the base class, whose result is returned as it is, without setting the token
    // here.
    CObjectType* CreateType(CReader& reader, int token) override
    {
        CObjectType* type = nullptr;
        switch (token)
        {
        case TOKEN_meshType:
            type = new CFixture3dType(this);
            break;
        case TOKEN_spriteType:
            type = new CFixtureSpriteType;
            break;
        case TOKEN_font:
        case TOKEN_bitmapfont:
        case TOKEN_lightType:
            type = new CFixturePlainType;
            break;
        default:
            return CGraphics::CreateType(reader, token);
        }
        // Three tokens share CFixturePlainType, so the stored token is what tells a font from a
        // bitmap font or a light.
        type->SetKeywordToken(token);
        return type;
    }
};

class ObjectTypeTest : public GraphicsFileTest
{
protected:
    void SetUp() override
    {
        GraphicsFileTest::SetUp();
        g_TypeEvents = &m_Events;
        // The factory forces a 640 x 480 back buffer whatever size was asked for. The returned
        // unique_ptr owns the device; m_Recording is a second, non-owning pointer to it, for
        // looking at the records.
        m_Graphics = std::make_unique<CFixtureGraphics>(m_Settings, [this](const SPresentParameters& parameters, int) {
            SPresentParameters made = parameters;
            made.m_BackBufferWidth = 640;
            made.m_BackBufferHeight = 480;
            m_Recording = new CRecordingDevice(made);
            return std::unique_ptr<CDevice>(m_Recording);
        });
        // Drops what was logged while the graphics object was built, so that ErrorLines shows just
        // what the test itself causes.
        m_Log.clear();
    }
    void TearDown() override
    {
        // The graphics object goes first, while g_TypeEvents still points at a live list; events
        // noted during its destruction then have somewhere to go.
        m_Graphics.reset();
        g_TypeEvents = nullptr;
        GraphicsFileTest::TearDown();
    }

    CObjectTypeTables& Types() { return m_Graphics->GetTypes(); }

    // Writes the text as a file under interface/ and reads it at once. The result is that of
    // ReadFile: the tests below get false for unknown keys, but true for a file whose only trouble
    // is a nameless type.
    bool Read(const std::string& name, const std::string& text)
    {
        WriteBaseText("interface/" + name, text);
        return Types().ReadFile("interface/" + name);
    }

    std::vector<std::string> ErrorLines() const { return Lines(LOG_CATEGORY_VALKENRATH_ERROR); }

    CGraphicsSettings m_Settings{640, 480};
    std::unique_ptr<CFixtureGraphics> m_Graphics;
    CRecordingDevice* m_Recording = nullptr;
    std::vector<std::string> m_Events;
};

TEST_F(ObjectTypeTest, ReadsEveryBlockOfADefinitionFile)
{
    const std::string text = "fonts = { font = { name = \"vera\" } }\n"
                             "bitmapfonts = { bitmapfont = { name = \"small\" norefcount = yes } }\n"
                             "spriteTypes = {\n"
                             "  spriteType = { name = \"button\" loadType = \"FRONTEND\" }\n"
                             "  spriteType = { name = \"lower\" loadType = \"frontend\" }\n"
                             "}\n"
                             "lightTypes = { lightType = { name = \"sun\" } }\n"
                             "objectTypes = {\n"
                             "  meshType = { name = \"tank\" loadType = \"INGAME\" }\n"
                             "  meshType = { name = \"\" }\n"
                             "}\n";
    EXPECT_TRUE(Read("all.gfx", text));

    ASSERT_NE(Types().FindFont("vera"), nullptr);
    EXPECT_EQ(Types().FindFont("vera")->GetKeywordToken(), TOKEN_font);
    // FindFont finds fonts of both kinds, while FindFontType below does not find the bitmap font
    // under the same name.
    ASSERT_NE(Types().FindFont("small"), nullptr);
    EXPECT_TRUE(Types().FindBitmapFontType("small")->IsNoRefCount());
    EXPECT_EQ(Types().FindFontType("small"), nullptr);
    ASSERT_NE(Types().FindSpriteType("button"), nullptr);
    EXPECT_EQ(Types().FindSpriteType("button")->GetLoadGroup(), LOAD_GROUP_FRONTEND);
    // The load type is compared with its case: "frontend" is not "FRONTEND", so the type stays
    // without a group.
    EXPECT_EQ(Types().FindSpriteType("lower")->GetLoadGroup(), LOAD_GROUP_NONE);
    EXPECT_NE(Types().FindLightType("sun"), nullptr);
    ASSERT_NE(Types().Find3dType("tank"), nullptr);
    EXPECT_EQ(Types().Find3dType("tank")->GetLoadGroup(), LOAD_GROUP_INGAME);
    EXPECT_EQ(Types().Find3dType("tank")->GetGraphics(), m_Graphics.get());
    // The nameless 3-D type is not valid: logged and gone.
    EXPECT_EQ(Types().Get3dTypes().GetCount(), 1);
    EXPECT_EQ(ErrorLines(), (std::vector<std::string>{"Failed to load 3d object type = \n"}));
}

TEST_F(ObjectTypeTest, UnknownKeysAreReportedAndReadingGoesOn)
{
    const std::string text = "mystery = { spriteType = { name = \"hidden\" } }\n"
                             "spriteTypes = {\n"
                             "  fooType = { name = \"foo\" }\n"
                             "  meshType = { name = \"wrongBlock\" }\n"
                             "  spriteType = { name = \"kept\" colour = 3 }\n"
                             "}\n";
    EXPECT_FALSE(Read("bad.gfx", text));
    EXPECT_NE(Types().FindSpriteType("kept"), nullptr);
    // The unknown outer key is skipped together with its whole block, so the valid sprite type
    // inside it is not created.
    EXPECT_EQ(Types().FindSpriteType("hidden"), nullptr);
    // The factory would accept meshType, but inside spriteTypes it is reported as malformed and no
    // 3-D type is kept.
    EXPECT_EQ(Types().Get3dTypes().GetCount(), 0);

    std::vector<std::string> errors = ErrorLines();
    const auto count = [&errors](const std::string& part) {
        return std::count_if(errors.begin(), errors.end(),
                             [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    EXPECT_EQ(count("Unexpected token: mystery, near line: 1"), 1);
    EXPECT_EQ(count("Unexpected token: fooType, near line: 3"), 1);
    EXPECT_EQ(count("Malformed token: meshType"), 1);
    EXPECT_EQ(count("Unexpected token: colour"), 1);
    // The file name must appear in as many lines as there are errors, so no report may leave it
    // out. The cast makes both sides signed, as count_if returns a signed count.
    EXPECT_EQ(count("interface/bad.gfx"), static_cast<long>(errors.size()));

}

TEST_F(ObjectTypeTest, LoadGroupsInitialiseOnceInTableOrder)
{
    EXPECT_TRUE(Read("groups.gfx", "spriteTypes = {\n"
                                   "  spriteType = { name = \"front1\" loadType = \"FRONTEND\" }\n"
                                   "  spriteType = { name = \"always\" }\n"
                                   "}\n"
                                   "objectTypes = {\n"
                                   "  meshType = { name = \"front2\" loadType = \"FRONTEND\" }\n"
                                   "  meshType = { name = \"game\" loadType = \"INGAME\" }\n"
                                   "  meshType = { name = \"base\" }\n"
                                   "}\n"));
    m_Recording->ClearRecords();
    Types().LoadAllTypes();
    // Without a group, types load here, and 3-D types come before sprites although the file lists
    // the sprites first. The FRONTEND and INGAME types stay untouched.
    EXPECT_EQ(m_Events, (std::vector<std::string>{"init base", "init always"}));
    // The single part belongs to "base", the one 3-D type initialised so far.
    EXPECT_EQ(Types().GetMaterialParts().size(), 1u);
    EXPECT_FALSE(m_Recording->GetRenderState(RS_SCISSORTESTENABLE));
    EXPECT_TRUE(m_Recording->GetRenderState(RS_ZENABLE));

    m_Events.clear();
    Types().LoadTypesOfGroup(LOAD_GROUP_FRONTEND);
    // The second call must add no event, since both types are initialised already. Within a group
    // the sprites come first, the reverse of LoadAllTypes.
    Types().LoadTypesOfGroup(LOAD_GROUP_FRONTEND);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"init front1", "init front2"}));
    EXPECT_TRUE(Types().Find3dType("front2")->IsInitialised());

    m_Events.clear();
    Types().UnloadTypesOfGroup(LOAD_GROUP_FRONTEND);
    Types().UnloadTypesOfGroup(LOAD_GROUP_FRONTEND);
    // The INGAME type was never loaded, so unloading its group must not call Uninitialise.
    Types().UnloadTypesOfGroup(LOAD_GROUP_INGAME);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"uninit front1", "uninit front2"}));

    m_Events.clear();
    Types().RefreshTypeEffects();
    ASSERT_EQ(m_Events.size(), 5u);
    // A refresh reaches the five types whether initialised or not. Within one table the order
    // follows the hash buckets, so the three 3-D types and the two sprites are sorted apart; the
    // comparison still requires the 3-D types to come first. The size check above keeps begin() +
    // 3 inside the list.
    std::sort(m_Events.begin(), m_Events.begin() + 3);
    std::sort(m_Events.begin() + 3, m_Events.end());
    EXPECT_EQ(m_Events, (std::vector<std::string>{"refresh base", "refresh front2", "refresh game", "refresh always",
                                                  "refresh front1"}));
}

TEST_F(ObjectTypeTest, TablesKeepTheBucketOrder)
{
    // Names read in this order; the loads follow the buckets of 511, each
    // chain from the name read last.
    const std::vector<std::string> names = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"};
    std::string text = "objectTypes = {\n";
    for (const std::string& name : names)
        text += "  meshType = { name = \"" + name + "\" }\n";
    text += "}\n";
    EXPECT_TRUE(Read("order.gfx", text));

    std::vector<std::pair<std::uint32_t, int>> keys;
    // The negated index puts the name read last first within a bucket. If names 2 and 5 shared
    // one, their keys would end in -2 and -5, and 5 would sort ahead. Negating again below gives
    // back the index.
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
        keys.emplace_back(GetHashBucket(names[static_cast<std::size_t>(i)], 511), -i);
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> expected;
    for (const auto& [bucket, negativeIndex] : keys)
        expected.push_back("init " + names[static_cast<std::size_t>(-negativeIndex)]);

    Types().LoadAllTypes();
    EXPECT_EQ(m_Events, expected);
}

TEST(ObjectType, ReferenceCountStopsAtZeroAndBaseDefaults)
{
    C3dObjectType type;
    // A removal at zero must leave the count at zero. Had it gone to -1, the two additions and one
    // removal that follow would end at 0 instead of 1.
    type.RemoveReference();
    EXPECT_EQ(type.GetReferenceCount(), 0);
    type.AddReference();
    type.AddReference();
    type.RemoveReference();
    EXPECT_EQ(type.GetReferenceCount(), 1);
    EXPECT_TRUE(type.IsValid());
    EXPECT_EQ(type.GetKeywordToken(), TOKEN_none);
    // The base type reports -1 for a ray that meets nothing and for a missing height, and the
    // largest float as its distance limit.
    EXPECT_FLOAT_EQ(type.IntersectRay({}, {}, false, nullptr), -1.0f);
    EXPECT_FLOAT_EQ(type.GetHeightAt(0.0f, 0.0f), -1.0f);
    EXPECT_FLOAT_EQ(type.GetMaxDistance(), 3.4028235e38f);
    // The caller owns the created object. It is declared after the type it points to, so it is
    // destroyed first.
    std::unique_ptr<C3dVisibleObject> object(type.CreateObject());
    EXPECT_EQ(object->GetType(), &type);
}
}
