/*
 * Points the game at a bookmark: the staged-setup flag is set from it, and a staged one has its
 * templates loaded into the shared manager. An ordinary bookmark returns early, leaving the
 * manager's templates untouched.
 */
#include "stagedsetup/staged_setup_start.h"

#include "bookmarks/bookmark.h"
#include "gamestate/current_game_state.h"
#include "rules/directory_settings.h"
#include "stagedsetup/staged_setup_manager.h"

void ChooseBookmarkStart(const CBookmark& bookmark)
{
    CCurrentGameState::Get().SetStagedSetup(bookmark.IsCgm());
    if (!bookmark.IsCgm())
        return;
    CStagedSetupManager& manager = CStagedSetupManager::GetInstance();
    manager.ClearTemplates();
    const std::string path =
        CDirectorySettings::Get().GetFilePath(DIRECTORY_CGM, "/" + bookmark.GetCgmFolder() + "/templates.txt");
    manager.LoadTemplates(path);
}

// Matches the exact name; the first of several equals wins.
const CBookmark* FindStagedSetupBookmark(const std::string& name)
{
    for (const CBookmark& bookmark : CBookmarkList::GetInstance().GetBookmarks(CBookmarkList::HALF_STAGED_SETUP))
        if (bookmark.GetName() == name)
            return &bookmark;
    return nullptr;
}
