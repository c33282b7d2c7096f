#pragma once
// The game's GUI manager: the engine's manager with the game's dialog window
// type and the minimap. The game's screens are the in-game shell's.

#include "gui/gui.h"
#include "gui/window_type.h"

#include <string>
#include <vector>

// The game's dialog window type: a window type that also lists the shields
// (country emblems) its dialogs show, each read from a shieldtype block.
class COrvDialogGuiType : public CWindowType
{
public:
    using CWindowType::CWindowType;

    // shieldtype reads an icon type into the child table and lists its name;
    // every other key as a window type.
    bool ReadMember(CReader& reader, int token) override;

    // The shield names in reading order.
    const std::vector<std::string>& GetShieldNames() const { return m_ShieldNames; }

private:
    std::vector<std::string> m_ShieldNames;
};

class COrvMinimap;
struct SMinimapView;

class COrvGui : public CGui
{
public:
    using CGui::CGui;

    // The minimap of the icon type by name, entered into the live list; a
    // name without an icon type is logged once and gives null. The first
    // form frames and moves the graphical map's camera (none without a map:
    // the minimap is only a picture until COrvMinimap::SetView).
    COrvMinimap* CreateMinimap(std::string_view typeName, int ownerValue);
    COrvMinimap* CreateMinimap(std::string_view typeName, int ownerValue, const SMinimapView& view);

    // A dialog type for orvdialogtype; every other kind as the engine's manager.
    CGuiType* CreateType(CReader& reader, int token) override;
};
