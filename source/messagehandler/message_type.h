#pragma once
// A message type: how the messages of one name reach the player (a popup,
// a pause, a text on the map, an entry in the message log) and the category
// the message log files them under. The settings are data, read from the
// base file and the player's custom file.

#include "persistence/persistent.h"

#include <string>
#include <string_view>

class CMessageType : public CPersistent
{
public:
    enum ECategory : int
    {
        CATEGORY_COMBAT = 0,
        CATEGORY_DIPLOMACY = 1,
        CATEGORY_UNITS = 2,
        CATEGORY_PROVINCE = 3,
        CATEGORY_EVENTS = 4,
        CATEGORY_OTHER = 5,
        CATEGORY_COUNT = 6,
    };
    // Never read from a file: the election code sets the election style
    // before each of its messages.
    static constexpr int POPUP_STYLE_STANDARD = 0;
    static constexpr int POPUP_STYLE_ELECTION = 3;

    // "cat_combat" .. "cat_other"; the name of "cat_other" outside 0 to 5.
    static const char* GetCategoryName(int category);
    // The category of exactly that name (case matters); CATEGORY_OTHER for any other.
    static int FindCategory(std::string_view name);

    explicit CMessageType(std::string name);

    const std::string& GetName() const { return m_Name; }
    int GetCategory() const { return m_Category; }
    bool IsOnMap() const { return m_OnMap; }
    bool IsLogged() const { return m_Log; }
    bool IsPopup() const { return m_Popup; }
    bool IsIdle() const { return m_Idle; }
    bool IsPausePopup() const { return m_PausePopup; }
    bool HasOption() const { return m_Option; }
    // The four ways of showing a message that the player sets.
    void SetLogged(bool logged) { m_Log = logged; }
    void SetPopup(bool popup) { m_Popup = popup; }
    void SetOnMap(bool onMap) { m_OnMap = onMap; }
    void SetPausePopup(bool pause) { m_PausePopup = pause; }
    int GetPopupStyle() const { return m_PopupStyle; }
    void SetPopupStyle(int style) { m_PopupStyle = style; }

    // Every setting of the other type, the popup style included; the name stays.
    void CopySettings(const CMessageType& other);
    // Whether the last block was read without an error.
    bool WasReadCleanly() const { return m_ReadCleanly; }

    bool ReadMember(CReader& reader, int token) override;
    // log, onmap, popup, idle, option, pausepopup, then categories by name.
    void WriteMembers(CWriter& writer) const override;
    void PostRead() override { m_ReadCleanly = true; }

private:
    int m_Category = CATEGORY_OTHER;
    bool m_OnMap = false;
    bool m_Log = true;
    bool m_Popup = false;
    bool m_Idle = false;
    bool m_PausePopup = false;
    std::string m_Name;
    int m_PopupStyle = POPUP_STYLE_STANDARD;
    bool m_Option = false;
    bool m_ReadCleanly = false;
};

// The type of every name that was not found: "NULL_MESSAGE" with the
// defaults, so that its messages go to the log and nowhere else.
class CNullMessageType : public CMessageType
{
public:
    static constexpr const char* NAME = "NULL_MESSAGE";
    // Made on first use and kept for the whole run.
    static CNullMessageType& GetInstance();

private:
    CNullMessageType();
};
