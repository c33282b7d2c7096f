#pragma once
// What battles ask of owners that live elsewhere: the battle start report
// and the end of a battle, the status markers, the in-game shell (selection,
// battle window and the orders to the player's units), the strategic-warfare
// statistics and the game state's destruction of a unit. The in-game shell
// installs its answers while a game is shown; without it the shell's
// operations do nothing, and a status marker, which has no map to stand on,
// counts as a waiting step of the map. Tests install their own.

class CCombat;
class CCombatant;
class CConvoy;
class CCountryTag;
class CProvince;
class CSubUnit;
class CUnit;

class CCombatServices
{
public:
    virtual ~CCombatServices();

    // The battle start report (its messages); the battle is started either way.
    virtual void ReportStart(CCombat& battle) const;
    // The end of a battle with its loser: results, losses, messages and
    // on-actions. Runs at most once per battle.
    virtual void ReportEnd(CCombat& battle, bool attackerLost) const;
    // The land battle's status marker on the map, made or refreshed.
    virtual void UpdateStatusMarker(CCombat&) const;
    // The battle's markers hidden and taken off the map. Also called from
    // the battle's destructor, when its kind is gone: ask it nothing virtual.
    virtual void ReleaseMarkers(CCombat&) const {}

    // In-game shell: the whole map selection cleared; the battle window
    // opened on a battle (null closes it); the battle it shows, null for none.
    virtual void ClearSelection() const {}
    virtual void ShowCombatView(CCombat*) const;
    virtual const CCombat* GetCombatView() const { return nullptr; }
    // The unit's own map order towards the province (flag: the order is
    // queued behind the unit's path).
    virtual void OrderUnit(CUnit&, CProvince&, int flag) const;

    // War-loss statistics (the live game state's): a land round, the end of
    // a naval and of an air battle, and a unit a retreat destroyed, booked
    // for the country.
    virtual void RecordLandRound(const CCombat&) const;
    virtual void RecordNavalEnd(const CCombat&) const;
    virtual void RecordAirEnd(const CCombat&) const;
    virtual void RecordUnitLost(const CUnit&, const CCountryTag&) const;
    // War-loss statistics: the end of a bombing from its bomber side's tallies.
    virtual void RecordBombingEnd(const CCombatant&) const;
    // War-loss statistics: a raid by the attacker's country sank the
    // transports (whole ships) of the convoy, with its cargo and lend-lease
    // data; the raid's side (null when unknown) lost its own ships.
    virtual void RecordConvoyAttack(const CCountryTag& attacker, const CConvoy& convoy, int transportsSunk,
                                    const CCombatant* raid) const;
    // Game state: a unit left without sub-units goes with the game state's
    // removal queue, drained in identity order by the tick.
    virtual void QueueUnitForValidation(CUnit& unit) const;
    // Game state: the pride of a fleet sunk and the ship that sank it, kept
    // for the scripts' texts.
    virtual void RecordPrideSunk(const CSubUnit& pride, const CSubUnit& shooter) const;

    // Takes the unit out of the game: the live game state's destruction when
    // a game state exists.
    virtual void DestroyUnit(CUnit& unit) const;
};

// The installed services; the default ones when none is installed.
const CCombatServices& GetCombatServices();
// Not owned; null installs the default ones again.
void SetCombatServices(const CCombatServices* services);
