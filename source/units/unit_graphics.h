#pragma once
// The graphics owner of a unit: the map view that shows it. The unit works
// out its state (fighting or idle, heading, arrow kind, counter figures and
// flags); the owner turns that into models, animations, arrows and markers.
// This base shows nothing, so a unit with it behaves as one without a view;
// the renderer's map objects derive from it.

class CUnit;

class CUnitGraphics
{
public:
    virtual ~CUnitGraphics();

    // The unit stands as attacker or defender of its fight.
    virtual void ShowFighting(CUnit&, bool /*asAttacker*/) {}
    // The unit rests where it stands (or moves on along its path).
    virtual void ShowIdle(CUnit&) {}
    // The unit's composition, owner or the player's knowledge of it changed:
    // its map objects are built again. The hourly pass calls it from its
    // worker threads, so an owner only notes the unit here.
    virtual void RebuildMapGraphics(CUnit&) {}
    // The unit's name, leader or what the player knows of it changed: its
    // counters take the label again. Called from any thread, like the
    // rebuild.
    virtual void RelabelCounters(CUnit&) {}
    // The unit is being destroyed (on any thread) or takes another owner;
    // its map objects go with it. The owner must not read the unit after
    // this.
    virtual void ForgetUnit(const CUnit&) {}
};
