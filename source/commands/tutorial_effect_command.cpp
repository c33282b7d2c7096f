// The command that runs a tutorial page's effect.

#include "commands/tutorial_effect_command.h"

#include "commands/command_members.h"
#include "gamestate/current_game_state.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "script/tutorial_script.h"

// Carries a tutorial page's effect as two numbers, the chapter and the page, and not as the effect
// itself. IsValid and Execute each load the chapter script anew and look up the page, and Execute
// does nothing if either step fails.
void CTutorialEffectCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteInt(TOKEN_tutorial, m_Chapter);
    writer.WriteInt(TOKEN_page, m_Page);
}

bool CTutorialEffectCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_tutorial: m_Chapter = ReadDecimalMember(reader); return true;
    case TOKEN_page: m_Page = ReadDecimalMember(reader); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CTutorialEffectCommand::IsValid() const
{
    const CCurrentGameState& state = CCurrentGameState::Get();
    // These tests come first, so the script is loaded only for a host's order about the chapter
    // being played.
    if (!IsSentByHost() || !state.IsTutorial() || state.GetTutorialNumber() != m_Chapter)
        return false;
    CTutorialChapterScript chapter;
    if (!chapter.Load(m_Chapter))
        return false;
    const CTutorialPageScript* page = chapter.GetPage(m_Page);
    return page != nullptr && page->HasEffect();
}

void CTutorialEffectCommand::Execute()
{
    CTutorialChapterScript chapter;
    if (!chapter.Load(m_Chapter))
        return;
    // The page pointer was obtained from the local chapter, which therefore stays in scope while
    // the effect runs.
    if (const CTutorialPageScript* page = chapter.GetPage(m_Page))
        page->RunEffect();
}
