/*
 * Builds small trees of 3D objects and checks their links, matrices, visibility, transparency and
 * picking against hand-worked values. A move changes an object's local matrix; the world matrix
 * follows when an update is run, which combines the local matrix with the parent's world matrix
 * and then goes down to the children. Positions are read from the fourth matrix row and compared
 * exactly, while the quarter-turn results get a tolerance. The pick test puts a recording type
 * behind a visible object, so that the ray can be checked in the object's own space.
 */
#include "graphics/3d_object.h"
#include "graphics/object_type.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
SVector3 TranslationOf(const SMatrix& m)
{
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

// A type that counts what its objects hand it.
class CCountingType : public C3dObjectType
{
public:
    float IntersectRay(SVector3 origin, SVector3 direction, bool, SPickHit*) override
    {
        m_Origin = origin;
        m_Direction = direction;
        // Differs from the -1 of a plain object and the 0 of an object without a type, so a pick
        // that returns 2.5 must have come through here.
        return 2.5f;
    }
    void DrawObject(CGraphics&, CDevice&, const SMatrix&, float, std::int16_t, CBaseTexture*) override { ++m_Draws; }

    SVector3 m_Origin;
    SVector3 m_Direction;
    int m_Draws = 0;
};

TEST(GraphicalObject, NewObjectIsHiddenWhiteInViewAndCounted)
{
    // The count covers the whole process, so the test compares with the value before and not with
    // zero.
    const int before = CGraphicalObject::GetLiveObjectCount();
    {
        C3dObject object;
        EXPECT_EQ(CGraphicalObject::GetLiveObjectCount(), before + 1);
        EXPECT_FALSE(object.IsVisible());
        EXPECT_FALSE(object.IsDrawable());
        EXPECT_TRUE(object.IsInView());
        EXPECT_EQ(object.GetColor(), CColor(1.0f, 1.0f, 1.0f, 1.0f));
        EXPECT_EQ(object.GetTag(), -1);
        EXPECT_EQ(object.GetFrameOverride(), -1);
        object.Show();
        EXPECT_TRUE(object.IsDrawable());
        // Being drawable takes both flags: the object is still shown here, but out of view.
        object.SetInView(false);
        EXPECT_FALSE(object.IsDrawable());
    }
    EXPECT_EQ(CGraphicalObject::GetLiveObjectCount(), before);
}

TEST(GraphicalObject, WorldMatricesFollowTheParents)
{
    C3dObject root;
    C3dObject parent;
    C3dObject child;
    parent.AttachTo(&root);
    child.AttachTo(&parent);
    parent.Translate({1.0f, 2.0f, 3.0f});

    // Without a parent nothing changes, below it neither.
    root.UpdateWorldMatrix();
    EXPECT_EQ(parent.GetWorldMatrix(), SMatrix::Identity());
    EXPECT_EQ(child.GetWorldMatrix(), SMatrix::Identity());

    // The parent has a parent of its own, so its matrix is now worked out; the child, with an
    // identity local matrix, lands on the same spot.
    parent.UpdateWorldMatrix();
    EXPECT_EQ(TranslationOf(parent.GetWorldMatrix()), (SVector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(TranslationOf(child.GetWorldMatrix()), (SVector3{1.0f, 2.0f, 3.0f}));
}

TEST(GraphicalObject, WalkReachesEveryDescendantInDepth)
{
    // root - a - a1 - a11, a - a2, root - b: each translated by one along x.
    C3dObject root;
    C3dObject a, a1, a11, a2, b;
    a.AttachTo(&root);
    b.AttachTo(&root);
    a1.AttachTo(&a);
    a2.AttachTo(&a);
    a11.AttachTo(&a1);
    for (C3dObject* object : {&a, &a1, &a11, &a2, &b})
        object->Translate({1.0f, 0.0f, 0.0f});
    // The walk takes the root's world matrix as it stands. Its y of 5 reaches every descendant,
    // while x counts the depth: a11 gets 1 + 1 + 1 = 3.
    root.SetWorldMatrix(MatrixTranslation(0.0f, 5.0f, 0.0f));
    CGraphicalObject::UpdateDescendantWorldMatrices(root);
    const struct
    {
        const C3dObject* object;
        float x;
    } cases[] = {{&a, 1.0f}, {&a1, 2.0f}, {&a11, 3.0f}, {&a2, 2.0f}, {&b, 1.0f}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(TranslationOf(c.object->GetWorldMatrix()), (SVector3{c.x, 5.0f, 0.0f})) << c.x;
    }
}

TEST(GraphicalObject, ScaleAndRotations)
{
    C3dObject object;
    object.SetTranslation({4.0f, 5.0f, 6.0f});
    object.SetScale(2.0f);
    // Scaling multiplies into the local matrix, giving 2 x 3 = 6 on the diagonal, but GetScale
    // reports the last factor, 3. The translation is not scaled.
    object.SetScale(3.0f);
    EXPECT_FLOAT_EQ(object.GetScale(), 3.0f);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_FLOAT_EQ(object.GetLocalMatrix().m[axis][axis], 6.0f);
    EXPECT_EQ(TranslationOf(object.GetLocalMatrix()), (SVector3{4.0f, 5.0f, 6.0f}));

    // SetRotationY keeps the scale (3 x cos 0), SetRotationX drops it.
    object.SetRotationY(0.0f);
    EXPECT_FLOAT_EQ(object.GetLocalMatrix().m[0][0], 3.0f);
    EXPECT_FLOAT_EQ(object.GetLocalMatrix().m[3][3], 1.0f);
    EXPECT_EQ(TranslationOf(object.GetLocalMatrix()), (SVector3{4.0f, 5.0f, 6.0f}));
    object.SetRotationX(0.0f);
    EXPECT_FLOAT_EQ(object.GetLocalMatrix().m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(object.GetLocalMatrix().m[1][1], 1.0f);
    EXPECT_EQ(TranslationOf(object.GetLocalMatrix()), (SVector3{4.0f, 5.0f, 6.0f}));
}

TEST(GraphicalObject, RotateKeepsTheTranslationAndSetTransformHasNoScale)
{
    C3dObject object;
    // A scale left over from here would show below: the turned point would have z = 3 - 2 = 1
    // instead of 3 - 1 = 2.
    object.SetScale(2.0f);
    object.SetTransform(0.0f, 1.5707964f, 0.0f, {1.0f, 2.0f, 3.0f});
    // Ry(90 degrees): x goes to -z.
    const SVector3 moved = Vec3TransformCoord({1.0f, 0.0f, 0.0f}, object.GetLocalMatrix());
    EXPECT_NEAR(moved.x, 1.0f, 1e-6f);
    EXPECT_NEAR(moved.y, 2.0f, 1e-6f);
    EXPECT_NEAR(moved.z, 2.0f, 1e-6f);

    // Turning back restores the x axis. The translation must stay exact, so the turn applies to
    // the axes and not to the position.
    object.Rotate(0.0f, -1.5707964f, 0.0f);
    EXPECT_NEAR(object.GetLocalMatrix().m[0][0], 1.0f, 1e-6f);
    EXPECT_EQ(TranslationOf(object.GetLocalMatrix()), (SVector3{1.0f, 2.0f, 3.0f}));
}

TEST(GraphicalObject, LinksAndDetach)
{
    C3dObject parent;
    C3dObject a, b, c;
    // Detaching an unattached object changes nothing.
    EXPECT_TRUE(a.Detach());
    EXPECT_EQ(a.GetParent(), nullptr);

    a.AttachTo(&parent);
    // With an only child gone, both ends of the parent's list must be cleared.
    EXPECT_TRUE(a.Detach());
    EXPECT_EQ(parent.GetFirstChild(), nullptr);
    EXPECT_EQ(parent.GetLastChild(), nullptr);

    a.AttachTo(&parent);
    c.AttachTo(&parent);
    b.InsertAfter(&a);
    EXPECT_EQ(parent.GetFirstChild(), &a);
    EXPECT_EQ(a.GetNextSibling(), &b);
    EXPECT_EQ(b.GetNextSibling(), &c);
    EXPECT_EQ(c.GetPreviousSibling(), &b);
    EXPECT_EQ(b.GetParent(), &parent);

    // c is already a child here, so this moves it: a, b, c becomes c, a, b, and b has to become
    // the last child.
    c.AttachFirstTo(&parent);
    EXPECT_EQ(parent.GetFirstChild(), &c);
    EXPECT_EQ(parent.GetLastChild(), &b);
    EXPECT_EQ(c.GetNextSibling(), &a);

    b.Detach();
    EXPECT_EQ(parent.GetLastChild(), &a);
    EXPECT_EQ(a.GetNextSibling(), nullptr);
}

TEST(GraphicalObject, DeletingAParentLeavesItsChildrenLinkedToEachOther)
{
    C3dObject first;
    C3dObject second;
    {
        // The parent dies before its children. Their parent pointers are cleared, but the sibling
        // links stay.
        C3dObject parent;
        first.AttachTo(&parent);
        second.AttachTo(&parent);
    }
    EXPECT_EQ(first.GetParent(), nullptr);
    EXPECT_EQ(second.GetParent(), nullptr);
    EXPECT_EQ(first.GetNextSibling(), &second);
    EXPECT_EQ(second.GetPreviousSibling(), &first);
}

TEST(GraphicalObject, ColourAlphaDecidesTransparency)
{
    C3dVisibleObject object(nullptr);
    object.SetColor(CColor(1.0f, 0.5f, 0.5f, 1.0f), false);
    EXPECT_FALSE(object.IsTransparent());
    EXPECT_FALSE(object.GetColorFlag());
    // Anything below a full alpha of 1 counts as transparent, even 0.999.
    object.SetColor(CColor(1.0f, 1.0f, 1.0f, 0.999f), true);
    EXPECT_TRUE(object.IsTransparent());
    EXPECT_FALSE(object.GetColor().IsOpaque());
}

TEST(GraphicalObject, PickGoesThroughTheType)
{
    C3dObject plain;
    EXPECT_FLOAT_EQ(plain.Pick(0, 0, SMatrix::Identity(), 0, 0, 1, nullptr, false), -1.0f);
    C3dVisibleObject typeless(nullptr);
    EXPECT_FLOAT_EQ(typeless.Pick(0, 0, SMatrix::Identity(), 0, 0, 1, nullptr, false), 0.0f);

    CCountingType type;
    C3dVisibleObject object(&type);
    // The ray is moved into object space: the origin 0 becomes 0 - 10 = -10 along z, while a pure
    // translation leaves the direction alone.
    object.SetWorldMatrix(MatrixTranslation(0.0f, 0.0f, 10.0f));
    EXPECT_FLOAT_EQ(object.Pick(0, 0, SMatrix::Identity(), 0.0f, 0.0f, 1.0f, nullptr, false), 2.5f);
    EXPECT_EQ(type.m_Origin, (SVector3{0.0f, 0.0f, -10.0f}));
    EXPECT_EQ(type.m_Direction, (SVector3{0.0f, 0.0f, 1.0f}));

    // Axis mode below a camera at height 5: the ray points down.
    const SMatrix view = MatrixLookAtLH({0.0f, 5.0f, -1.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    object.SetWorldMatrix(SMatrix::Identity());
    // The direction passed in is zero, so the one recorded can only come from the axis mode and
    // the camera's height.
    object.Pick(0, 0, view, 0.0f, 0.0f, 0.0f, nullptr, true);
    EXPECT_EQ(type.m_Direction, (SVector3{0.0f, -1.0f, 0.0f}));
}
}
