#pragma once
// The politics minister of a computer-run country: its script makes the
// political choices; the minister itself fills the empty cabinet posts once
// a week and answers one question for the scripts.

#include "ai/ai_agent.h"

#include <vector>

class CCountry;
class CMinister;

class CAIPoliticsMinister : public CAIAgent
{
public:
    // The minister's hour: (country index + 17) mod 24.
    static constexpr int HOUR_OFFSET = 17;
    // Posts are filled on the days of the month (from 0) divisible by this.
    static constexpr int FILL_DAYS = 7;

    CAIPoliticsMinister(const CCountryTag& country, COrvAI* owner);

    // The first tick comes after 1 to 3 updates.
    void Activate() override;
    // Every update; in the minister's hour: the posts on a filling day,
    // then "PoliticsMinister_Tick".
    void Tick() override;
    const char* GetTypeName() const override { return "PoliticsMinister"; }

    // Posts an appointment for every empty post from 1 on that an available
    // minister qualifies for (the first of the ruling ideology, else the
    // last of its group, else the first). The appointments run later, so a
    // minister chosen once is not chosen again in the same pass.
    void FillEmptyPosts();
    // The choice for the post, or null; the ministers taken are passed over.
    static CMinister* ChooseMinister(const CCountry& country, int position, const std::vector<const CMinister*>& taken);

    // False when an enemy of ours has its acting capital on the continent
    // of the country's capital, or when a province next to that capital
    // which the country owns is held by someone at war with it.
    bool IsCapitalSafeToLiberate(const CCountryTag& country) const;
};
