#pragma once
// A newly built unit placed straight into one of its country's units: a
// single brigade joins the target, a larger unit is attached under it.

class CCountry;
class CUnit;
class CUnitDeployment;

// Places the deployment's unit at the target's province, or, when it cannot
// stand there, in the nearest suitable province of its owner's home owner
// area (naval bases for a fleet, air bases for air units); then its only
// sub-unit joins a target of the same kind and the emptied unit leaves the
// game, or the unit is attached under the target. False, with nothing done,
// when no province takes it or the target belongs to another country (logged).
// The caller removes and deletes the deployment when true.
//
// With choose-best the receiver is picked in the target's command tree first
// (CUnit::FindHeadquartersForBrigade, then CUnit::FindHeadquartersFor).
bool DeployIntoUnit(CUnitDeployment& deployment, CCountry& country, CUnit& target, bool chooseBest);
