#pragma once
// The chat lines of a running game over the map: the in-game chat buffer's
// records reach the list "chat_list" as entries that fade one by one, and
// Enter in the menu-bar chat window's edit box sends the typed line.

#include "commands/chat_buffer.h"
#include "gui/observers.h"

class CEditBox;
class CInGameIdler;

class CInGameChatFeed : public CChatMessageObserver
{
public:
    // Entries leave once the list holds more than this many, unless the
    // chat buffer says otherwise.
    static constexpr int SHOWN_LINES = 10;
    // An entry stays at least this many whole seconds past the last change.
    static constexpr int FADE_SECONDS = 10;

    explicit CInGameChatFeed(CInGameIdler& shell);
    ~CInGameChatFeed() override;
    CInGameChatFeed(const CInGameChatFeed&) = delete;
    CInGameChatFeed& operator=(const CInGameChatFeed&) = delete;

    // Observes the buffer once, and the edit box whenever the menu bar was
    // made anew.
    void Register(CChatBuffer* buffer, CEditBox* edit);
    void OnChatMessage(const CChatMessage& record) override;

private:
    CInGameIdler& m_Shell;
    CTextBufferObserverGlue<CInGameIdler> m_EnterGlue;
    CChatBuffer* m_Buffer = nullptr;
    // Compared only: the menu bar's rebuild kills the box it was.
    const CEditBox* m_Edit = nullptr;
};
