/*
 * Builds its title and description from one key, and on agreement asks the idler to end the game
 * or quit, then closes itself.
 */
#include "application/quit_dialog.h"

#include "application/orv_idler.h"
#include "text/localised_text.h"

CQuitDialog::CQuitDialog(COrvIdler* idler, CGui& gui, const std::string& key)
    : COrvDialog(idler, gui, DIALOG_TYPE), m_Key(key)
{
    SetTitle(GetLocalisedText(m_Key + "_TITLE"));
    SetDescription(GetLocalisedText(m_Key + "_DESC"));
}

void CQuitDialog::Agree()
{
    if (COrvIdler* idler = GetIdler())
    {
        // Any key other than RESIGN quits.
        if (m_Key == RESIGN)
            idler->RequestEndOfGameScreen();
        else
            idler->RequestQuit();
    }
    Close();
}
