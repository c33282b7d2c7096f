#pragma once
// The recipient rows of the menu bar's chat window: one row per human
// player, in the game's order, each with the player's name, a shield that
// strikes the player out of the next line when pressed, and the strike-out
// mark over the small shield. The rows follow the player list, and the
// marks are this machine's own: nothing here is part of the game.

#include "gui/observers.h"

#include <cstddef>
#include <string>
#include <vector>

class C3dObjectGroup;
class CButton;
class CCheckBox;
class CCountryTag;
class CGui;
class CHumanPlayer;
class CListBox;
class CStandardlistboxItem;

class CChatRecipientRows
{
public:
    static constexpr const char* ROW_TYPE = "chat_recipient_entry";
    static constexpr const char* LIST_NAME = "chat_recipients";

    CChatRecipientRows();
    ~CChatRecipientRows();
    CChatRecipientRows(const CChatRecipientRows&) = delete;
    CChatRecipientRows& operator=(const CChatRecipientRows&) = delete;

    // Rows for these names in place of the current ones; a name kept keeps
    // its mark. The list owns the rows' items; without a list (or a GUI) the
    // rows hold their marks only.
    void Rebuild(const std::vector<std::string>& names, CGui* gui, C3dObjectGroup* parent, CListBox* list);
    // The rows of the players, rebuilt when the players' names changed or
    // the list is another.
    void Follow(const std::vector<CHumanPlayer>& players, CGui* gui, C3dObjectGroup* parent, CListBox* list);
    // The list went with the menu bar: its rows are no longer followed,
    // and the next Follow makes them again.
    void Forget();

    std::size_t GetCount() const { return m_Rows.size(); }
    const std::string& GetName(std::size_t row) const { return m_Rows[row].m_Name; }
    bool IsExcluded(std::size_t row) const { return m_Rows[row].m_Excluded; }
    void SetExcluded(std::size_t row, bool excluded);

    // The choices of the window's four buttons, walking rows and players in
    // step: the local player and its allies and faction; the local player
    // and those at war with it; everybody; nobody.
    void IncludeAllies(const std::vector<CHumanPlayer>& players, const CCountryTag& local);
    void IncludeEnemies(const std::vector<CHumanPlayer>& players, const CCountryTag& local);
    void IncludeAll();
    void IncludeNone();

    // The names of the rows not struck out, in order.
    std::vector<std::string> GetRecipients() const;
    // A line goes to everyone unless a row is struck out.
    bool IsToEveryone() const;

    // A row's name button flips its mark; a shield's change shows the mark.
    void OnNameClicked(CButton* button);
    void OnShieldChanged(CCheckBox* box);

private:
    struct SRow
    {
        std::string m_Name;
        CStandardlistboxItem* m_Item = nullptr;
        bool m_Excluded = false;
    };

    void AttachRow(SRow& row);
    void ShowMark(const SRow& row) const;
    template <class TRule>
    void IncludeWhere(const std::vector<CHumanPlayer>& players, TRule rule);

    std::vector<SRow> m_Rows;
    CListBox* m_List = nullptr;
    CButtonObserverGlue<CChatRecipientRows> m_NameGlue;
    CCheckBoxObserverGlue<CChatRecipientRows> m_ShieldGlue;
};
