#pragma once
// C3dObjectGroup: a scene of 3-D objects updated and drawn as one. The group
// owns its objects, hangs them under one root whose local matrix moves the
// whole scene, keeps the draw list the render passes walk and sets up to
// eight device lights from its light objects. The draw list follows the
// order the objects were made in, never their addresses, so a frame draws
// alike in every run.

#include "graphics/3d_object.h"

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

class CDevice;
class CLightObject;

class C3dObjectGroup
{
public:
    using TObjectMap = std::map<std::uint64_t, C3dObject*>;

    C3dObjectGroup();
    C3dObjectGroup(const C3dObjectGroup&) = delete;
    C3dObjectGroup& operator=(const C3dObjectGroup&) = delete;
    // Deletes every object, as DeleteAll.
    virtual ~C3dObjectGroup();

    // Detaches and deletes every object; empties the map and the draw list.
    virtual void DeleteAll();
    // Empties the map and the draw list; the objects stay alive and attached.
    virtual void Clear();
    // Every world matrix from the root's local matrix down.
    virtual void Update();

    // The group takes the object: it becomes the root's last child.
    void AddObject(C3dObject* object);
    // Detaches the object and forgets it; it is not deleted.
    void RemoveObject(C3dObject* object);
    // The object's entry, or the map's end.
    TObjectMap::const_iterator FindObject(const C3dObject* object) const;
    const TObjectMap& GetObjects() const { return m_Objects; }

    // Every object in the order they were made.
    void RebuildDrawList();
    void AddToDrawList(C3dObject* object) { m_DrawList.push_back(object); }
    void ClearDrawList() { m_DrawList.clear(); }
    const std::deque<C3dObject*>& GetDrawList() const { return m_DrawList; }
    // Calls draw with each object of the draw list in its order, walking the
    // list itself: an object taken out of the group meanwhile (a type may
    // delete one while it draws) is passed over, one added meanwhile waits
    // for the next walk.
    template <class FDraw>
    void WalkDrawList(FDraw&& draw);

    C3dObject& GetRoot() { return m_Root; }
    void AddLight(CLightObject* light) { m_Lights.push_back(light); }
    void ClearLights() { m_Lights.clear(); }
    const std::vector<CLightObject*>& GetLights() const { return m_Lights; }
    // Sets and enables the visible lights from device light 0 on, disables
    // the hidden ones' slots as it passes them and the rest up to 7; the
    // number of lights set.
    int ApplyLights(CDevice& device) const;

    bool IsShown() const { return m_Shown; }
    void SetShown(bool shown) { m_Shown = shown; }

private:
    // Closes the gaps that objects taken out during the walks left.
    void EndDrawListWalk();

    TObjectMap m_Objects;
    std::deque<C3dObject*> m_DrawList;
    // The walks of the draw list under way; while there are any, an object
    // taken out leaves a null in its place.
    int m_DrawListWalks = 0;
    bool m_DrawListHasGaps = false;
    C3dObject m_Root;
    std::vector<CLightObject*> m_Lights;
    bool m_Shown = true;
};

template <class FDraw>
void C3dObjectGroup::WalkDrawList(FDraw&& draw)
{
    struct SWalk
    {
        C3dObjectGroup& m_Group;
        explicit SWalk(C3dObjectGroup& group) : m_Group(group) { ++m_Group.m_DrawListWalks; }
        ~SWalk() { m_Group.EndDrawListWalk(); }
        SWalk(const SWalk&) = delete;
        SWalk& operator=(const SWalk&) = delete;
    } walk(*this);
    const std::size_t count = m_DrawList.size();
    for (std::size_t i = 0; i < count && i < m_DrawList.size(); ++i)
        if (C3dObject* object = m_DrawList[i])
            draw(*object);
}
