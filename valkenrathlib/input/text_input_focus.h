#pragma once
// The text widget that holds the keyboard focus of the application: while it is
// active, the window procedure hands it keystrokes, characters and the mouse
// instead of sending input events to the idler.

#include <cstdint>

enum ETextEditCommand : int
{
    TEXT_EDIT_HOME = 0,
    TEXT_EDIT_END = 1,
    TEXT_EDIT_LEFT = 2,
    TEXT_EDIT_RIGHT = 3,
    TEXT_EDIT_DELETE = 4,
    TEXT_EDIT_BACKSPACE = 5,
    TEXT_EDIT_TAB = 6,
    TEXT_EDIT_ENTER = 7,
};

class CTextInputWidget
{
public:
    virtual ~CTextInputWidget();

    virtual bool IsActive() const = 0;
    // The cursor's client position.
    virtual void OnMousePosition(int x, int y) = 0;
    // The left button went down (true) or up (false).
    virtual void OnMouseButton(bool down) = 0;
    // A Windows-1252 character.
    virtual void InsertCharacter(unsigned char character) = 0;
    virtual void OnEditCommand(ETextEditCommand command) = 0;
    virtual void CancelEdit() = 0;
};

class CTextInputFocus
{
public:
    CTextInputFocus() = default;
    explicit CTextInputFocus(CTextInputWidget* widget) : m_Widget(widget) {}

    CTextInputWidget* GetWidget() const { return m_Widget; }
    void SetWidget(CTextInputWidget* widget) { m_Widget = widget; }
    // A widget holds the focus and reports itself active.
    bool IsActive() const { return m_Widget != nullptr && m_Widget->IsActive(); }

    // A key down for the widget: Escape cancels the edit; Home, End, Left, Right,
    // Delete, Backspace, Tab and Enter become edit commands; other keys do
    // nothing. False when there is no widget.
    bool OnKeyDown(int key);
    // Characters above 13 are inserted; false when nothing was inserted.
    bool OnCharacter(std::uint32_t character);

private:
    // Not owned.
    CTextInputWidget* m_Widget = nullptr;
};

// The edit command of a key, or -1 when the key has none.
int GetTextEditCommand(int key);
