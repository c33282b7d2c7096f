#pragma once
// CMessageLog: the game screen's message log. It keeps the last 200
// messages the local player received, oldest first, and fills the log's
// list box with their lines, each message's log text wrapped to the row's
// width and one row per line, for the categories the filter shows; the list
// holds about 100 rows and keeps the player's scroll place unless the view
// was at its end. A row's click runs its message's action; a right click
// opens its message type's settings.
//
// CMessageListboxItem is one line: a row window of the type "logtext" with
// its text in "messagelogbutton", and a copy of its message.

#include "gui/listbox_item.h"
#include "gui/observers.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class CButton;
class CGui;
class CInGameIdler;
class CListBox;
class CMessage;

class CMessageListboxItem : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "logtext";
    static constexpr const char* BUTTON = "messagelogbutton";

    CMessageListboxItem(CGui* gui, C3dObjectGroup* parent, std::unique_ptr<CMessage> message);
    ~CMessageListboxItem() override;

    CButton* GetButton() const;
    CMessage& GetMessage() const { return *m_Message; }

private:
    std::unique_ptr<CMessage> m_Message;
};

class CMessageLog
{
public:
    static constexpr int MOST_MESSAGES = 200;
    static constexpr int ROW_LIMIT = 100;
    static constexpr int CATEGORY_COUNT = 6;
    // The row's text box leaves this much of the button's width free.
    static constexpr int TEXT_MARGIN = 10;
    static constexpr int LAYOUT_HEIGHT = 2000;

    explicit CMessageLog(CInGameIdler& shell);
    ~CMessageLog();
    CMessageLog(const CMessageLog&) = delete;
    CMessageLog& operator=(const CMessageLog&) = delete;

    // Keeps the message (the oldest beyond 200 goes) and adds its rows to the
    // list when the filter shows its category; then an old row goes, and
    // more while the list holds over the limit beside the new lines.
    void Add(std::unique_ptr<CMessage> message, CListBox* list, const std::vector<int>& filter);
    // The message's lines as rows at the list's end.
    void AddRows(CListBox& list, const CMessage& message);
    // One row over the limit goes from the top, the view kept on its rows;
    // false when none went.
    bool Trim(CListBox& list);
    // The rows made anew from the kept messages the filter shows, at most
    // 101 of them, oldest first.
    void Refill(CListBox& list, const std::vector<int>& filter);
    // The rows and the kept messages go (the game is left).
    void Clear(CListBox* list);

    const std::deque<std::unique_ptr<CMessage>>& GetMessages() const { return m_Messages; }
    bool HaveRowsBeenAdded() const { return m_RowsAdded; }

    void OnRowClicked(CButton* button);
    void OnRowRightClicked(CButton* button);

private:
    std::vector<std::string> WrapLines(const CMessage& message) const;
    void RestoreScroll(CListBox& list, float position) const;
    CMessageListboxItem* FindRow(const CButton* button) const;
    CListBox* GetList() const;

    CInGameIdler& m_Shell;
    std::deque<std::unique_ptr<CMessage>> m_Messages;
    CButtonObserverGlue<CMessageLog> m_RowGlue;
    bool m_RowsAdded = false;
};

// The category of the message's type, 5 ("others") without a type.
int MessageCategoryOf(const CMessage& message);
