#pragma once
// The base of the element kinds that hold child types of their own (scroll
// bars, scroll-bar groups, radio groups, list boxes, drop-down menus and
// window types): the child table, the reading of a nested child, the resolve
// of the children and the look-up of a part by name.

#include "gui/gui_type.h"
#include "gui/gui_type_table.h"

#include <memory>
#include <string_view>

class CGuiContainerType : public CGuiType, public CGuiTypeFactory
{
public:
    CGuiContainerType(CGraphics* graphics, CGui* gui);
    ~CGuiContainerType() override;

    const CGuiTypeTable& GetChildTypes() const { return m_Children; }
    // The child of that name from the own table; when absent there, from the
    // tables of the parent types up the chain of parent names, found through
    // the GUI manager. Null when none has it.
    CGuiType* FindChildType(std::string_view name) const;

    CGraphics* GetGraphics() const { return m_Graphics; }
    CGui* GetGui() const { return m_Gui; }

protected:
    // Lets the new child read the current member's block and files it under
    // its name; a child is filed even when its block held errors. Answers the
    // filed child, or null when the value was no block.
    CGuiType* ReadChild(CReader& reader, std::unique_ptr<CGuiType> child);
    // Every child, in name order, with the own table, so that a child finds
    // its parent among its siblings.
    void ResolveChildren();

private:
    CGraphics* m_Graphics;
    CGui* m_Gui;
    CGuiTypeTable m_Children;
};
