#pragma once
// What the unit commands tell the order-of-battle browser when they change a
// unit: a change inside it (leader, sub-units) or of its place in the
// hierarchy. The shell installs the listener that hands both to its browser;
// the inert one hears nothing. Hearing changes nothing in the game.

class CUnit;

class COrderOfBattleListener
{
public:
    virtual ~COrderOfBattleListener();

    // The unit's row shows it again.
    virtual void QueueUnitRefresh(const CUnit&) const {}
    // The unit's row goes where the hierarchy now puts it.
    virtual void QueueUnitReparent(const CUnit&) const {}
};

// The installed listener; the inert one when none is installed.
const COrderOfBattleListener& GetOrderOfBattleListener();
// Not owned; null installs the inert one again.
void SetOrderOfBattleListener(const COrderOfBattleListener* listener);
