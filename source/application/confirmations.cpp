/*
 * Each constructor picks its window type in the COrvDialog base call, sets its texts and then
 * centres the window; the game is not changed until Agree runs. The confirming dialogs keep a
 * reference to the shell, and their Agree hands the work to it before closing the dialog. The
 * notice has no Agree of its own. The disband dialog also remembers the selection count it showed,
 * which IsStillValid compares with the current one.
 */
#include "application/confirmations.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "graphics/graphics.h"
#include "gui/gui.h"
#include "institutions/faction.h"
#include "institutions/victory_conditions.h"
#include "text/localised_text.h"

#include <string>

void CentreOnScreen(COrvDialog& dialog, const CGui& gui)
{
    if (dialog.GetWindow() == nullptr)
        return;
    const CGraphics* graphics = gui.GetGraphics();
    // The graphics object gives the size when the interface has one; otherwise the interface's own
    // screen size stands in.
    const int width = graphics != nullptr ? graphics->GetScreenWidth() : gui.GetScreenWidth();
    const int height = graphics != nullptr ? graphics->GetScreenHeight() : gui.GetScreenHeight();
    const SGuiPoint size = dialog.GetWindow()->GetSize();
    // Integer halves: a window 301 wide on a screen 1024 wide goes to x = 512 - 150 = 362.
    dialog.SetPosition(width / 2 - size.m_X / 2, height / 2 - size.m_Y / 2);
}

CConfirmSave::CConfirmSave(CInGameIdler& idler, CGui& gui, const std::string& fileName)
    : COrvDialog(&idler, gui, "DefaultConfirm"), m_Shell(idler), m_FileName(fileName)
{
    SetTitle(GetLocalisedText("CONFIRMSAVETITLE"));
    SetDescription(GetLocalisedTextWithParameter("NAME", "CONFIRMSAVETEXT", fileName));
    CentreOnScreen(*this, gui);
}

void CConfirmSave::Agree()
{
    // The folder is joined on only here; the dialog keeps the bare name.
    m_Shell.SaveGameTo(CInGameIdler::GetSaveFolder() + m_FileName);
    Close();
}

CSaveNotice::CSaveNotice(COrvIdler* idler, CGui& gui, const std::string& titleKey, const std::string& name,
                         const std::string& character)
    : COrvDialog(idler, gui, "DefaultDialog")
{
    SetTitle(character.empty() ? GetLocalisedText(titleKey)
                               : GetLocalisedTextWithParameter("CHAR", titleKey, character));
    SetDescription(name);
    CentreOnScreen(*this, gui);
}

CConfirmDisbandAll::CConfirmDisbandAll(CInGameIdler& idler, CGui& gui)
    : COrvDialog(&idler, gui, "DefaultConfirm"), m_Shell(idler), m_SelectionCount(idler.GetSelectionCount())
{
    SetTitle(GetLocalisedText("DISBAND_ALL_TITLE"));
    // The stored count is shown, not a fresh query, so the text and IsStillValid work from the
    // same number.
    SetDescription(GetLocalisedTextWithParameter("NUM", "DISBAND_ALL_DESC", std::to_string(m_SelectionCount)));
    CentreOnScreen(*this, gui);
}

void CConfirmDisbandAll::Agree()
{
    m_Shell.DisbandSelectedUnits();
    Close();
}

bool CConfirmDisbandAll::IsStillValid() const
{
    return m_Shell.GetSelectionCount() == m_SelectionCount;
}

CConfirmVictoryConditionResign::CConfirmVictoryConditionResign(CInGameIdler& idler, CGui& gui)
    : COrvDialog(&idler, gui, "VCConfirm"), m_Shell(idler)
{
    const CCurrentGameState& state = CCurrentGameState::Get();
    const CVictoryConditionManager& conditions = state.GetVictoryConditions();
    const CFaction* leading = FindLeadingFaction(
        state.GetFactions(), [&conditions](const CFaction& faction) { return conditions.CountFulfilled(faction); });
    if (leading != nullptr)
    {
        const CCountry* player = idler.GetPlayerTag().GetCountry();
        // A player tag without a country passes null, which no faction's address equals, so the
        // title is then the defeat one.
        SetTitle(GetLocalisedText(GetTitleKey(*leading, player != nullptr ? &player->GetFaction() : nullptr)));
        SetDescription(GetLocalisedTextWithParameter("FACTION", "CONFIRM_VC_TEXT", leading->GetName()));
    }
    CentreOnScreen(*this, gui);
}

void CConfirmVictoryConditionResign::Agree()
{
    m_Shell.RequestEndOfGameScreen();
    Close();
}

const CFaction* CConfirmVictoryConditionResign::FindLeadingFaction(
    const std::vector<CFaction*>& factions, const std::function<int(const CFaction&)>& fulfilled)
{
    const CFaction* leading = nullptr;
    int best = 0;
    for (const CFaction* faction : factions)
    {
        if (faction == nullptr)
            continue;
        const int count = fulfilled(*faction);
        // The null test lets the first faction in whatever its count; >= lets a later equal one
        // replace it. Counts of 2, 3 and 3 give the third faction.
        if (leading == nullptr || count >= best)
        {
            leading = faction;
            best = count;
        }
    }
    return leading;
}

const char* CConfirmVictoryConditionResign::GetTitleKey(const CFaction& leading, const CFaction* playerFaction)
{
    return &leading == playerFaction ? VICTORY_TITLE : DEFEAT_TITLE;
}
