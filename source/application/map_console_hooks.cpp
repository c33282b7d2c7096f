/*
 * Gives the console a set of functions that look up the one graphical map or the current idler at
 * the moment they are called and pass the work on. No map or shell pointer is kept between calls,
 * so the hooks may be installed before either exists. Where a result is expected, a missing target
 * shows in it as an error text, false or an empty selection; the other hooks then do nothing.
 */
#include "application/map_console_hooks.h"

#include "application/graphical_map.h"
#include "application/in_game_idler.h"
#include "application/map_mode_switch.h"
#include "console/console_switches.h"
#include "graphics/3d_object.h"
#include "graphics/3d_object_group.h"
#include "graphics/actor_object.h"
#include "graphics/graphics.h"
#include "graphics/object_type.h"
#include "graphics/object_type_tables.h"
#include "map/province.h"
#include "maprender/province_manager.h"
#include "units/unit.h"
#include "console/console_cheats.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Spawned actors stand with the map's lit objects.
constexpr int ACTOR_GROUP = 0;

void SetZoomLimit(float limit)
{
    if (CGraphicalMap* map = CGraphicalMap::GetInstance())
        map->GetCamera().SetZoomLimit(limit);
}

// An object of the type in the map's actor group, placed at the province
// raised by 1 and shown, playing the animation; null for a type without
// objects.
C3dObject* SpawnObject(CGraphicalMap& map, const std::string& type, int province, const std::string& animation)
{
    C3dObjectType* objectType = map.GetGraphics().GetTypes().Find3dType(type);
    C3dObject* object = objectType != nullptr ? objectType->CreateObject() : nullptr;
    if (object == nullptr)
        return nullptr;
    map.GetGroup(ACTOR_GROUP).AddObject(object);
    map.PlaceInProvince(province, *object, true);
    if (!animation.empty())
        object->SetAnimation(animation, 0);
    object->Show();
    return object;
}

// The words are checked: the types exist and the province is the game's.
SConsoleResult SpawnActor(const std::vector<std::string>& arguments)
{
    CGraphicalMap* map = CGraphicalMap::GetInstance();
    if (map == nullptr)
        return {false, "No map is shown"};
    // The first two words are a precondition: type and province are read without asking for the
    // size, while the later words are optional and tested.
    const int province = ReadConsoleInteger(arguments[1]);
    const std::string animation = arguments.size() > 2 ? arguments[2] : std::string();
    C3dObject* actor = SpawnObject(*map, arguments[0], province, animation);
    if (actor == nullptr)
        return {false, "No such actor type"};
    // The fourth word is the type hung on GunNode, the fifth the one on HelmetNode. With four
    // words only the first of them is tried, with three or fewer the actor stands alone.
    const std::pair<std::size_t, const char*> attachments[] = {{3, "GunNode"}, {4, "HelmetNode"}};
    for (const auto& [word, node] : attachments)
    {
        if (arguments.size() <= word)
            continue;
        // An attachment is first spawned as an object of its own in the same province with the
        // same animation, then tied to the node. An unknown type gives null and is skipped; the
        // answer to the console depends on the main actor alone.
        auto* attachment = dynamic_cast<CActorObject*>(SpawnObject(*map, arguments[word], province, animation));
        auto* model = dynamic_cast<CActorObject*>(actor);
        if (attachment != nullptr && model != nullptr)
            CActorObject::AttachToNode(*attachment, node, *model);
    }
    return {true, "Actor spawned."};
}

void RefreshCountryColours()
{
    if (CGraphicalMap* map = CGraphicalMap::GetInstance())
    {
        map->ShowCountryColors();
        map->RefreshProvinceTextures(false);
    }
}

void ReloadMapResources()
{
    if (CGraphicalMap* map = CGraphicalMap::GetInstance())
        map->GetProvinceManager().ReloadShaders();
}
// Fog of war changed: the shell's fog is worked out again and its current
// map mode is coloured again.
void RecolourMapMode()
{
    // The current idler need not be the in-game shell; the cast then gives null and nothing is
    // recoloured.
    if (auto* shell = dynamic_cast<CInGameIdler*>(&COrvIdler::GetCurrent()))
    {
        shell->RefreshProvinceDisplays();
        shell->GetMapModeSwitch().Recolour();
    }
}

std::string PlayNextSong()
{
    // Goes to whichever idler is current, so unlike the shell hooks it also works outside the
    // in-game shell.
    return COrvIdler::GetCurrent().PlayNextSong();
}

// Both outputs are reset first, so without a shell the caller gets no provinces and unit 0. All
// selected provinces are gathered in selection order, but only the first unit counts, with 0
// doubling as "none found yet": provinces 12 and 40 give {12, 40} and 0.
void ReadShellSelection(std::vector<int>& provinces, std::uint32_t& unit)
{
    provinces.clear();
    unit = 0;
    const auto* shell = dynamic_cast<const CInGameIdler*>(&COrvIdler::GetCurrent());
    if (shell == nullptr)
        return;
    for (CSelectable* object : shell->GetSelection())
    {
        if (const auto* province = dynamic_cast<const CProvince*>(object))
            provinces.push_back(province->GetProvinceID());
        else if (const auto* selected = dynamic_cast<const CUnit*>(object); selected != nullptr && unit == 0)
            unit = selected->GetId().GetId();
    }
}
CInGameIdler* FindShell()
{
    return dynamic_cast<CInGameIdler*>(&COrvIdler::GetCurrent());
}

void ReloadShellInterface()
{
    if (CInGameIdler* shell = FindShell())
        shell->ReloadInterface();
}

// False covers both a missing shell and a reload that the shell itself reports as failed.
bool ReloadFrontRenderer()
{
    CInGameIdler* shell = FindShell();
    return shell != nullptr && shell->ReloadFrontRenderer();
}

void ReloadHierarchyRenderer()
{
    if (CInGameIdler* shell = FindShell())
        shell->ReloadHierarchyRenderer();
}

// The running tutorial is deleted and the chapter of the index starts anew.
void StartShellTutorial(int chapterIndex)
{
    // The index counts from 0 and the shell is given the number one higher: index 0 starts chapter
    // 1.
    if (auto* shell = dynamic_cast<CInGameIdler*>(&COrvIdler::GetCurrent()))
        shell->StartTutorial(true, chapterIndex + 1);
}
} // namespace

void InstallMapConsoleHooks()
{
    // Starts from the table in force, because the whole struct is stored back at the end; a fresh
    // one would drop the hooks set elsewhere.
    SConsoleShellHooks hooks = GetConsoleShellHooks();
    hooks.m_SetZoomLimit = &SetZoomLimit;
    hooks.m_SpawnActor = &SpawnActor;
    hooks.m_RefreshCountryColours = &RefreshCountryColours;
    hooks.m_ReloadMapResources = &ReloadMapResources;
    // The reset hook paints the mode on show again; it does not return to the terrain.
    hooks.m_ResetMapMode = &RecolourMapMode;
    hooks.m_PlayNextSong = &PlayNextSong;
    hooks.m_ReadSelection = &ReadShellSelection;
    hooks.m_StartTutorial = &StartShellTutorial;
    hooks.m_ReloadInterface = &ReloadShellInterface;
    hooks.m_ReloadFrontRenderer = &ReloadFrontRenderer;
    hooks.m_ReloadHierarchyRenderer = &ReloadHierarchyRenderer;
    SetConsoleShellHooks(hooks);
}
