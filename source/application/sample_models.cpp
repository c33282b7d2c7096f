#include "application/sample_models.h"

#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "graphics/3d_object.h"
#include "graphics/3d_object_group.h"
#include "graphics/animated_mesh_object.h"
#include "graphics/graphics.h"
#include "map/map_province.h"
#include "platform/log.h"

CSampleModels::CSampleModels(CGraphics& graphics, CGraphicalMap& map) : m_Graphics(graphics), m_Map(map)
{
}

CSampleModels::~CSampleModels()
{
    Clear();
}

void CSampleModels::Toggle(CGraphicalProvince& entry)
{
    if (m_Shown)
    {
        Clear();
        return;
    }
    m_Shown = true;
    C3dObjectGroup& group = m_Map.GetGroup(GROUP);
    for (std::size_t index = 0; index < TYPES.size(); ++index)
    {
        if (m_Graphics.GetTypes().Find3dType(TYPES[index]) == nullptr)
        {
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "No model type \"" << TYPES[index] << "\" to show" << std::endl;
            continue;
        }
        C3dObject* object = m_Graphics.Create3dObject(TYPES[index], group);
        if (object == nullptr)
            continue;
        object->SetTranslation({(static_cast<float>(index) - 1.0f) * SPACING, 0.0f, 0.0f});
        m_Map.PlaceObjectInProvince(entry, *object, false);
        object->Show();
        if (auto* animated = dynamic_cast<CAnimatedMeshObject*>(object))
        {
            animated->SetRepeat(true);
            m_Graphics.GetAnimationKit().Add(animated);
        }
        m_Objects[index] = {object, object->GetCreationSequence()};
    }
    const int id = entry.m_pMapProvince != nullptr ? entry.m_pMapProvince->GetId() : 0;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "The sample models stand in province " << id << std::endl;
}

void CSampleModels::Clear()
{
    C3dObjectGroup& group = m_Map.GetGroup(GROUP);
    for (SShown& shown : m_Objects)
    {
        // The group may have deleted its objects since (a map refresh).
        const auto found = group.GetObjects().find(shown.m_Sequence);
        if (shown.m_Object != nullptr && found != group.GetObjects().end() && found->second == shown.m_Object)
        {
            shown.m_Object->Hide();
            m_Graphics.DeleteObject(shown.m_Object, &group);
        }
        shown = SShown();
    }
    m_Shown = false;
}

int CSampleModels::GetShownCount() const
{
    int count = 0;
    for (const SShown& shown : m_Objects)
        count += shown.m_Object != nullptr ? 1 : 0;
    return count;
}
