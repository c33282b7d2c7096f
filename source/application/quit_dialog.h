#pragma once
// The confirmation before the player leaves a running game: "QUIT" ends the
// program, "RESIGN" gives the game up for the end-of-game screen. Declining
// only closes the dialog.

#include "application/orv_dialog.h"

#include <string>

class CQuitDialog : public COrvDialog
{
public:
    static constexpr const char* QUIT = "QUIT";
    static constexpr const char* RESIGN = "RESIGN";
    static constexpr const char* DIALOG_TYPE = "DefaultDialog";

    // The title and description are the texts of the key with "_TITLE" and
    // "_DESC".
    CQuitDialog(COrvIdler* idler, CGui& gui, const std::string& key);

    void Agree() override;
    const std::string& GetKey() const { return m_Key; }

private:
    std::string m_Key;
};
