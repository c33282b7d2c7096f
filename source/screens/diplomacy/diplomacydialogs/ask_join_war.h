#pragma once
// The call to join a war: the enemies the player would fight, the ground of
// the call and the countries that would be at war with the player as well.
// Its window is laid out to the long description by a rule of its own.

#include "screens/diplomacy/diplomacydialogs/diplomacy_dialog.h"

class CAskJoinWar final : public CDiplomacyDialog
{
public:
    // The buttons stand this far below the text's end, the window's edge
    // this far below it.
    static constexpr int BUTTON_GAP = 5;
    static constexpr int WINDOW_GAP = 60;
    // A text ending closer than this to the buttons pushes them down.
    static constexpr int SHORT_TEXT_GAP = 10;

    CAskJoinWar(COrvIdler& idler, const CDiplomaticAction& action);
    // Two months; the war goes on without the player, who is not at war
    // with the enemy nor in its faction.
    bool IsActive() override;
    static std::string Describe(const CDiplomaticAction& action);

private:
    void LayOut();
};
