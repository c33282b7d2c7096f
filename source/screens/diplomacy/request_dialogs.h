#pragma once
// The request dialogs of the diplomacy screen's action list: the table from
// an action's type and form to the maker of its dialog, the handle by which
// the screen knows the dialog it opened last, and OpenRequestDialog, which
// builds, places and hands the dialog to the idler.
//
// A type may stand in the table with an empty maker while its dialog is
// still to come: it opens nothing when pressed.

#include <functional>
#include <memory>
#include <vector>

class CDiplomacyView;
class CDiplomaticAction;
class CInGameIdler;
class COrvDialog;
class CUpdateable;

// The dialog the action list opened last, or none. The dialog clears it
// when it is deleted, so the screen never holds a dangling pointer; the
// dialog holds it weakly, so the handle may go before the dialog does.
class CRequestDialogHandle
{
public:
    void Set(const CUpdateable* dialog) { m_Dialog = dialog; }
    void Clear() { m_Dialog = nullptr; }
    // Clears the handle when it names that dialog.
    void Forget(const CUpdateable* dialog);
    bool IsEmpty() const { return m_Dialog == nullptr; }
    bool Is(const CUpdateable* dialog) const { return m_Dialog == dialog; }

private:
    const CUpdateable* m_Dialog = nullptr;
};

// Which forms of an action a table entry answers: every one, or only the
// action's value yes (sharing) or no (cancelling).
enum class ERequestForm
{
    ANY,
    VALUE_YES,
    VALUE_NO,
};

class CRequestDialogTable
{
public:
    // Builds the dialog of the action; the caller places it and hands it on.
    using TMaker = std::function<std::unique_ptr<COrvDialog>(CInGameIdler&, const CDiplomaticAction&, CDiplomacyView&)>;

    // The table the action list uses: every type the list may show with
    // the maker of its dialog.
    static CRequestDialogTable& GetStandard();

    // A later entry of the same type and form replaces the earlier one.
    void Register(int actionType, ERequestForm form, TMaker maker);
    // Null when the table has no entry for the action; an entry with an
    // empty maker when its dialog is still to come.
    const TMaker* Find(const CDiplomaticAction& action) const;

private:
    struct SEntry
    {
        int m_Type;
        ERequestForm m_Form;
        TMaker m_Maker;
    };
    std::vector<SEntry> m_Entries;
};

// Where the request dialogs stand, from the screen centre.
inline constexpr const char* REQUEST_POSITION = "diplo_request_pos";

// Opens the dialog of the action through the table: at "diplo_request_pos"
// from the screen centre, added to the idler's updateables and recorded as
// the view's open request dialog. A type registered without a maker logs
// one line and opens nothing; a type outside the table does nothing. The
// dialog opened, or null.
COrvDialog* OpenRequestDialog(const CDiplomaticAction& action, CDiplomacyView& view,
                              const CRequestDialogTable& table = CRequestDialogTable::GetStandard());
