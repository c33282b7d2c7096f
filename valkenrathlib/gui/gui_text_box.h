#pragma once
// CGuiTextBox: the widget a textBoxType builds: a box of localised text in a
// font, laid out by the graphics object's text-block object (a text sprite)
// and placed by its orientation in the area it was made for. Buttons also
// use it for their labels and tooltip boxes.

#include "core/color.h"
#include "gui/gui_object.h"
#include "gui/text_block.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C2dObject;
class CFont;
class CGraphics;
class CTextSprite;

// What a text box is built from (the text box type's values).
struct STextBoxDescription
{
    std::string m_TypeName;
    std::string m_Text;
    std::string m_Font;
    std::string m_TextureFile;
    SGuiPoint m_Position;
    std::uint16_t m_MaxWidth = 0;
    std::uint16_t m_MaxHeight = 0;
    int m_BorderWidth = 0;
    int m_BorderHeight = 0;
    int m_Format = 0;
    bool m_FixedSize = false;
    int m_Orientation = 0;
    int m_ReferenceWidth = 0;
    int m_ReferenceHeight = 0;
    // The type's, which keeps owning them; may be null.
    const std::vector<std::unique_ptr<CTextBlock>>* m_TextBlocks = nullptr;
};

class CGuiTextBox : public CGuiObject
{
public:
    CGuiTextBox(const CGuiType* type, CGraphics* graphics, CGui* gui, const STextBoxDescription& description,
                CGraphicalObject* drawList);
    ~CGuiTextBox() override;

    // The text laid out again in the box, unless it is the text shown.
    void SetText(const std::string& text);
    // A box of another width, whose next SetText lays the text out again.
    void SetMaxWidth(int width);
    // The same without a height limit and left-aligned (tooltip boxes).
    void SetTextWithoutHeight(const std::string& text);
    std::string GetFontName() const { return m_FontName; }
    // Places the drawing object by the orientation rule in the reference area.
    void SetPosition(SGuiPoint position);
    // Shows the drawing object the first time (without making the box
    // visible) and marks it shown.
    void ShowFirstTime();
    // Hides the drawing object when the first-show mark is set, and clears it.
    void Withdraw();
    // Moves the drawing object into the graphics object's top list.
    void MoveToTopList();

    void HandleInput(SInputEvent& event, CMouse* mouse) override;
    void Update(CMouse* mouse) override;
    void Kill() override;
    void Show() override;
    void Hide() override;
    SGuiPoint GetLayoutPosition() const override { return m_Position; }
    SGuiPoint GetPosition() const override;
    void AttachToDrawList(CGraphicalObject* drawList) override;
    void Reattach() override;
    void Detach() override;

    // The text as set (GetText answers empty, as for every text box).
    const std::string& GetShownText() const { return m_Text; }
    CFont* GetFont() const { return m_Font; }
    // The widest line the box lays out, in pixels.
    int GetMaxWidth() const { return m_MaxWidth; }
    // The height SetText lays the text out in.
    int GetMaxHeight() const { return m_MaxHeight; }
    int GetBorderWidth() const { return m_BorderWidth; }
    int GetBorderHeight() const { return m_BorderHeight; }
    // 0 left, 1 right, 2 centred.
    int GetFormat() const { return m_Format; }
    const CColor& GetCurrentColour() const { return m_CurrentColour; }
    void SetCurrentColour(const CColor& colour) { m_CurrentColour = colour; }
    C2dObject* GetDrawingObject() const { return m_DrawingObject; }
    bool IsFirstShown() const { return m_FirstShown; }
    // How often the text was laid out since the box was made.
    int GetLayoutCount() const { return m_LayoutCount; }
    void SetShowLock(bool locked) { m_ShowLock = locked; }

private:
    void LayOut(const std::string& text, int maxHeight, int format);
    CTextSprite* GetTextSprite() const;

    CGraphics* m_Graphics;
    C2dObject* m_DrawingObject = nullptr;
    CGraphicalObject* m_DrawList;
    std::string m_TypeName;
    std::string m_FontName;
    std::string m_TextureFile;
    std::uint16_t m_MaxWidth;
    std::uint16_t m_MaxHeight;
    int m_BorderWidth;
    int m_BorderHeight;
    SGuiPoint m_InitialPosition;
    SGuiPoint m_Position;
    bool m_FirstShown = false;
    int m_Format;
    bool m_FixedSize;
    int m_Orientation;
    int m_ReferenceWidth;
    int m_ReferenceHeight;
    std::string m_Text;
    CColor m_BaseColour;
    CColor m_CurrentColour;
    CFont* m_Font = nullptr;
    bool m_ShowLock = false;
    int m_LayoutCount = 0;
    const std::vector<std::unique_ptr<CTextBlock>>* m_TextBlocks;
};

// The font of that name among the graphics object's fonts; a name found in
// none gives the first bitmap font (one log line per name), and null only
// when there is no font at all.
CFont* FindGuiFont(CGraphics* graphics, const std::string& name);
