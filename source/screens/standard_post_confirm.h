#pragma once
// CStandardPostConfirm: the yes-or-no dialog that holds one prepared command
// and posts it only when the player agrees. A screen that wants a
// confirmation builds the command and this dialog, and hands the dialog to
// its idler's updateables, which delete it once it is closed.

#include "application/orv_dialog.h"

#include <memory>
#include <string>
#include <string_view>

class CCommand;
class COrvIdler;

class CStandardPostConfirm : public COrvDialog
{
public:
    // The dialog type's window for the game's current view (the owner when
    // there is none), its title and description already rendered; the
    // command goes to the owner's session.
    CStandardPostConfirm(COrvIdler& owner, CGui& gui, std::string_view dialogType, const std::string& title,
                         const std::string& description, std::unique_ptr<CCommand> command);
    // A command still held (declined, or closed otherwise) is deleted.
    ~CStandardPostConfirm() override;

    // Posts the held command once, then closes; with none it only closes.
    void Agree() override;
    bool HoldsCommand() const { return m_Command != nullptr; }

private:
    std::unique_ptr<CCommand> m_Command;
    COrvIdler& m_Owner;
};
