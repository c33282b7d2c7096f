#pragma once
// The console's ways into the 3-D map and the in-game shell: the camera's
// zoom limit, actors spawned on a province, the country colours refreshed,
// the map's resources reloaded, the shell's map mode coloured again and its
// next song. They act on the program's one graphical map and the current
// idler and do nothing while there is none; the other hooks stay as they are.

void InstallMapConsoleHooks();
