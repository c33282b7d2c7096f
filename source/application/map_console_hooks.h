#pragma once
// The console's ways into the 3-D map: the camera's zoom limit, actors
// spawned on a province, the country colours refreshed and the map's
// resources reloaded. They act on the program's one graphical map and do
// nothing while there is none; the other hooks stay as they are.

void InstallMapConsoleHooks();
