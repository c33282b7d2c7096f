#pragma once
// The GUI manager: the one object through which the game makes and drives its
// interface. This part of it reads the interface definition files into its
// table of element types and resolves them; making windows and elements from
// the types, and the per-frame input dispatch, come with the widgets.

#include "gui/gui_type.h"
#include "gui/gui_type_table.h"
#include "persistence/persistent.h"

#include <string_view>

class CGui : public CPersistent, public CGuiTypeFactory
{
public:
    explicit CGui(CGraphics* graphics);
    ~CGui() override;
    CGui(const CGui&) = delete;
    CGui& operator=(const CGui&) = delete;

    // The manager is only read: both write operations do nothing.
    void Write(CWriter& writer) const override;
    void WriteMembers(CWriter& writer) const override;
    // guitypes opens a block of element definitions; every other top-level
    // key is passed over, its whole value skipped, without a report.
    bool ReadMember(CReader& reader, int token) override;
    // Reads the current member's block of element definitions into the table,
    // each made by the factory for its kind keyword. Of two types of one name
    // the later one in the file is found.
    static void ReadTypeBlock(CReader& reader, CGuiTypeTable& table, CGuiTypeFactory& factory);
    // A new, empty type for each kind keyword that guitypes accepts, with the
    // reader's path as its source file.
    CGuiType* CreateType(CReader& reader, int token) override;
    // Resolves every type of the table in ascending order of the lowered
    // names; runs after the last file of a load and after every reload.
    void ResolveTypes();

    // The type of that name (without regard to case), or null.
    CGuiType* FindType(std::string_view name) const { return m_Types.Find(name); }
    const CGuiTypeTable& GetTypes() const { return m_Types; }
    CGraphics* GetGraphics() const { return m_Graphics; }

    // The screen size that full-screen window types take when resolved.
    void SetScreenSize(int width, int height);
    int GetScreenWidth() const { return m_ScreenWidth; }
    int GetScreenHeight() const { return m_ScreenHeight; }

private:
    CGraphics* m_Graphics;
    CGuiTypeTable m_Types;
    int m_ScreenWidth = 0;
    int m_ScreenHeight = 0;
};
