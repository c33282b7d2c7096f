// The mouse pass at a point other than the one the 2-D passes listed the
// objects under the pointer at: the objects are tested again where the
// pointer is now.

#include "graphics/2d_object.h"
#include "graphics/mouse_listener.h"
#include "sprite_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace graphics_test;

namespace
{
// Counts the passes that hit it.
class CRelistListener : public CMouseListener
{
public:
    bool IsEnabled() const override { return true; }
    void OnMouseHit(int) override { ++m_Hits; }

    int m_Hits = 0;
};

// Far from every object of the tests.
constexpr float AWAY_X = 900.0f;
constexpr float AWAY_Y = 700.0f;

class PointerRelistTest : public SpriteGraphicsTest
{
protected:
    void SetUp() override
    {
        SpriteGraphicsTest::SetUp();
        WriteBase("gfx/relist.tga", SolidTga(16, 16, 0xFF808080));
        ReadSprites("spriteType = { name = \"relist\" textureFile = \"gfx/relist.tga\" }\n");
    }

    // A 16 x 16 sprite with its corner at (x, y), under the parent or the
    // base root, and its listener.
    C2dObject* AddSprite(int x, int y, CRelistListener& listener, CGraphicalObject* parent = nullptr)
    {
        C2dObject* object = m_Graphics->Create2dObject("relist", parent, "");
        object->SetPosition({x, y});
        object->Show();
        m_Graphics->AddMouseListener(&listener, object);
        return object;
    }

    // The two 2-D passes of a frame, the pointer's position that of the last mouse pass.
    void DrawFrame()
    {
        m_Graphics->RenderGui();
        m_Graphics->RenderOverlay();
    }

    std::size_t TimesListed(const CGraphicalObject* object) const
    {
        const std::vector<CGraphicalObject*>& listed = m_Graphics->GetObjectsUnderPointer();
        return static_cast<std::size_t>(std::count(listed.begin(), listed.end(), object));
    }
};
} // namespace

// A pass at the point the frame was drawn at keeps the drawn list; a pass
// anywhere else finds what lies under the pointer now, before any frame is
// drawn there.
TEST_F(PointerRelistTest, APassWhereThePointerMovedHitsWhatLiesUnderItNow)
{
    CRelistListener left;
    CRelistListener right;
    AddSprite(100, 100, left);
    AddSprite(300, 100, right);
    struct SCase
    {
        const char* m_Name;
        float m_DrawnAtX;
        float m_PassAtX;
        int m_LeftHits;
        int m_RightHits;
    };
    const SCase cases[] = {
        {"drawn away, the pointer arrives on the left", AWAY_X, 108.0f, 1, 0},
        {"drawn on the left, the pointer goes right", 108.0f, 308.0f, 0, 1},
        {"drawn on the left, the pointer leaves", 108.0f, AWAY_X, 0, 0},
        {"drawn on the left, the pointer stays", 108.0f, 108.0f, 1, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        m_Graphics->ProcessMouse(c.m_DrawnAtX, c.m_DrawnAtX == AWAY_X ? AWAY_Y : 108.0f);
        DrawFrame();
        left.m_Hits = 0;
        right.m_Hits = 0;
        m_Graphics->ProcessMouse(c.m_PassAtX, c.m_PassAtX == AWAY_X ? AWAY_Y : 108.0f);
        EXPECT_EQ(left.m_Hits, c.m_LeftHits);
        EXPECT_EQ(right.m_Hits, c.m_RightHits);
    }
}

// The list made anew keeps the passes' order (the top root's objects last,
// the top-most listener first in the hit list), lists each object once
// whichever pass comes next, and walks the scene as it stands: an object
// moved since the frame is hit where it stands, one hidden or deleted since
// is not reached.
TEST_F(PointerRelistTest, TheListMadeAnewFollowsTheSceneAsItStands)
{
    CRelistListener back;
    CRelistListener front;
    CRelistListener overlay;
    C2dObject* backObject = AddSprite(100, 100, back);
    C2dObject* frontObject = AddSprite(104, 104, front);
    C2dObject* overlayObject = AddSprite(106, 106, overlay, &m_Graphics->GetTopRoot());
    m_Graphics->ProcessMouse(AWAY_X, AWAY_Y);
    DrawFrame();
    m_Graphics->ProcessMouse(110.0f, 110.0f);
    EXPECT_EQ(m_Graphics->GetHitList(), (std::vector<CMouseListener*>{&overlay, &front, &back}));
    EXPECT_EQ(m_Graphics->GetObjectsUnderPointer(),
              (std::vector<CGraphicalObject*>{backObject, frontObject, overlayObject}));
    DrawFrame();
    EXPECT_EQ(TimesListed(overlayObject), 1u);

    // Moved between the base root's pass and the top root's: the top root's
    // pass lists its own objects.
    m_Graphics->ProcessMouse(AWAY_X, AWAY_Y);
    m_Graphics->RenderGui();
    m_Graphics->ProcessMouse(110.0f, 110.0f);
    m_Graphics->RenderOverlay();
    EXPECT_EQ(TimesListed(overlayObject), 1u);
    EXPECT_EQ(TimesListed(frontObject), 1u);

    // Moved since the frame: hit where it stands now.
    m_Graphics->ProcessMouse(AWAY_X, AWAY_Y);
    DrawFrame();
    backObject->SetPosition({600, 300});
    back.m_Hits = 0;
    m_Graphics->ProcessMouse(608.0f, 308.0f);
    EXPECT_EQ(back.m_Hits, 1);
    EXPECT_EQ(TimesListed(backObject), 1u);
    backObject->SetPosition({100, 100});

    // Hidden, and deleted by its owner without the graphics object's help.
    m_Graphics->ProcessMouse(AWAY_X, AWAY_Y);
    DrawFrame();
    frontObject->Hide();
    overlay.m_Hits = 0;
    front.m_Hits = 0;
    back.m_Hits = 0;
    m_Graphics->ProcessMouse(110.0f, 110.0f);
    EXPECT_EQ(front.m_Hits, 0);
    EXPECT_EQ(back.m_Hits, 1);
    m_Graphics->ProcessMouse(AWAY_X, AWAY_Y);
    DrawFrame();
    auto owned = std::make_unique<C2dObject>(SCREEN_WIDTH, SCREEN_HEIGHT);
    owned->SetHitSize(10, 10);
    owned->SetPosition({700, 500});
    owned->AttachTo(&m_Graphics->GetBaseRoot());
    owned->Show();
    m_Graphics->ProcessMouse(AWAY_X, AWAY_Y + 1.0f);
    DrawFrame();
    owned.reset();
    m_Graphics->ProcessMouse(705.0f, 505.0f);
    EXPECT_TRUE(m_Graphics->GetObjectsUnderPointer().empty());
}
