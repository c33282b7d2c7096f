#pragma once
// The game's GUI manager: the engine's manager with the game's dialog window
// type. The minimap and the rest of the game's faces come with the in-game
// shell.

#include "gui/gui.h"
#include "gui/window_type.h"

// The game's dialog window type. Its own fields come with the in-game shell;
// until then it reads as a window type.
class COrvDialogGuiType : public CWindowType
{
public:
    using CWindowType::CWindowType;
};

class COrvMinimap;

class COrvGui : public CGui
{
public:
    using CGui::CGui;

    // The minimap comes with the in-game shell: until then this logs that and
    // gives null.
    COrvMinimap* CreateMinimap(std::string_view typeName, int ownerValue);

    // A dialog type for orvdialogtype; every other kind as the engine's manager.
    CGuiType* CreateType(CReader& reader, int token) override;
};
