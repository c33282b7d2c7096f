#pragma once
// The shell's accept-or-decline dialogs that guard what cannot be undone:
// overwriting a saved game, disbanding every selected unit and ending the
// game by the victory conditions; and the notice a save that did not happen
// leaves. Each stands in the middle of the screen.

#include "application/orv_dialog.h"

#include <functional>
#include <string>
#include <vector>

class CFaction;
class CGui;
class CInGameIdler;

// The dialog's middle on the middle of the screen, once its texts are set.
void CentreOnScreen(COrvDialog& dialog, const CGui& gui);

// Asks before a saved game of the name is written over.
class CConfirmSave : public COrvDialog
{
public:
    // The file name with its extension, in the save folder.
    CConfirmSave(CInGameIdler& idler, CGui& gui, const std::string& fileName);

    void Agree() override;
    const std::string& GetFileName() const { return m_FileName; }

private:
    CInGameIdler& m_Shell;
    std::string m_FileName;
};

// A save that did not happen: the title names the reason (SAVE_FAILED, or
// one of the name's problems), the description the name. One button closes it.
class CSaveNotice : public COrvDialog
{
public:
    static constexpr const char* FAILED = "SAVE_FAILED";
    // "..", a drive, a leading ".".
    static constexpr const char* NAME_REFUSED = "SAVE_NAME_REFUSED";
    static constexpr const char* NAME_EMPTY = "SAVE_NAME_EMPTY";
    // The name box is full, or the name longer than a saved game's may be.
    static constexpr const char* NAME_TOO_LONG = "SAVE_NAME_TOO_LONG";
    // $CHAR$: a character no file name may hold.
    static constexpr const char* NAME_CHARACTER = "SAVE_NAME_CHARACTER";
    // "?", which also stands for a typed character the game's texts lack.
    static constexpr const char* NAME_UNKNOWN_CHARACTER = "SAVE_NAME_UNKNOWN_CHARACTER";

    // The character, when not empty, fills the title's $CHAR$.
    CSaveNotice(COrvIdler* idler, CGui& gui, const std::string& titleKey, const std::string& name,
                const std::string& character = std::string());
};

// Asks before every selected unit is disbanded; it goes unanswered as soon as
// the number of selected objects changes, so that the number it shows is the
// number Agree disbands.
class CConfirmDisbandAll : public COrvDialog
{
public:
    CConfirmDisbandAll(CInGameIdler& idler, CGui& gui);

    void Agree() override;
    bool IsStillValid() const override;
    int GetSelectionCount() const { return m_SelectionCount; }

private:
    CInGameIdler& m_Shell;
    int m_SelectionCount;
};

// Offered at the end date: the faction that leads by fulfilled victory
// conditions is named, as a victory when it is the player's.
class CConfirmVictoryConditionResign : public COrvDialog
{
public:
    static constexpr const char* VICTORY_TITLE = "CONFIRM_VC_VICTORY";
    static constexpr const char* DEFEAT_TITLE = "CONFIRM_VC_DEFEAT";

    explicit CConfirmVictoryConditionResign(CInGameIdler& idler, CGui& gui);

    // The shell leaves the game for the end-of-game screen.
    void Agree() override;

    // The faction with the most fulfilled conditions, the later one on a tie;
    // null without factions.
    static const CFaction* FindLeadingFaction(const std::vector<CFaction*>& factions,
                                              const std::function<int(const CFaction&)>& fulfilled);
    // The title for the leading faction as the player of that faction sees it.
    static const char* GetTitleKey(const CFaction& leading, const CFaction* playerFaction);

private:
    CInGameIdler& m_Shell;
};
