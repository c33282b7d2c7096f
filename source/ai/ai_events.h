#pragma once
// Where the game tells the computer opponent what happened: units made,
// removed and returned from a loan, wars started and ended, provinces that
// change controller or owner, research completed. Each walks the event's
// list of subscribers (ai_subscriber.h); a unit's own agent hears first.
// Raised on the main thread, on every machine alike; only this machine's AI
// objects subscribe.

class CCountry;
class CCountryTag;
class CProvince;
class CTechnology;
class CUnit;

// The unit's agent takes it (AssignUnit), then the ready and created lists
// of its kind hear of it (6 and 0 army, 7 and 3 fleet, 8 air unit).
void RaiseAIUnitCreated(CUnit& unit);
// The link is cleared and the old agent lets the unit go (ReleaseUnit),
// then the removed list of its kind hears of it (9 army, 10 fleet, 11 air).
void RaiseAIUnitRemoved(CUnit& unit);
// A lent unit back with its owner: as a removal from its agent, then list 13.
void RaiseAIUnitReturned(CUnit& unit);
// Only the agent lets the unit go (ReleaseUnit); no list is walked.
void ReleaseAIUnit(CUnit& unit);
// The unit's own military agent lets it go and its owner deletes the agent:
// a unit placed under a parent is planned for by its parent's chain.
void DropOwnAIUnitAgent(CUnit& unit);
void RaiseAIWarStarted(const CCountryTag& attacker, const CCountryTag& defender);
void RaiseAIWarEnded(const CCountryTag& leaving, const CCountryTag& other);
void RaiseAIControllerChanged(const CCountryTag& previous, CProvince& province);
// Only for a previous owner that is a real country.
void RaiseAIOwnerChanged(const CCountryTag& previous, CProvince& province);
void RaiseAIResearchCompleted(CCountry& country, const CTechnology& technology);
// A plan of the unit changed on the machine of its owner: when the unit's
// own agent is the highest of its chain, it works out its operations area
// again, and with the theatre step a theatre headquarters' agent also plans
// its theatre. What it posts leaves by an outbox when it is done.
void ReplanAIUnitPlan(CUnit& unit, bool theatreStep);
