#pragma once
// The unit panel's accept-or-decline dialogs before what cannot be undone:
// disbanding the shown unit, and taking every leader off the player's
// units. Only the agreement posts the command.

#include "application/orv_dialog.h"
#include "persistence/ref.h"

class CGui;
class CInGameIdler;
class CUnit;

// Goes unanswered as soon as its unit is gone.
class CConfirmDisband : public COrvDialog
{
public:
    CConfirmDisband(CInGameIdler& shell, CGui& gui, CUnit& unit);

    void Agree() override;
    bool IsStillValid() const override;

private:
    CInGameIdler& m_Shell;
    mutable CRef<CUnit> m_Unit;
};

class CConfirmRemoveAll : public COrvDialog
{
public:
    CConfirmRemoveAll(CInGameIdler& shell, CGui& gui);

    void Agree() override;

private:
    CInGameIdler& m_Shell;
};
