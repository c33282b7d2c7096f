/*
 * Tests C3dObjectGroup, which hands lights to the device, keeps the list of objects to draw and
 * owns the objects added to it. Light tests read the commands noted by a recording device. The
 * draw list tests cover its order and what happens when objects are taken out, added or cleared
 * while the list is being walked. The last tests show which calls delete objects and how the
 * root's movement reaches them.
 */
#include "graphics/3d_object_group.h"
#include "graphics/device/recording_device.h"
#include "graphics/light_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Keeps the LIGHT and LIGHTENABLE records in order and cuts them before " type", so "LIGHT 0"
// remains without the light's values. A record without " type" stays whole, because substr then
// runs to the end.
std::vector<std::string> LightRecords(const CRecordingDevice& device)
{
    std::vector<std::string> lines;
    for (const std::string& line : device.GetRecords())
        if (line.rfind("LIGHT", 0) == 0)
            lines.push_back(line.substr(0, line.find(" type")));
    return lines;
}

// An object that notes its deletion.
class CNotingObject : public C3dObject
{
public:
    // Keeps a pointer to the test's counter, so the counter must outlive the object, also one that
    // dies with its group.
    explicit CNotingObject(int* deleted) : m_Deleted(deleted) {}
    ~CNotingObject() override { ++*m_Deleted; }

private:
    int* m_Deleted;
};

TEST(ObjectGroup, NewGroupDisablesEveryLight)
{
    C3dObjectGroup group;
    CRecordingDevice device;
    // Drops what the device noted before, so that the comparison sees the commands of ApplyLights
    // alone.
    device.ClearRecords();
    EXPECT_EQ(group.ApplyLights(device), 0);
    // All eight slots are switched off by command, even though none was switched on here.
    EXPECT_EQ(LightRecords(device),
              (std::vector<std::string>{"LIGHTENABLE 0 0", "LIGHTENABLE 1 0", "LIGHTENABLE 2 0", "LIGHTENABLE 3 0",
                                        "LIGHTENABLE 4 0", "LIGHTENABLE 5 0", "LIGHTENABLE 6 0",
                                        "LIGHTENABLE 7 0"}));
    EXPECT_TRUE(group.GetDrawList().empty());
}

TEST(ObjectGroup, HiddenLightsGiveTheirSlotToTheNext)
{
    // The lights are on the stack and declared before the group, so the group is destroyed first
    // and its pointers to them stay valid for its whole life.
    CLightObject lights[3];
    C3dObjectGroup group;
    for (CLightObject& light : lights)
    {
        light.Show();
        group.AddLight(&light);
    }
    // Hidden after it was added: the group asks for the visibility when the lights are applied,
    // not when they are added.
    lights[1].Hide();
    SLight third;
    third.m_Diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
    lights[2].SetLight(third);

    CRecordingDevice device;
    device.ClearRecords();
    EXPECT_EQ(group.ApplyLights(device), 2);
    // The hidden second light switches off slot 1 but does not use it up, so the third light is
    // set in slot 1 right after. The slots left over from 2 on are then switched off.
    EXPECT_EQ(LightRecords(device),
              (std::vector<std::string>{"LIGHT 0", "LIGHTENABLE 0 1", "LIGHTENABLE 1 0", "LIGHT 1",
                                        "LIGHTENABLE 1 1", "LIGHTENABLE 2 0", "LIGHTENABLE 3 0", "LIGHTENABLE 4 0",
                                        "LIGHTENABLE 5 0", "LIGHTENABLE 6 0", "LIGHTENABLE 7 0"}));
    EXPECT_EQ(device.GetLight(1), third);
    EXPECT_TRUE(device.IsLightEnabled(1));
}

TEST(ObjectGroup, NineVisibleLightsDisableNone)
{
    CLightObject lights[9];
    C3dObjectGroup group;
    for (CLightObject& light : lights)
    {
        light.Show();
        group.AddLight(&light);
    }
    CRecordingDevice device;
    device.ClearRecords();
    // The device has eight lights: the ninth is counted but goes nowhere.
    EXPECT_EQ(group.ApplyLights(device), 9);
    int enabled = 0;
    for (const std::string& line : LightRecords(device))
        if (line.rfind("LIGHTENABLE", 0) == 0)
        {
            // The last character of the record is the on or off state.
            EXPECT_EQ(line.back(), '1') << line;
            ++enabled;
        }
    EXPECT_EQ(enabled, 8);
}

TEST(ObjectGroup, DrawListFollowsTheCreationOrder)
{
    C3dObjectGroup group;
    // Made in this order, added the other way round.
    C3dObject* first = new C3dObject;
    C3dObject* second = new C3dObject;
    C3dObject* third = new C3dObject;
    group.AddObject(third);
    group.AddObject(first);
    group.AddObject(second);
    // Added twice on purpose; the set of objects must still count three.
    group.AddObject(second);
    group.RebuildDrawList();
    // Neither the order of adding nor the addresses decide the draw order, only which object was
    // made first.
    EXPECT_EQ(group.GetDrawList(), (std::deque<C3dObject*>{first, second, third}));
    EXPECT_EQ(group.GetObjects().size(), 3u);
    // The children of the root, unlike the draw list, follow the order of adding.
    EXPECT_EQ(group.GetRoot().GetLastChild(), second);
    EXPECT_EQ(first->GetContainer(), &group);

    // first is already in the rebuilt list. Removing it must leave no entry of it, even if this
    // call made a second one.
    group.AddToDrawList(first);
    group.RemoveObject(first);
    EXPECT_EQ(group.GetDrawList(), (std::deque<C3dObject*>{second, third}));
    EXPECT_EQ(group.FindObject(first), group.GetObjects().end());
    EXPECT_EQ(first->GetParent(), nullptr);
    // RemoveObject gives the object back to the caller, so the group no longer deletes it.
    delete first;
}

// The walk goes over the list itself in its order: an object taken out and
// deleted while an earlier one draws is passed over, one added meanwhile
// waits for the next walk, and the gap closes once the walk ends.
TEST(ObjectGroup, DrawListWalkPassesOverObjectsTakenOutDuringIt)
{
    C3dObjectGroup group;
    int deleted = 0;
    C3dObject* first = new C3dObject;
    C3dObject* second = new CNotingObject(&deleted);
    C3dObject* third = new C3dObject;
    C3dObject* late = new C3dObject;
    for (C3dObject* object : {first, second, third, late})
        group.AddObject(object);
    // late belongs to the group but is not yet in the draw list; it is added during the walk.
    for (C3dObject* object : {first, second, third})
        group.AddToDrawList(object);
    std::vector<C3dObject*> drawn;
    group.WalkDrawList([&](C3dObject& object) {
        drawn.push_back(&object);
        // Only the first object changes the group, so the rest of the walk just records what it
        // meets.
        if (&object != first)
            return;
        // Taken out before it is deleted. The other way round the list would still hold a pointer
        // to a dead object when the walk gets there.
        group.RemoveObject(second);
        delete second;
        // A nested walk passes over the gap too and leaves it to the outer one.
        std::vector<C3dObject*> nested;
        // The gap has to stay while the outer walk runs, because closing it would move the entries
        // under the position the outer walk has reached.
        group.WalkDrawList([&nested](C3dObject& inner) { nested.push_back(&inner); });
        EXPECT_EQ(nested, (std::vector<C3dObject*>{first, third}));
        group.AddToDrawList(late);
    });
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(drawn, (std::vector<C3dObject*>{first, third}));
    // Read after the walk: the gap left by second is gone and late stands at the end.
    EXPECT_EQ(group.GetDrawList(), (std::deque<C3dObject*>{first, third, late}));
    drawn.clear();
    group.WalkDrawList([&drawn](C3dObject& object) { drawn.push_back(&object); });
    EXPECT_EQ(drawn, (std::vector<C3dObject*>{first, third, late}));
    // Emptied during the walk, the list ends it.
    drawn.clear();
    // Clears the list while its first entry is drawn; the walk must then stop and not go on to the
    // two entries that were there.
    group.WalkDrawList([&](C3dObject& object) {
        drawn.push_back(&object);
        group.ClearDrawList();
    });
    EXPECT_EQ(drawn, (std::vector<C3dObject*>{first}));
    EXPECT_TRUE(group.GetDrawList().empty());
}

TEST(ObjectGroup, ClearKeepsTheObjectsDeleteAllDeletesThem)
{
    int deleted = 0;
    CNotingObject* a = new CNotingObject(&deleted);
    CNotingObject* b = new CNotingObject(&deleted);
    {
        C3dObjectGroup group;
        group.AddObject(a);
        group.AddObject(b);
        group.Clear();
        EXPECT_EQ(deleted, 0);
        // Clear forgets the objects but leaves them attached to the root.
        EXPECT_EQ(a->GetParent(), &group.GetRoot());
        EXPECT_TRUE(group.GetObjects().empty());
        // Detached by hand so that both objects are free of the root before they are added again.
        a->Detach();
        b->Detach();

        group.AddObject(a);
        group.AddObject(b);
        group.RebuildDrawList();
        group.DeleteAll();
        EXPECT_EQ(deleted, 2);
        EXPECT_EQ(group.GetRoot().GetFirstChild(), nullptr);
        EXPECT_TRUE(group.GetDrawList().empty());

        // Left in the group at the end of the scope, to be the third deletion.
        group.AddObject(new CNotingObject(&deleted));
    }
    // The group's destruction deletes what it still holds.
    EXPECT_EQ(deleted, 3);
}

TEST(ObjectGroup, MovingTheRootMovesEveryObject)
{
    C3dObjectGroup group;
    C3dObject* a = new C3dObject;
    C3dObject* b = new C3dObject;
    C3dObject* child = new C3dObject;
    a->Translate({0.0f, 2.0f, 0.0f});
    b->Translate({0.0f, 0.0f, 3.0f});
    group.AddObject(a);
    group.AddObject(b);
    group.AddObject(child);
    // Moves the child from the root to a, so the root's movement now reaches it through a.
    child->AttachTo(a);
    group.GetRoot().Translate({1.0f, 0.0f, 0.0f});
    // World matrices are worked out here, from the root downwards, so the moves above show only
    // after this call.
    group.Update();
    EXPECT_EQ(a->GetWorldMatrix(), MatrixTranslation(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(b->GetWorldMatrix(), MatrixTranslation(1.0f, 0.0f, 3.0f));
    // The child has no offset of its own and takes over a's place: the root's (1, 0, 0) plus a's
    // (0, 2, 0).
    EXPECT_EQ(child->GetWorldMatrix(), MatrixTranslation(1.0f, 2.0f, 0.0f));
}
}
