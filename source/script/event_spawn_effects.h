#pragma once
// The effects that make an event happen at once: "country_event" for the
// scope's country and "province_event" for its province. The new event's
// scope takes a seed drawn from the running scope, and the spawning script's
// root as its "from" side; the event fires when its condition holds there.

#include "script/effect_values.h"

class CEvent;

class CEventSpawnEffect : public CIntEffect
{
public:
    // "SPAWN_EVENT" with WHICH, the event's title in the scope (for a country
    // event with the root's country as the from side); without WHICH when no
    // event has the id.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;

    // The event of the value's id (value / 1000); null when none is loaded.
    const CEvent* FindEvent() const;
    // The scope the event fires in: seed r, the running scope's country (a
    // country event) or province (a province event), and the root's country,
    // or else the root's province, as the from side.
    CEventScope MakeEventScope(const CEventScope& scope, std::int32_t seed) const;

protected:
    virtual bool IsProvinceEvent() const = 0;
};

class CCountryEventEffect final : public CEventSpawnEffect
{
protected:
    bool IsProvinceEvent() const override { return false; }
};

class CProvinceEventEffect final : public CEventSpawnEffect
{
protected:
    bool IsProvinceEvent() const override { return true; }
};
