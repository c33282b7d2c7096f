#pragma once
// The reports of a battle: its start told to the local player when his
// country fights in it, and its end settled (the game state's last-battle
// losses, liberation goodwill, the count of land battles, the end message
// and the on-actions). Messages and on-actions leave through an outlet that
// shows them with the message handler and fires them from the on-action
// database; tests install their own. Building a message never changes the
// simulation.

#include <string_view>

class CCombat;
class CEventScope;
class CMessage;

class CBattleReportOutlet
{
public:
    virtual ~CBattleReportOutlet();
    // Shows the message to the local player; clicking it shows the battle
    // (the bombing when bombing is set) of the province given, or, with no
    // province, centres the map on the message's location.
    virtual void Show(CMessage message, bool withBattleAction, bool bombing) const;
    virtual void FireOnAction(std::string_view name, const CEventScope& scope) const;
};

const CBattleReportOutlet& GetBattleReportOutlet();
// Not owned; null installs the default outlet again.
void SetBattleReportOutlet(const CBattleReportOutlet* outlet);

// The start message of a battle (nothing for one fought out at once).
void ReportBattleStart(const CCombat& battle);
// The end of a battle with its loser; the battle's ended flag is the
// caller's. Nothing for a battle fought out at once.
void ReportBattleEnd(CCombat& battle, bool attackerLost);
