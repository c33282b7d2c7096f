#pragma once
// A row of the game setup's player list: the player's name (with the
// country once one is held) and shield; on the host the other players' rows
// carry the kick and ban buttons. Pressing the shield looks at the
// player's country.

#include "gamestate/human_player.h"
#include "gui/listbox_item.h"
#include "gui/observers.h"

#include <memory>

class C3dObjectGroup;
class CLargefileHandler;
class CButton;
class CFrontEnd;
class CGui;

class CHumanItem : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "multiplayer_entry";
    static constexpr const char* SERVER_WINDOW_TYPE = "multiplayer_entry_server";

    CHumanItem(CGui* gui, C3dObjectGroup* parent, CFrontEnd& frontEnd, const CHumanPlayer& player,
               const char* windowType);
    ~CHumanItem() override;
    CHumanItem(const CHumanItem&) = delete;
    CHumanItem& operator=(const CHumanItem&) = delete;

    const CHumanPlayer& GetPlayer() const { return m_Player; }
    // The shield and name show the country.
    void ShowCountry(const CCountryTag& country);
    // The row's button of that name, or null (a row without kick and ban).
    CButton* FindButton(const char* name) const;
    void OnShield();

    // The row's transfer of the host's saved game to its player; the
    // progress starts at the share the transfer has done.
    void SetTransfer(std::unique_ptr<CLargefileHandler> transfer);
    CLargefileHandler* GetTransfer() const { return m_Transfer.get(); }
    void ShowTransferProgress(double fraction, bool done);

private:
    void ShowShield(int index);

    CFrontEnd& m_FrontEnd;
    CHumanPlayer m_Player;
    CButtonObserverGlue<CHumanItem> m_ShieldGlue;
    CButton* m_Shield = nullptr;
    std::unique_ptr<CLargefileHandler> m_Transfer;
};
