#pragma once
// The process-wide switches of the console's diagnostic commands, and the
// hooks through which the console reaches the graphical map and the in-game
// shell. None of them is saved with a game.
//
// The program installs the hooks with its graphical map; without one (the
// headless driver, a bare test) a command that needs a hook answers that it
// is not available without the game's window.

#include "commands/console_result.h"

#include <cstdint>
#include <string>
#include <vector>

// Tooltips are shown (on at start).
bool AreTooltipsShown();
void SetTooltipsShown(bool on);
// Assertion reports are shown (on at start).
bool AreAssertsShown();
void SetAssertsShown(bool on);

// What the console asks of the in-game shell and its map.
struct SConsoleShellHooks
{
    // The camera's zoom limit.
    void (*m_SetZoomLimit)(float limit) = nullptr;
    // The map is coloured again after fog of war changed: no map mode is
    // current and "none" heads the mode history. The cheat that turns fog of
    // war is the simulation's; setting the hooks hands it this one.
    void (*m_ResetMapMode)() = nullptr;
    // The country's map colour changed: the map's country colours and the
    // province colour textures are refreshed.
    void (*m_RefreshCountryColours)() = nullptr;
    // Makes an object of the 3-D type, adds it to the graphical map at the
    // province (raised by 1) and shows it, with the optional animation, gun
    // and hat of "spawnactor"; the words are checked already: the type
    // exists and the province is one of the game's.
    SConsoleResult (*m_SpawnActor)(const std::vector<std::string>& arguments) = nullptr;
    // The map renderer re-creates the province map's textures and effects.
    void (*m_ReloadMapResources)() = nullptr;
    // The front-line manager re-creates its declaration and effect; false
    // when there is no manager.
    bool (*m_ReloadFrontRenderer)() = nullptr;
    // The line hierarchy renderer re-creates its declaration and effect.
    void (*m_ReloadHierarchyRenderer)() = nullptr;
    // The in-game shell, when one runs, rebuilds its country screens and
    // panels from the interface definitions.
    void (*m_ReloadInterface)() = nullptr;
    // The running tutorial is deleted and a new one starts at the chapter index.
    void (*m_StartTutorial)(int chapterIndex) = nullptr;
    // Picks and plays the next music track; its name.
    std::string (*m_PlayNextSong)() = nullptr;
    // The shell's selection: the ids of the selected provinces in selection
    // order, and the identity number of the first selected unit (0 for none).
    void (*m_ReadSelection)(std::vector<int>& provinces, std::uint32_t& unit) = nullptr;
};
const SConsoleShellHooks& GetConsoleShellHooks();
void SetConsoleShellHooks(const SConsoleShellHooks& hooks);
