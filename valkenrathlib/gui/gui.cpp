// The GUI manager's type table: reading interface definition files and
// resolving the types.

#include "gui/gui.h"

#include "graphics/3d_object_group.h"

#include "gui/button_type.h"
#include "gui/gui_object.h"
#include "gui/icon_type.h"
#include "gui/list_box_type.h"
#include "gui/overlapping_box_type.h"
#include "gui/position_type.h"
#include "gui/radio_button_group_type.h"
#include "gui/scrollbar_type.h"
#include "gui/text_box_type.h"
#include "gui/window_type.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"

#include <memory>

namespace
{
// Builds and tears down the manager and turns interface definition blocks into a table of resolved
// types. ReadMember hands a guitypes block to ReadTypeBlock, which asks the factory, here
// CreateType, for an empty type per keyword, fills it from the block and inserts it. ResolveTypes
// belongs after the reading, because each type is resolved against the whole table. The
// constructor and destructor also keep the pointer to the current manager.
CGui* g_CurrentGui = nullptr;
} // namespace

CGui::CGui(CGraphics* graphics) : m_Graphics(graphics), m_RootGroup(std::make_unique<C3dObjectGroup>())
{
    // Room for every widget of normal play, so that adding one does not move the list.
    m_Elements.reserve(64000);
    // The three lists from here on are refilled during dispatches and keep their capacity in
    // between, so a frame within these sizes allocates nothing for them.
    m_KeyboardTargets.reserve(1024);
    m_ListenerScratch.reserve(1024);
    m_Removed.reserve(64);
    g_CurrentGui = this;
}

CGui::~CGui()
{
    for (CGuiObject* element : m_Elements)
        element->Kill();
    m_Focus = nullptr;
    while (!m_Elements.empty())
    {
        // The widget leaves the list before its destructor runs, so code reached from there does
        // not find it in m_Elements.
        CGuiObject* last = m_Elements.back();
        m_Elements.pop_back();
        delete last;
    }
    DestroyDoomed();
    m_Focus = nullptr;
    m_UnderMouse = nullptr;
    // A later manager may have taken over: with A made before B, destroying A leaves B current,
    // while destroying B leaves null, not A.
    if (g_CurrentGui == this)
        g_CurrentGui = nullptr;
}

CGui* CGui::GetCurrent() { return g_CurrentGui; }

void CGui::Write(CWriter&) const
{
}

void CGui::WriteMembers(CWriter&) const
{
}

bool CGui::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_guitypes)
        ReadTypeBlock(reader, m_Types, *this);
    else
        reader.SkipValue();
    return true;
}

void CGui::ReadTypeBlock(CReader& reader, CGuiTypeTable& table, CGuiTypeFactory& factory)
{
    // The early return stands before BeginBatch, so a batch that is begun here is also ended here.
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return;
    }
    table.BeginBatch();
    while (reader.NextMemberOfBlock())
    {
        std::unique_ptr<CGuiType> type(factory.CreateType(reader, GuiKeyToken(reader, reader.GetKey())));
        if (type == nullptr)
            continue;
        // When the block fails to read, the unique_ptr drops the type and the loop goes on with
        // the next member.
        if (reader.ReadBlock(*type))
            table.Insert(std::move(type));
    }
    reader.Take();
    table.EndBatch();
}

CGuiType* CGui::CreateType(CReader& reader, int token)
{
    std::unique_ptr<CGuiType> type;
    switch (token)
    {
    case TOKEN_guiButtonType: type = std::make_unique<CButtonType>(m_Graphics, this); break;
    case TOKEN_3dButtonType: type = std::make_unique<C3dButtonType>(m_Graphics, this); break;
    case TOKEN_textBoxType: type = std::make_unique<CTextBoxType>(m_Graphics, this); break;
    case TOKEN_instantTextBoxType: type = std::make_unique<CInstantTextBoxType>(m_Graphics, this); break;
    case TOKEN_editBoxType: type = std::make_unique<CEditBoxType>(m_Graphics, this); break;
    case TOKEN_scrollbarType: type = std::make_unique<CScrollbarType>(m_Graphics, this); break;
    case TOKEN_scrollbargroupType: type = std::make_unique<CScrollbarGroupType>(m_Graphics, this); break;
    case TOKEN_listBoxType: type = std::make_unique<CListBoxType>(m_Graphics, this); break;
    case TOKEN_dropDownMenuType: type = std::make_unique<CDropDownMenuType>(m_Graphics, this); break;
    case TOKEN_radioButtonGroupType: type = std::make_unique<CRadioButtonGroupType>(m_Graphics, this); break;
    case TOKEN_OverlappingElementsBoxType:
        type = std::make_unique<COverlappingElementsBoxType>(m_Graphics, this);
        break;
    case TOKEN_positionType: type = std::make_unique<CPositionType>(); break;
    case TOKEN_layout: type = std::make_unique<CLayoutType>(); break;
    case TOKEN_iconType: type = std::make_unique<CIconType>(m_Graphics, this); break;
    case TOKEN_spriteIconType: type = std::make_unique<CSpriteIconType>(m_Graphics, this); break;
    case TOKEN_windowType: type = std::make_unique<CWindowType>(m_Graphics, this); break;
    // Other keywords go to the base factory, whose result is returned as it is, without the source
    // path set below.
    default: return CGuiTypeFactory::CreateType(reader, token);
    }
    type->SetSourceFile(reader.GetPath());
    return type.release();
}

void CGui::ResolveTypes()
{
    m_Types.ForEach([this](CGuiType* type) { type->Resolve(m_Types); });
}

void CGui::SetScreenSize(int width, int height)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
}

void CGui::ChangeScreenSize(int width, int height)
{
    const int oldWidth = m_ScreenWidth;
    const int oldHeight = m_ScreenHeight;
    // Set before the widgets move, so one that asks the manager for its screen size gets the new
    // one. Going from 800 by 600 to 1024 by 768, each widget is told both sizes; the same size
    // again moves nothing.
    SetScreenSize(width, height);
    if (oldWidth == width && oldHeight == height)
        return;
    for (CGuiObject* element : m_Elements)
        element->FollowScreenSize(oldWidth, oldHeight, width, height);
}
