// The object group: ownership, the draw list, the world update and the lights.
#include "graphics/3d_object_group.h"

#include "graphics/device/device.h"
#include "graphics/light_object.h"

#include <algorithm>

C3dObjectGroup::C3dObjectGroup() = default;

// The group owns the objects still registered and deletes them here. One taken out with
// RemoveObject is no longer its concern.
C3dObjectGroup::~C3dObjectGroup()
{
    C3dObjectGroup::DeleteAll();
}

void C3dObjectGroup::DeleteAll()
{
    for (auto& [sequence, object] : m_Objects)
    {
        // Detached first, so that the root does not keep a child that is about to be deleted.
        object->Detach();
        delete object;
    }
    m_Objects.clear();
    m_DrawList.clear();
}

// Forgets the objects without deleting or detaching them; the group's destructor will no longer
// delete them.
void C3dObjectGroup::Clear()
{
    m_Objects.clear();
    m_DrawList.clear();
}

void C3dObjectGroup::Update()
{
    // The root has to come first, because the descendants' world matrices build on it.
    m_Root.SetWorldMatrix(m_Root.GetLocalMatrix());
    CGraphicalObject::UpdateDescendantWorldMatrices(m_Root);
}

// The object does not enter the draw list until RebuildDrawList runs.
void C3dObjectGroup::AddObject(C3dObject* object)
{
    object->SetContainer(this);
    object->AttachTo(&m_Root);
    m_Objects[object->GetCreationSequence()] = object;
}

// The object is not deleted; it passes back to the caller.
void C3dObjectGroup::RemoveObject(C3dObject* object)
{
    object->Detach();
    const auto entry = m_Objects.find(object->GetCreationSequence());
    // The entry is erased only if it holds this very object, not another one under the same
    // number.
    if (entry != m_Objects.end() && entry->second == object)
        m_Objects.erase(entry);
    if (m_DrawListWalks == 0)
    {
        m_DrawList.erase(std::remove(m_DrawList.begin(), m_DrawList.end(), object), m_DrawList.end());
        return;
    }
    // A walk holds its place in the list: the object leaves a gap.
    for (C3dObject*& listed : m_DrawList)
        if (listed == object)
        {
            listed = nullptr;
            m_DrawListHasGaps = true;
        }
}

void C3dObjectGroup::EndDrawListWalk()
{
    // Walks may nest, so only the last one to end closes the gaps; with two running, the first end
    // changes nothing but the count.
    if (--m_DrawListWalks > 0 || !m_DrawListHasGaps)
        return;
    m_DrawList.erase(std::remove(m_DrawList.begin(), m_DrawList.end(), nullptr), m_DrawList.end());
    m_DrawListHasGaps = false;
}

C3dObjectGroup::TObjectMap::const_iterator C3dObjectGroup::FindObject(const C3dObject* object) const
{
    const auto entry = m_Objects.find(object->GetCreationSequence());
    return entry != m_Objects.end() && entry->second == object ? entry : m_Objects.end();
}

void C3dObjectGroup::RebuildDrawList()
{
    m_DrawList.clear();
    for (const auto& [sequence, object] : m_Objects)
        m_DrawList.push_back(object);
}

// Visible lights are packed into the lowest slots, since a hidden one does not advance the index.
// Visible, hidden, visible fills slots 0 and 1 and returns 2.
int C3dObjectGroup::ApplyLights(CDevice& device) const
{
    int index = 0;
    for (const CLightObject* light : m_Lights)
    {
        if (light->IsVisible())
        {
            device.SetLight(index, light->GetLight());
            device.LightEnable(index, true);
            ++index;
        }
        else
            device.LightEnable(index, false);
    }
    // Switches off slots that an earlier call may have left on.
    for (int rest = index; rest < MAX_LIGHTS; ++rest)
        device.LightEnable(rest, false);
    return index;
}
