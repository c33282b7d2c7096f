#pragma once
// Text element types: textBoxType (formatted text, possibly several text
// blocks), instantTextBoxType (a single label) and editBoxType (a box the
// player types into). None has a parent; Resolve turns the orientation name
// into its code. The widgets they build come with the widgets.

#include "gui/gui_type.h"
#include "gui/text_block.h"
#include "persistence/point.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C2dObject;
class CEditBox;
class CGuiTextBox;
class CInstantTextBox;

class CTextBoxType : public CGuiType
{
public:
    CTextBoxType(CGraphics* graphics, CGui* gui);
    ~CTextBoxType() override;

    bool ReadMember(CReader& reader, int token) override;
    void Resolve(const CGuiTypeTable& table) override;

    // Creation, defined with the widgets it builds (a later issue); the
    // caller registers the new element with the GUI manager.
    CGuiTextBox* CreateTextBox(C2dObject* drawList, int referenceWidth, int referenceHeight) const;

    // In file order; the type owns them.
    const std::vector<std::unique_ptr<CTextBlock>>& GetTextBlocks() const { return m_TextBlocks; }

    CPoint<int> m_BorderSize;
    std::string m_TextureFile;
    std::string m_Font;
    std::string m_Text;  // localised when read
    int m_MaxWidth = 0;
    int m_MaxHeight = 0;
    CPoint<int> m_Position;
    bool m_FixedSize = false;
    std::string m_Orientation;
    int m_OrientationCode = 0;
    int m_Format = 0;

    CGraphics* GetGraphics() const { return m_Graphics; }
    CGui* GetGui() const { return m_Gui; }

private:
    // A block whose reading reported an error is dropped with a log line.
    void ReadTextBlock(CReader& reader);

    CGraphics* m_Graphics;
    std::vector<std::unique_ptr<CTextBlock>> m_TextBlocks;
    CGui* m_Gui;
};

class CInstantTextBoxType : public CGuiType
{
public:
    CInstantTextBoxType(CGraphics* graphics, CGui* gui);

    bool ReadMember(CReader& reader, int token) override;
    void Resolve(const CGuiTypeTable& table) override;

    // Creation, defined with the widgets it builds (a later issue); the
    // caller registers the new element with the GUI manager.
    CInstantTextBox* CreateTextBox(C2dObject* drawList, int referenceWidth, int referenceHeight) const;

    std::string m_Font;
    std::string m_Text;  // localised when read
    std::uint16_t m_MaxWidth = 0;
    std::uint16_t m_MaxHeight = 0;
    CPoint<int> m_Position;
    CPoint<int> m_BorderSize;
    bool m_FixedSize = false;
    std::string m_Orientation;
    int m_OrientationCode = 0;
    int m_Format = 0;
    bool m_AlwaysTransparent = false;

    CGraphics* GetGraphics() const { return m_Graphics; }
    CGui* GetGui() const { return m_Gui; }

private:
    CGraphics* m_Graphics;
    CGui* m_Gui;
};

class CEditBoxType : public CGuiType
{
public:
    CEditBoxType(CGraphics* graphics, CGui* gui);

    bool ReadMember(CReader& reader, int token) override;
    void Resolve(const CGuiTypeTable& table) override;

    // Creation, defined with the widgets it builds (a later issue); the
    // caller registers the new element with the GUI manager.
    CEditBox* CreateEditBox(C2dObject* drawList, int referenceWidth, int referenceHeight) const;

    CPoint<int> m_BorderSize;
    CPoint<int> m_Cursor;
    std::string m_TextureFile;
    std::string m_Font;
    std::string m_Text;  // localised when read
    CPoint<int> m_Position;
    CPoint<int> m_Size;
    std::string m_Orientation;
    int m_OrientationCode = 0;

    CGraphics* GetGraphics() const { return m_Graphics; }
    CGui* GetGui() const { return m_Gui; }

private:
    CGui* m_Gui;
    CGraphics* m_Graphics;
};
