#pragma once
// CEditBox: the single-line text entry field (chat inputs, the console line,
// name and password fields, search fields). It is a widget and at the same
// time a text buffer, which holds the text, the cursor and the editing
// rules; the edit box shows the cursor's line in a text object, places a
// blinking caret sprite named "cursor", filters keystrokes and masks the
// text of password fields. A masked box never shows or logs its text: its
// text object and its masked line hold only the mask.

#include "gui/gui_object.h"
#include "gui/text_buffer.h"
#include "persistence/point.h"

#include <memory>
#include <string>
#include <vector>

class C2dObject;
class CClock;
class CEditBoxType;
class CGraphics;

// The widget side of a text entry: a widget that can be marked as holding
// the keyboard without touching its caret.
class CTextEntryObject : public CGuiObject
{
public:
    using CGuiObject::CGuiObject;
    virtual void MarkActive() = 0;
};

// What an edit box is built from (the edit box type's values).
struct SEditBoxDescription
{
    std::string m_TypeName;
    std::string m_Text;
    std::string m_Font;
    std::string m_TextureFile;
    int m_BorderX = 0;
    int m_BorderY = 0;
    SGuiPoint m_Position;
    int m_Width = 0;
    int m_Height = 0;
    int m_Orientation = 0;
    int m_ReferenceWidth = 0;
    int m_ReferenceHeight = 0;
    int m_CaretX = 0;
    int m_CaretY = 0;
};

class CEditBox : public CTextEntryObject, public CTextBuffer
{
public:
    static constexpr int MAX_LENGTH = 250;
    static constexpr const char* CARET_SPRITE = "cursor";
    static constexpr double BLINK_HALF_PERIOD = 0.5;

    // The graphics object may be null (no text object, no caret); the
    // draw list may be null (the graphics object's base list).
    CEditBox(const CGuiType* type, CGraphics* graphics, CGui* gui, const SEditBoxDescription& description,
             CGraphicalObject* drawList);
    ~CEditBox() override;

    // Places the box by its orientation in the reference area.
    void SetPosition(SGuiPoint position);
    void AddForbiddenCharacter(char character) { m_Forbidden.push_back(character); }
    // Every character is shown as the mask; an empty mask shows the text.
    void SetMask(const std::string& mask);
    // Shows the cursor's display line, masked when a mask is set.
    void UpdateDisplayedText();
    // Shows the first display line, unmasked.
    void ShowFirstLine();
    void SetReadOnly(bool readOnly) { m_ReadOnly = readOnly; }
    bool IsReadOnly() const { return m_ReadOnly; }
    bool IsActive() const { return m_Active; }
    // The text the box shows now, and the mask characters of its line.
    const std::string& GetShownText() const { return m_ShownText; }
    const std::string& GetMaskedLine() const { return m_MaskedLine; }
    C2dObject* GetTextObject() const { return m_TextObject; }
    C2dObject* GetCaret() const { return m_Caret; }
    bool IsCaretShown() const;
    // The caret's position as last placed.
    SGuiPoint GetCaretPosition() const { return m_CaretPosition; }

    // Widget operations.
    void HandleInput(SInputEvent& event, CMouse* mouse) override;
    void Update(CMouse* mouse) override;
    void Kill() override;
    void Show() override;
    void Hide() override;
    SGuiPoint GetLayoutPosition() const override { return m_Position; }
    void OnFocusGained() override;
    void OnFocusLost() override;
    bool IsTabStop() const override { return m_Visible && !m_ReadOnly; }
    SGuiPoint GetPosition() const override;
    void AttachToDrawList(CGraphicalObject* drawList) override;
    std::string GetText() const override { return CTextBuffer::GetText(); }

    void MarkActive() override { m_Active = true; }
    // The key held for repetition, sent again to the text buffer.
    virtual void RepeatKey(CMouse* mouse);
    virtual SGuiPoint GetInitialPosition() const { return m_InitialPosition; }
    void SetRepeatKey(int key, int message);
    // Replaces the clock the caret blinks by (a clock that stands still
    // gives a steady caret).
    void SetBlinkTimer(std::unique_ptr<CClock> timer);

private:
    bool IsRefused(int key) const;
    bool IsPassingKey(int key, int message) const;
    void LayOut(const std::string& text);
    void Blink();
    void PlaceCaret();
    CPoint<int> GetOrientedPoint() const;

    CGraphics* m_Graphics;
    C2dObject* m_TextObject = nullptr;
    C2dObject* m_Caret = nullptr;
    std::string m_FontName;
    std::string m_TextureFile;
    int m_BorderX;
    int m_BorderY;
    SGuiPoint m_InitialPosition;
    SGuiPoint m_Position;
    int m_Width;
    int m_Height;
    bool m_Active = false;
    bool m_ReadOnly = false;
    int m_PreviousPhase = 1;
    std::unique_ptr<CClock> m_BlinkTimer;
    int m_Orientation;
    int m_ReferenceWidth;
    int m_ReferenceHeight;
    int m_CaretX;
    int m_CaretY;
    CGraphicalObject* m_DrawList;
    bool m_TextChanged = false;
    std::vector<char> m_Forbidden;
    std::string m_Mask;
    std::string m_MaskedLine;
    std::string m_ShownText;
    SGuiPoint m_CaretPosition;
    int m_RepeatKey = 0;
    int m_RepeatMessage = 0;
};
