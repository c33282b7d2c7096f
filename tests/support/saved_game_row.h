#pragma once
// The game setup's saved-game tab as the window tests find a file on it.

#include "gamesetup/game_setup.h"
#include "gamesetup/start_list_rows.h"
#include "gui/list_box.h"

#include <string>

// The saved-game tab's row of the file, or null.
inline CSavegameItem* FindSavedGameRow(CGameSetup& setup, const std::string& fileName)
{
    CListBox* list = setup.FindList("save_games", "save_games_list");
    if (list == nullptr)
        return nullptr;
    for (CStandardlistboxItem* option : list->GetOptions())
        if (auto* row = dynamic_cast<CSavegameItem*>(option); row != nullptr && row->GetFileName() == fileName)
            return row;
    return nullptr;
}
