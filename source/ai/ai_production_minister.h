#pragma once
// The production minister of a computer-run country: once a day, in its
// hour, it counts the country's sub-units, refreshes the desperation it
// keeps for the scripts and runs the production script; it offers the
// scripts a few counts and one action on the build queue.

#include "ai/ai_agent.h"

class CCountry;

class CAIProductionMinister : public CAIAgent
{
public:
    // The minister's hour: (country index + 5) mod 24.
    static constexpr int HOUR_OFFSET = 5;
    // The desperation is refreshed on the days of the month (from 0)
    // divisible by this, and on the first active tick.
    static constexpr int DESPERATION_DAYS = 14;
    // Constructions at or above this status are never raised.
    static constexpr int RAISE_STATUS_BELOW_RAW = 980;
    // A land construction is raised when desperate and fewer days than this are left.
    static constexpr float RAISE_DESPERATION = 0.6f;
    static constexpr std::int64_t RAISE_DAYS_LEFT = 120;
    // The priority that moves a construction to the head of the queue.
    static constexpr int RAISE_PRIORITY = -2;

    CAIProductionMinister(const CCountryTag& country, COrvAI* owner);

    // Subscribes to the minister lists; ticks from the first update on.
    void Activate() override;
    void Deactivate() override;
    void Tick() override;
    void SaveMinisterState(CAIMinisterState& state) const override;
    void RestoreMinisterState(const CAIMinisterState& state) override;
    const char* GetTypeName() const override { return "ProductionMinister"; }

    // The country's desperation / 1000 at the last refresh; below 0 before the first.
    float GetDesperation() const { return m_Desperation; }
    // Convoy constructions of transports (escorts), each its size times the
    // whole convoy construction size.
    int CountTransportsUnderConstruction() const;
    int CountEscortsUnderConstruction() const;
    // The escorts the country's convoys want.
    int CountTotalDesiredEscorts() const;
    // Raises to the head of the queue, by posted commands, the transports
    // while the country has fewer than half the transports it needs, and
    // land units nearly done while the country is desperate.
    void PrioritizeBuildQueue();

private:
    int CountConvoysUnderConstruction(bool escorts) const;
    bool ShouldRaise(const CCountry& country, const class CConstruction& construction) const;

    float m_Desperation = -1.0f;
};
