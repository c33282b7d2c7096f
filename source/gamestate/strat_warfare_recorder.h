#pragma once
// The war-loss statistics' recordings: what battles, bombings, convoy raids
// and lost units cost, added to the daily samples of the records of every
// human player's country P against the enemy E concerned. Nothing is
// recorded for wars between other countries, against an enemy without an
// open record, or from inside a parallel pass (checked in debug builds).

class CCombat;
class CCombatant;
class CConvoy;
class CCountryTag;
class CFixedPoint;
class CStratWarfareStatistics;
class CSubUnit;
class CUnit;

class CStratWarfareRecorder
{
public:
    explicit CStratWarfareRecorder(CStratWarfareStatistics& statistics) : m_Statistics(statistics) {}

    // The live game state's statistics; null without a game state.
    static CStratWarfareStatistics* FindLiveStatistics();

    // An hour's round of a battle with a land side, after both damage
    // passes and before its losses are applied.
    void RecordLandRound(const CCombat& battle) const;
    // The end of a naval battle (or of a naval bombing) fought hour by hour.
    void RecordNavalBattle(const CCombat& battle) const;
    void RecordAirBattle(const CCombat& battle) const;
    // The end of a strategic bombing, from its bomber side's tallies.
    void RecordBombing(const CCombatant& bombers) const;
    // A raid of the raider's country on the convoy sank transports of its
    // ships; the raid side's own ship losses count too.
    void RecordConvoyAttack(const CCountryTag& raider, const CConvoy& convoy, int sunk, const CCombatant* raid) const;
    // A sub-unit lost whole: the loser's country is its owner's, the winner
    // the country the loss goes to.
    void RecordUnitLoss(const CSubUnit& subUnit, int loserIndex, int winnerIndex) const;
    // A carried sub-unit's share of its transport's round losses (pending on
    // it), on its side of the battle.
    void RecordSubUnitLoss(const CSubUnit& subUnit, const CCombatant& side) const;
    // Strength lost outside battle, booked against the controller of the
    // province the sub-unit's unit stands in.
    void RecordStrengthLoss(const CSubUnit& subUnit, CFixedPoint amount) const;

private:
    CStratWarfareStatistics& m_Statistics;
};
