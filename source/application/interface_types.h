#pragma once
// The object types of the interface folder's .gfx files, read into the
// graphics object at start-up.

class CGraphics;

// Reads every .gfx file of the interface folder (the base folder's, then the
// mod's; a mod that extends the folder hides a base file of the same name;
// names sorted within each folder), then initialises every type without a
// load group. The number of files read.
int ReadInterfaceTypes(CGraphics& graphics);
// The reading alone, without the types' initialisation.
int ReadInterfaceTypeFiles(CGraphics& graphics);
