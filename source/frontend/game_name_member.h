#pragma once
// A row of the multiplayer menu's found-games list: a check box with the
// game's name. Checking it selects the row, unchecking deselects it; the
// row keeps the configuration it stands for.

#include "gui/listbox_item.h"
#include "gui/observers.h"

#include <memory>

class C3dObjectGroup;
class CCheckBox;
class CGui;
class CSessionConfiguration;

class CGameNameMember : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "local_game_entry";
    static constexpr const char* CHECK_BOX = "game";

    CGameNameMember(CGui* gui, C3dObjectGroup* parent, const CSessionConfiguration& configuration);
    ~CGameNameMember() override;
    CGameNameMember(const CGameNameMember&) = delete;
    CGameNameMember& operator=(const CGameNameMember&) = delete;
    void DestroyWindow() override;

    void OnChecked() { Select(); }
    void OnUnchecked() { Deselect(); }

    const CSessionConfiguration& GetConfiguration() const { return *m_Configuration; }
    CCheckBox* GetCheckBox() const { return m_CheckBox; }

private:
    void DetachCheckBox();

    std::unique_ptr<CSessionConfiguration> m_Configuration;
    CCheckBox* m_CheckBox = nullptr;
    CCheckBoxObserverGlue<CGameNameMember> m_Glue;
};
