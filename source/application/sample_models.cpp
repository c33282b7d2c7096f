/*
 * Stands a row of debug models and a second row of unit models in one province, and removes both
 * on the next toggle. Each object is remembered as a pointer with its creation sequence, since the
 * map's group can delete objects on its own. Removal therefore looks an object up in the group
 * before touching it. The destructor clears as well, so the map and graphics must outlive this
 * object.
 */
#include "application/sample_models.h"

#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "country/graphical_culture_type.h"
#include "graphics/3d_object.h"
#include "graphics/3d_object_group.h"
#include "graphics/animated_mesh_object.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "map/map_province.h"
#include "platform/log.h"

CSampleModels::CSampleModels(CGraphics& graphics, CGraphicalMap& map) : m_Graphics(graphics), m_Map(map)
{
}

CSampleModels::~CSampleModels()
{
    Clear();
}

// While models are shown, a call only removes them, whichever province is passed; moving them
// takes two calls.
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
        // Centres the row on the middle type: indices 0, 1 and 2 stand at x -3, 0 and 3.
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
    PlaceUnits(entry);
    const int id = entry.m_pMapProvince != nullptr ? entry.m_pMapProvince->GetId() : 0;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "The sample models stand in province " << id << std::endl;
}

void CSampleModels::PlaceUnits(CGraphicalProvince& entry)
{
    C3dObjectGroup& group = m_Map.GetGroup(GROUP);
    const std::vector<CGraphicalCultureType*>& cultures = GetGraphicalCultureDataBase().GetEntries();
    // With three cultures the row starts at -0.5 * 3 * 2 = -3 and goes on to 0 and 3. The position
    // advances only after a model is placed, so a skipped culture leaves no gap.
    float x = -0.5f * SPACING * static_cast<float>(cultures.size() - 1);
    for (const CGraphicalCultureType* culture : cultures)
    {
        if (culture == nullptr || !culture->IsValid())
            continue;
        const std::string type = culture->GetName() + UNIT_MODEL;
        C3dObject* object = m_Graphics.GetTypes().Find3dType(type) != nullptr ? m_Graphics.Create3dObject(type, group)
                                                                               : nullptr;
        if (object == nullptr)
        {
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "No unit model "" << type << "" to show" << std::endl;
            continue;
        }
        object->SetTranslation({x, 0.0f, SPACING});
        x += SPACING;
        m_Map.PlaceObjectInProvince(entry, *object, false);
        object->Show();
        object->SetAnimation(UNIT_MOTION, 0);
        m_Units.push_back({object, object->GetCreationSequence()});
    }
}

// The pointer is not followed until the group holds the same pointer under the same sequence; the
// address alone could by then belong to a newer object. Resetting the record makes a repeated call
// harmless.
void CSampleModels::Forget(SShown& shown)
{
    C3dObjectGroup& group = m_Map.GetGroup(GROUP);
    // The group may have deleted its objects since (a map refresh).
    const auto found = group.GetObjects().find(shown.m_Sequence);
    if (shown.m_Object != nullptr && found != group.GetObjects().end() && found->second == shown.m_Object)
    {
        shown.m_Object->Hide();
        m_Graphics.DeleteObject(shown.m_Object, &group);
    }
    shown = SShown();
}

void CSampleModels::Clear()
{
    for (SShown& shown : m_Objects)
        Forget(shown);
    for (SShown& shown : m_Units)
        Forget(shown);
    m_Units.clear();
    m_Shown = false;
}

// Counts the filled slots of the fixed types only; a type that was missing leaves its slot null.
int CSampleModels::GetShownCount() const
{
    int count = 0;
    for (const SShown& shown : m_Objects)
        count += shown.m_Object != nullptr ? 1 : 0;
    return count;
}
