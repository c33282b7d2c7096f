// The text-input focus of the application.

#include "input/text_input_focus.h"

#include "input/window_message.h"

// Hands keys and characters to the widget that holds the focus: key downs go through
// GetTextEditCommand and arrive as edit commands, while text arrives separately through
// OnCharacter.
CTextInputWidget::~CTextInputWidget() = default;

int GetTextEditCommand(int key)
{
    switch (key)
    {
    case VK_HOME: return TEXT_EDIT_HOME;
    case VK_END: return TEXT_EDIT_END;
    case VK_LEFT: return TEXT_EDIT_LEFT;
    case VK_RIGHT: return TEXT_EDIT_RIGHT;
    case VK_DELETE: return TEXT_EDIT_DELETE;
    case VK_BACK: return TEXT_EDIT_BACKSPACE;
    case VK_TAB: return TEXT_EDIT_TAB;
    case VK_RETURN: return TEXT_EDIT_ENTER;
    default: return -1;
    }
}

bool CTextInputFocus::OnKeyDown(int key)
{
    if (!m_Widget)
        return false;
    if (key == VK_ESCAPE)
    {
        m_Widget->CancelEdit();
        return true;
    }
    const int command = GetTextEditCommand(key);
    // Home is command 0, so the test must let zero through.
    if (command >= 0)
        m_Widget->OnEditCommand(static_cast<ETextEditCommand>(command));
    return true;
}

bool CTextInputFocus::OnCharacter(std::uint32_t character)
{
    // Backspace, Tab and Enter (8, 9, 13) already arrived as edit commands through OnKeyDown.
    if (!m_Widget || character <= 13 || character > 255)
        return false;
    m_Widget->InsertCharacter(static_cast<unsigned char>(character));
    return true;
}
