#pragma once
// The answer dialogs of the proposals other countries make to the local
// player: each composes its description from the proposal, and six keep
// their own rule of how long the proposal stays open. The call to war has
// its own pair of files.

#include "screens/diplomacy/diplomacydialogs/diplomacy_dialog.h"

class CUnit;

class CAskPeace final : public CDiplomacyDialog
{
public:
    CAskPeace(COrvIdler& idler, const CDiplomaticAction& action);
};

// Open for seven days while the two neither ally nor fight.
class CAskAlliance final : public CDiplomacyDialog
{
public:
    static constexpr int OPEN_HOURS = 168;
    CAskAlliance(COrvIdler& idler, const CDiplomaticAction& action);
    bool IsActive() override;
};

// Open for two months while the two are not at war.
class CAskTrade final : public CDiplomacyDialog
{
public:
    CAskTrade(COrvIdler& idler, const CDiplomaticAction& action);
    bool IsActive() override;
    static std::string Describe(const CDiplomaticAction& action);
};

// Open for two months, whatever else happens.
class CAskMilitaryAccess final : public CDiplomacyDialog
{
public:
    CAskMilitaryAccess(COrvIdler& idler, const CDiplomaticAction& action);
    bool IsActive() override;
};

class CAskOfferMilitaryAccess final : public CDiplomacyDialog
{
public:
    CAskOfferMilitaryAccess(COrvIdler& idler, const CDiplomaticAction& action);
};

// Open for two months while the two neither ally nor fight.
class CAskNap final : public CDiplomacyDialog
{
public:
    CAskNap(COrvIdler& idler, const CDiplomaticAction& action);
    bool IsActive() override;
};

// The actor asks to join the recipient's faction (value yes) or invites
// the recipient into its own.
class CAskFaction final : public CDiplomacyDialog
{
public:
    CAskFaction(COrvIdler& idler, const CDiplomaticAction& action);
};

// Open while the offered unit exists, then the base rule.
class CAskExpedition final : public CDiplomacyDialog
{
public:
    CAskExpedition(COrvIdler& idler, const CDiplomaticAction& action);
    bool IsActive() override;
    // Every unit below the unit, at every depth.
    static int CountSubordinateUnits(const CUnit& unit);
};

class CAskBuyLicence final : public CDiplomacyDialog
{
public:
    CAskBuyLicence(COrvIdler& idler, const CDiplomaticAction& action);
    static std::string Describe(const CDiplomaticAction& action);
};

class CAskDebt final : public CDiplomacyDialog
{
public:
    CAskDebt(COrvIdler& idler, const CDiplomaticAction& action);
};

// Lend-lease asked of the player, or offered to it.
class CAskLendLease final : public CDiplomacyDialog
{
public:
    enum EForm
    {
        REQUEST,
        OFFER,
    };
    CAskLendLease(COrvIdler& idler, const CDiplomaticAction& action, EForm form);
};
