/*
 * Drives a graphics object through mouse passes, timed updates and rendered frames, and compares
 * the outcome with recorded calls, counters and lists. Small fakes stand at the points where the
 * graphics object calls back: listeners note their hits, while pickable and timed boxes can run a
 * function in the middle of a walk, mostly to delete something the walk still has to visit. The
 * fixture makes cameras and plain 2-D objects, and the clock is set by hand, so times are exact.
 * Ownership differs between tests: objects passed to DeleteObject are on the heap, whereas those
 * on the stack must be taken off the lists before they go out of scope.
 */
#include "box_scene.h"
#include "graphics/2d_object.h"
#include "graphics/3d_object_group.h"
#include "graphics/camera.h"
#include "graphics/mouse_listener.h"
#include "graphics/timed_object.h"
#include "sprite_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace graphics_test;

namespace
{
// Notes the places it is told in call order. Place 0 is the last entry of the hit list, which is
// the nearest hit, so {1, 0} means two entries that both belong to this listener.
class CCountingListener : public CMouseListener
{
public:
    bool IsEnabled() const override { return m_Enabled; }
    void OnMouseHit(int placeFromEnd) override { m_Places.push_back(placeFromEnd); }

    bool m_Enabled = true;
    std::vector<int> m_Places;
};

// A pickable object at a fixed distance that may act while it is picked.
class CPickableBox : public C3dVisibleObject
{
public:
    // Shown from the start, so that a test need not make the box visible before a mouse pass.
    explicit CPickableBox(float distance) : C3dVisibleObject(nullptr), m_Distance(distance) { Show(); }
    float Pick(float, float, const SMatrix&, float, float, float, SPickHit*, bool) override
    {
        // Counted before the callback runs, so the count is right even when the callback changes
        // the lists being walked.
        ++m_Picks;
        if (m_OnPick)
            m_OnPick();
        return m_Distance;
    }
    // Takes the frustum out of the question: whether the box is picked then depends on the
    // viewport and the lists alone.
    bool IsInFrustum(const CCamera&) const override { return true; }

    float m_Distance;
    int m_Picks = 0;
    std::function<void()> m_OnPick;
};

// A timed object whose end is set by its lifetime. It finishes when the elapsed time reaches the
// lifetime exactly, so a lifetime of 10 is over at 10.0 and still running at 9.9.
class CTimedBox : public CTimedObject
{
public:
    explicit CTimedBox(float lifetime) : CTimedObject(nullptr), m_Lifetime(lifetime) {}
    void SetElapsed(float seconds) override
    {
        // Stored before the callback, so a callback that deletes other objects already sees the
        // new time here.
        m_Elapsed = seconds;
        if (m_OnElapsed)
            m_OnElapsed();
    }
    bool IsFinished() const override { return m_Elapsed >= m_Lifetime; }

    float m_Lifetime;
    float m_Elapsed = 0.0f;
    std::function<void()> m_OnElapsed;
};

// A graphics object that counts its late 3-D hook.
class CHookedGraphics : public CGraphics
{
public:
    using CGraphics::CGraphics;
    void RenderLate3d() override { ++m_LateHooks; }
    int m_LateHooks = 0;
};

// Adds a counting graphics object, cameras and plain 2-D objects to the sprite fixture. The plain
// objects belong to m_Objects and not to the graphics object, unless a test releases them.
class GraphicsSceneTest : public SpriteGraphicsTest
{
protected:
    std::unique_ptr<CGraphics> MakeGraphics() override
    {
        return std::make_unique<CHookedGraphics>(nullptr, m_Settings, DeviceFactory());
    }

    // The unchecked cast holds because MakeGraphics above makes a CHookedGraphics; an override
    // returning another type would break it.
    CHookedGraphics& Graphics() { return static_cast<CHookedGraphics&>(*m_Graphics); }

    // A camera over the part of the screen, looking at the origin, its 3-D part shown.
    CCamera* MakeCamera(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height)
    {
        // Corner and size are packed with the vertical part in the high 16 bits: 320 by 240 gives
        // 0x00F00140. The width is cast before the division, since 320 / 240 in integers would
        // give an aspect of 1 and not 1.333.
        CCamera* camera = m_Graphics->CreateCamera({0.0f, 3.0f, -6.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
                                                   0.7853982f, static_cast<float>(width) / height, 0.5f, 50.0f,
                                                   (y << 16) | x, (height << 16) | width);
        camera->Get3dCamera().Show();
        return camera;
    }

    // A visible plain 2-D object under the base root with a hit rectangle at its corner.
    C2dObject* AddPlainObject(int x, int y)
    {
        // The returned pointer is borrowed: it stays valid until m_Objects is cleared or the
        // object is deleted through the graphics object.
        m_Objects.push_back(std::make_unique<C2dObject>(SCREEN_WIDTH, SCREEN_HEIGHT));
        C2dObject* object = m_Objects.back().get();
        object->SetHitSize(10, 10);
        object->SetPosition({x, y});
        object->AttachTo(&m_Graphics->GetBaseRoot());
        object->Show();
        return object;
    }

    void TearDown() override
    {
        // The objects hang on the base root of the graphics object, so they go before the base
        // class tears down.
        m_Objects.clear();
        SpriteGraphicsTest::TearDown();
    }

    std::vector<std::unique_ptr<C2dObject>> m_Objects;
};

// The first box is picked first and deletes the second from inside the walk. Had the second still
// been picked, its distance of 3 would beat 5 and the near listener would be told, so an empty
// near list proves that the marked box was skipped.
TEST_F(GraphicsSceneTest, PickableDeletedDuringTheMousePassIsOnlyMarked)
{
    MakeCamera(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    CCountingListener near;
    CCountingListener far;
    auto* first = new CPickableBox(5.0f);
    auto* second = new CPickableBox(3.0f);
    m_Graphics->AddPickable(first, &far);
    m_Graphics->AddPickable(second, &near);
    first->m_OnPick = [this, second]() { m_Graphics->DeleteObject(second, nullptr); };
    m_Graphics->ProcessMouse(100.0f, 100.0f);
    // The second was deleted before its turn: the first is the nearest hit.
    EXPECT_EQ(m_Graphics->GetPickableCount(), 1u);
    EXPECT_EQ(far.m_Places, std::vector<int>{0});
    EXPECT_TRUE(near.m_Places.empty());
    // The callback still holds the pointer to the deleted second box, so it is removed before
    // anything could run it again.
    first->m_OnPick = nullptr;
    m_Graphics->DeleteObject(first, nullptr);
    EXPECT_EQ(m_Graphics->GetPickableCount(), 0u);
}

// The box deletes the first camera while the cameras are being walked. Both cameras cover the
// pointer, so one box gives two entries in the hit list, and the count of one camera is reached
// when the pass is over.
TEST_F(GraphicsSceneTest, CameraDeletedDuringTheMousePassGoesWhenTheWalkEnds)
{
    CCamera* camera = MakeCamera(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    MakeCamera(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    CCountingListener listener;
    CPickableBox box(5.0f);
    m_Graphics->AddPickable(&box, &listener);
    box.m_OnPick = [this, camera]() { m_Graphics->DeleteCamera(camera); };
    m_Graphics->ProcessMouse(10.0f, 10.0f);
    EXPECT_EQ(m_Graphics->GetCameraCount(), 1u);
    // The nearest hit carries over: it is appended after each camera.
    EXPECT_EQ(listener.m_Places, (std::vector<int>{1, 0}));
    box.m_OnPick = nullptr;
    // The box lives on the stack and the graphics object outlives it, so its list entry has to go
    // before the box does.
    m_Graphics->ClearPickables();
}

// The pointer at (500, 500) lies outside the 100 by 100 viewport, so Pick is not even called. At
// (50, 50) the box is picked, and its distance of 5 counts as a hit.
TEST_F(GraphicsSceneTest, CameraWhoseViewportMissesThePointerPicksNothing)
{
    MakeCamera(0, 0, 100, 100);
    CCountingListener listener;
    CPickableBox box(5.0f);
    m_Graphics->AddPickable(&box, &listener);
    m_Graphics->ProcessMouse(500.0f, 500.0f);
    EXPECT_EQ(box.m_Picks, 0);
    EXPECT_TRUE(m_Graphics->GetHitList().empty());
    // Inside it, a distance of 1.0 or less is no hit either.
    m_Graphics->ProcessMouse(50.0f, 50.0f);
    EXPECT_EQ(box.m_Picks, 1);
    EXPECT_EQ(listener.m_Places, std::vector<int>{0});
    // The limit itself is excluded: at exactly 1.0 the listener hears nothing more and its list
    // stays at one entry.
    box.m_Distance = 1.0f;
    m_Graphics->ProcessMouse(50.0f, 50.0f);
    EXPECT_EQ(listener.m_Places.size(), 1u);
    m_Graphics->ClearPickables();
}

// A deferred deletion hides the object at once but frees it at the next ProcessMouse, so pointers
// to it stay usable until then and not beyond.
TEST_F(GraphicsSceneTest, DeferredDeletionLivesUntilTheNextMousePass)
{
    C2dObject* object = AddPlainObject(0, 0);
    // Delete2dObject will free the object, so the fixture gives up its ownership first; otherwise
    // clearing m_Objects would free it a second time. The empty pointer left in the list does no
    // harm.
    m_Objects.back().release();
    // The live count takes in other objects too, such as the roots, so the test compares
    // differences and not absolute numbers.
    const int alive = CGraphicalObject::GetLiveObjectCount();
    m_Graphics->Delete2dObject(object, true);
    EXPECT_EQ(m_Graphics->GetDeferredDeletionCount(), 1u);
    EXPECT_EQ(CGraphicalObject::GetLiveObjectCount(), alive);
    EXPECT_FALSE(object->IsVisible());
    m_Graphics->ProcessMouse(0.0f, 0.0f);
    EXPECT_EQ(m_Graphics->GetDeferredDeletionCount(), 0u);
    EXPECT_EQ(CGraphicalObject::GetLiveObjectCount(), alive - 1);
}

// Three of the four records name the doomed object, at indices 0, 2 and 3. The two neighbours at
// the end matter: a removal loop that steps on after erasing index 2 would miss the record that
// moved into its place.
TEST_F(GraphicsSceneTest, DeletingAnObjectDropsEveryListenerRecordOfIt)
{
    WriteBase("gfx/button.tga", SolidTga(16, 16, 0xFF808080));
    ReadSprites("spriteType = { name = \"button\" textureFile = \"gfx/button.tga\" }\n");
    C2dObject* doomed = m_Graphics->Create2dObject("button", nullptr, "");
    C2dObject* kept = m_Graphics->Create2dObject("button", nullptr, "");
    CCountingListener first;
    CCountingListener second;
    m_Graphics->AddMouseListener(&first, doomed);
    m_Graphics->AddMouseListener(&second, kept);
    m_Graphics->AddMouseListener(&second, doomed);
    m_Graphics->AddMouseListener(&first, doomed);
    ASSERT_EQ(m_Graphics->GetMouseListeners().size(), 4u);
    m_Graphics->Delete2dObject(doomed, false);
    ASSERT_EQ(m_Graphics->GetMouseListeners().size(), 1u);
    EXPECT_EQ(m_Graphics->GetMouseListeners()[0].m_Object, kept);
    EXPECT_EQ(m_Graphics->Get2dObjectsMadeHere(), std::vector<C2dObject*>{kept});
}

TEST_F(GraphicsSceneTest, ListenerSearchGivesTheSameOrderInParallel)
{
    // With the base root: 100 visible objects (searched serially), 101 and
    // 701 (in parallel).
    for (const int count : {99, 100, 700})
    {
        // The listeners of the previous round are already destroyed, and the graphics object still
        // has records pointing at them, so both lists are emptied before the new round begins.
        m_Objects.clear();
        m_Graphics->ClearMouseListeners();
        // Made at full size at once: growing the vector later would move the listeners while the
        // records hold their addresses.
        std::vector<CCountingListener> listeners(static_cast<std::size_t>(count));
        std::vector<CMouseListener*> expected;
        for (int i = 0; i < count; ++i)
        {
            C2dObject* object = AddPlainObject(i % 50, i / 50);
            // Every third object has a disabled listener first, then an enabled one.
            if (i % 3 == 0)
            {
                // Objects go in threes by index: remainder 0 gets a disabled listener, 1 an
                // enabled one, 2 none. Only the enabled ones may be found.
                listeners[static_cast<std::size_t>(i)].m_Enabled = false;
                m_Graphics->AddMouseListener(&listeners[static_cast<std::size_t>(i)], object);
            }
            else if (i % 3 == 1)
                m_Graphics->AddMouseListener(&listeners[static_cast<std::size_t>(i)], object);
        }
        // The expected order is newest object first. For 99 objects that is 97, 94, and so on down
        // to 1, which makes 33 listeners.
        for (int i = count - 1; i >= 0; --i)
            if (i % 3 == 1)
                expected.push_back(&listeners[static_cast<std::size_t>(i)]);
        // Drawing the base root fills the list of visible objects, so it has to come before the
        // search.
        m_Graphics->RenderGui();
        ASSERT_EQ(m_Graphics->GetVisibleObjects().size(), static_cast<std::size_t>(count) + 1) << "and the root";
        std::vector<CMouseListener*> found;
        m_Graphics->CollectListeners(found);
        EXPECT_EQ(found, expected) << count;
    }
}

// The rate is worked out once more than 1000 ms have gone by, over the frames drawn so far: three
// frames in 1250 ms give 2.4.
TEST_F(GraphicsSceneTest, FramesPerSecondAfterMoreThanOneSecond)
{
    C3dObjectGroup scene;
    CCamera* camera = MakeCamera(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    m_Graphics->Render(scene, *camera);
    m_Clock->SetTime(1.0);
    m_Graphics->Render(scene, *camera);
    EXPECT_EQ(m_Graphics->GetFramesPerSecond(), 0.0f) << "exactly 1000 ms is not enough";
    m_Clock->SetTime(1.25);
    m_Graphics->Render(scene, *camera);
    EXPECT_FLOAT_EQ(m_Graphics->GetFramesPerSecond(), 3.0f * 1000.0f / 1250.0f);
}

// The killer comes first in the timed list and deletes the victim before its turn, so the walk has
// to cope with an entry that vanishes ahead of it. The group holds the two in the opposite order.
TEST_F(GraphicsSceneTest, TimedObjectThatDeletesAnotherDuringTheWalk)
{
    C3dObjectGroup group;
    auto* victim = new CTimedBox(10.0f);
    auto* killer = new CTimedBox(10.0f);
    group.AddObject(victim);
    group.AddObject(killer);
    m_Graphics->AddTimedObject(killer, &group);
    m_Graphics->AddTimedObject(victim, &group);
    killer->m_OnElapsed = [this, victim, &group]() { m_Graphics->DeleteObject(victim, &group); };
    m_Clock->SetTime(2.0);
    m_Graphics->UpdateTimedObjects();
    EXPECT_EQ(m_Graphics->GetTimedObjectCount(), 1u);
    EXPECT_FLOAT_EQ(killer->m_Elapsed, 2.0f);
    // The victim is gone by now, so the callback must not run again with its pointer.
    killer->m_OnElapsed = nullptr;
    m_Clock->SetTime(12.0);
    m_Graphics->UpdateTimedObjects();
    // At 12 seconds the killer has passed its lifetime of 10. The update removes it from the timed
    // list and from the group, after which the pointer must not be used.
    EXPECT_EQ(m_Graphics->GetTimedObjectCount(), 0u);
    EXPECT_TRUE(group.GetObjects().empty());
}

TEST_F(GraphicsSceneTest, OneFrameOfAScene3dAndBoth2dPasses)
{
    WriteBase("gfx/button.tga", SolidTga(64, 16, 0xFF808080));
    ReadSprites("spriteType = { name = \"button\" textureFile = \"gfx/button.tga\" noOfFrames = 4 }\n");
    CBoxType boxType(0xFF3080E0);
    C3dObjectGroup scene;
    C3dVisibleObject* box = boxType.CreateObject();
    box->Show();
    scene.AddObject(box);
    scene.Update();
    scene.RebuildDrawList();
    CCamera* camera = MakeCamera(0, 0, 320, 240);
    C2dObject* lower = m_Graphics->Create2dObject("button", nullptr, "");
    C2dObject* upper = m_Graphics->Create2dObject("button", &m_Graphics->GetTopRoot(), "");
    C2dObject* pressed = m_Graphics->Create2dObject("button", nullptr, "");
    for (C2dObject* sprite : {lower, upper, pressed})
        sprite->Show();
    pressed->SetFrame(CSprite::FRAME_DOWN);

    // Drops the calls made while setting up, so that the records hold this frame alone.
    m_Recording->ClearRecords();
    ASSERT_TRUE(m_Graphics->CheckDevice());
    m_Recording->BeginScene();
    m_Recording->Clear(CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    m_Graphics->Render(scene, *camera);
    // The two passes divide the roots: this one draws the sprites under the base root, and the
    // overlay draws the top root's later, so those end up in front.
    m_Graphics->RenderGui();
    m_Graphics->RenderOverlay();
    m_Recording->EndScene();
    m_Graphics->Present();
    m_Graphics->UpdateTimedObjects();

    std::vector<std::string> calls;
    // Keeps scene, viewport, clear, draw and present records and cuts the vertex data off the
    // draws. A record without that part stays whole, because substr takes a count of npos as the
    // rest of the string.
    for (const std::string& record : m_Recording->GetRecords())
        if (record.rfind("BEGINSCENE", 0) == 0 || record.rfind("ENDSCENE", 0) == 0 ||
            record.rfind("PRESENT", 0) == 0 || record.rfind("VIEWPORT", 0) == 0 || record.rfind("DRAW", 0) == 0 ||
            record.rfind("CLEAR", 0) == 0)
            calls.push_back(record.substr(0, record.find(" vertices")));
    const std::vector<std::string> expected = {
        "BEGINSCENE", "CLEAR 1 0xFF000000 1 0",
        "VIEWPORT 0 0 320 240",                   // the camera's
        "DRAWUP indexed 4 12",                        // the box
        "VIEWPORT 0 0 1024 768",                  // the screen's
        "DRAW 5 2",             "DRAW 5 2",           // the base root's two sprites
        "DRAW 5 2",                                   // the top root's sprite
        "ENDSCENE",             "PRESENT",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(Graphics().m_LateHooks, 1);
    EXPECT_EQ(m_Graphics->GetFrameCounter(), 1u);
    // Two techniques run in the first pass ("up", then "down"), one in the second.
    EXPECT_EQ(ButtonEffect()->GetBeginCount(), 3);
    // The pointer stands at (0, 0), on every sprite's corner and on both roots'.
    EXPECT_EQ(m_Graphics->GetObjectsUnderPointer().size(), 5u);
}
// A vertex has position and normal, six floats or 24 bytes, then 8 bytes for a texture coordinate
// and 4 for a colour when given: 24 + 8 + 4 = 36. With neither of the two, no strip is made.
TEST_F(GraphicsSceneTest, StripLayouts)
{
    const std::vector<SVector3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const std::vector<SVector2> uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const std::vector<std::uint32_t> colours(4, 0xFF102030);
    const struct
    {
        bool m_Uvs, m_Colours;
        bool m_Made;
        std::uint32_t m_Fvf;
        int m_Stride;
    } cases[] = {{true, false, true, 0x12, 32}, {false, true, true, 0x52, 28}, {true, true, true, 0x152, 36},
                 {false, false, false, 0, 0}};
    for (const auto& c : cases)
    {
        CGraphics::SStrip strip;
        ASSERT_EQ(m_Graphics->CreateStrip(positions, c.m_Uvs ? uvs : std::vector<SVector2>{},
                                          c.m_Colours ? colours : std::vector<std::uint32_t>{}, strip),
                  c.m_Made);
        // A refused strip has no buffer to look at or release.
        if (!c.m_Made)
            continue;
        EXPECT_EQ(strip.m_Fvf, c.m_Fvf);
        EXPECT_EQ(strip.m_Stride, c.m_Stride);
        EXPECT_EQ(strip.m_VertexCount, 4);
        const auto* floats = reinterpret_cast<const float*>(strip.m_VertexBuffer->GetData().data());
        EXPECT_EQ(floats[3], 1.0f) << "every normal is (1, 1, 1)";
        // The stride in floats leads to the second vertex: 32 bytes give index 8, where its x of 1
        // stands.
        EXPECT_EQ(floats[c.m_Stride / 4 + 0], 1.0f) << "the second position";
        // The caller holds the reference to the strip's buffer and has to give it back.
        strip.m_VertexBuffer->Release();
    }
    // Too few positions make no strip.
    CGraphics::SStrip strip;
    EXPECT_FALSE(m_Graphics->CreateStrip({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, uvs, {}, strip));

    // The other fifteen values are zero; the first shows that the array arrives in the strip.
    const std::uint32_t values[16] = {7};
    const struct
    {
        const char* m_First;
        const char* m_Second;
        std::uint32_t m_Colour;
        std::uint32_t m_Fvf;
    } textured[] = {{"", "b.tga", 0xFF000000, 0x152}, {"", "b.tga", 0, 0x52}, {"", "", 0xFF000000, 0x52},
                    {"a.tga", "", 0, 0x112}};
    for (const auto& c : textured)
    {
        CGraphics::SStrip made;
        ASSERT_TRUE(m_Graphics->CreateTexturedStrip(positions, c.m_Colour, uvs, c.m_First, c.m_Second, values, made));
        EXPECT_EQ(made.m_Fvf, c.m_Fvf) << c.m_First << "|" << c.m_Second;
        EXPECT_EQ(made.m_Values[0], 7u);
        EXPECT_EQ(made.m_TextureSlots[0], -1);
        const auto* floats = reinterpret_cast<const float*>(made.m_VertexBuffer->GetData().data());
        EXPECT_EQ(floats[4], 1.0f) << "every normal is (0, 1, 0)";
        made.m_VertexBuffer->Release();
    }
}

// Constants are set by name, and this effect has three of them. The last check reads a fourth name
// that it lacks and expects nothing back.
TEST_F(GraphicsSceneTest, CameraConstantsForTheNamesAnEffectHas)
{
    std::string errors;
    const std::unique_ptr<CShaderEffect> effect = CShaderEffect::Create(*m_Recording,
                                                                        "//@technique t\n"
                                                                        "//@pass vs=V fs=F\n"
                                                                        "uniform vec3 vCamPos;\n"
                                                                        "uniform vec3 vCamRightDir;\n"
                                                                        "uniform mat4 ViewMatrix;\n"
                                                                        "void V() {}\nvoid F() {}\n",
                                                                        errors);
    ASSERT_TRUE(effect) << errors;
    CCamera* camera = MakeCamera(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    // The matrices are brought up to date first, so that the view matrix sent below belongs to
    // this camera.
    camera->Get3dCamera().UpdateViewProjection();
    m_Graphics->SetCameraConstants(*effect, *camera);
    EXPECT_EQ(effect->GetFloats("vCamPos"), (std::vector<float>{0.0f, 3.0f, -6.0f}));
    // normalise(look × up): -x for a camera looking along +z with y up.
    const std::vector<float> right = effect->GetFloats("vCamRightDir");
    // The look direction is along (0, -3, 6). Crossed with (0, 1, 0) it gives (-6, 0, 0), which
    // normalises to (-1, 0, 0).
    ASSERT_EQ(right.size(), 3u);
    EXPECT_NEAR(right[0], -1.0f, 1e-5f);
    EXPECT_EQ(effect->GetFloats("ViewMatrix").size(), 16u);
    EXPECT_TRUE(effect->GetFloats("vLightDir").empty()) << "a name the effect lacks is skipped";
}

// The result is null and not a placeholder object, so callers have to check it; one error line
// tells of the failure.
TEST_F(GraphicsSceneTest, AnUnknownSpriteMakesNoObjectAndSaysSo)
{
    EXPECT_EQ(m_Graphics->Create2dObject("no such sprite", nullptr, ""), nullptr);
    EXPECT_EQ(ErrorLines().size(), 1u);
}
} // namespace
