#pragma once
// The espionage minister of a computer-run country: its script directs the
// spies once a day, in the minister's hour; the minister offers it one
// question of its own.

#include "ai/ai_agent.h"

class CAIEspionageMinister : public CAIAgent
{
public:
    // The minister's hour: (country index + 1) mod 24.
    static constexpr int HOUR_OFFSET = 1;

    CAIEspionageMinister(const CCountryTag& country, COrvAI* owner);

    // Subscribes to the minister lists; the first tick comes after 1 to 10 updates.
    void Activate() override;
    void Deactivate() override;
    // Every update; in the minister's hour "IntelligenceMinister_Tick".
    void Tick() override;
    const char* GetTypeName() const override { return "EspionageMinister"; }

    // Whether the country is aligning towards the first member of a faction.
    bool IsAligningToFaction() const;
};
