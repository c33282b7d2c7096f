#pragma once
// CInstantTextBox: a single label: one string drawn by a text object in a
// font, inside a box with a border, a format and an orientation. It takes no
// input; owners change its text and colour.

#include "core/color.h"
#include "gui/gui_object.h"

#include <string>

class C2dTextObject;
class CGraphics;

struct SInstantTextBoxDescription
{
    std::string m_Font;
    std::string m_Text;
    SGuiPoint m_Position;
    int m_MaxWidth = 0;
    int m_MaxHeight = 0;
    SGuiPoint m_BorderSize;
    // 0 left, 1 right, 2 centred.
    int m_Format = 0;
    int m_Orientation = 0;
    int m_ReferenceWidth = 0;
    int m_ReferenceHeight = 0;
    bool m_FixedSize = false;
    bool m_Transparent = false;
};

class CInstantTextBox : public CGuiObject
{
public:
    static constexpr int FORMAT_RIGHT = 1;

    // A null draw list puts the text into the graphics object's base list.
    CInstantTextBox(const CGuiType* type, CGraphics* graphics, CGui* gui, CGraphicalObject* drawList,
                    const SInstantTextBoxDescription& description);
    ~CInstantTextBox() override;

    void HandleInput(SInputEvent&, CMouse*) override {}
    void Update(CMouse*) override {}
    std::string GetText() const override { return m_SecondText; }
    void Kill() override;
    void Show() override;
    void Hide() override;
    // A right-aligned box reports its right edge.
    SGuiPoint GetPosition() const override;
    void AttachToDrawList(CGraphicalObject* drawList) override;
    void SetColour(const CColor& colour) override;

    void RemoveFromDrawList();
    void MoveTo(int x, int y);
    void ReturnToDefaultList();
    SGuiPoint GetExtent() const;

    // Hands the text to the text object even when it is the one shown.
    void SetText(const std::string& text, bool wrap = false);
    const std::string& GetShownText() const { return m_Text; }
    void SetShowBlocked(bool blocked) { m_ShowBlocked = blocked; }
    C2dTextObject* GetTextObject() const { return m_TextObject; }
    int GetTextCount() const { return m_TextCount; }

private:
    CGraphicalObject* m_DrawList;
    CGraphics* m_Graphics;
    std::string m_FontName;
    std::string m_SecondText;
    int m_MaxWidth;
    int m_MaxHeight;
    C2dTextObject* m_TextObject = nullptr;
    CColor m_Colour;
    std::string m_Text;
    int m_Format;
    bool m_ShowBlocked = false;
    int m_TextCount = 0;
};
