#pragma once
// CConfirmMakePride: the question before a ship becomes the pride of the
// fleet, listing what it will do (the experience it gains, the morale its
// loss would cost, the pride it replaces and the dissent that raises). On
// agreement it posts the command that makes the ship the pride; the pride
// changes when the command runs on every machine.

#include "application/orv_dialog.h"
#include "persistence/ref.h"

#include <string>

class CInGameIdler;
class CSubUnit;

class CConfirmMakePride : public COrvDialog
{
public:
    CConfirmMakePride(CInGameIdler& shell, CSubUnit& ship);

    void Agree() override;
    bool IsStillValid() const override;

    // The effects listed for making the ship the pride of its owner's fleet.
    static std::string GetEffectsText(const CSubUnit& ship);

private:
    CInGameIdler& m_Shell;
    mutable CRef<CSubUnit> m_Ship;
};
