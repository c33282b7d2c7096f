#pragma once
// The technology minister of a country the computer runs (or whose player
// handed research over): once a month it weighs the technologies by the
// country's army, once a day in its hour it hands the research choice to
// "TechMinister_Tick", and it takes repeatable technologies that the
// research pass put back into the queue out of it again, so that the script
// chooses anew.

#include "ai/ai_agent.h"
#include "core/array.h"

#include <vector>

class CCountry;
class CTechnology;

class CAITechMinister : public CAIAgent
{
public:
    // The minister's hour: (country index + 3) mod 24.
    static constexpr int HOUR_OFFSET = 3;
    // Of a sub-unit type's technologies, one that upgrades the type weighs
    // this much, one that does not the second (technology weights) or the
    // third (folder weights).
    static constexpr double UPGRADE_WEIGHT = 1.0;
    static constexpr double OTHER_TECHNOLOGY_WEIGHT = 0.3;
    static constexpr double OTHER_FOLDER_WEIGHT = 0.2;
    // Weights summing to less than this (either way) are no weights at all.
    static constexpr double LEAST_SUM = 0.01;

    CAITechMinister(const CCountryTag& country, COrvAI* owner);
    ~CAITechMinister() override;

    // Hears its country's completed research; the first tick comes after
    // 1 to 3 updates.
    void Activate() override;
    // Stops hearing and forgets the stops not posted yet.
    void Deactivate() override;
    // Posts the stops of the technologies put back since the last update,
    // then counts down and ticks as every agent.
    void Update() override;
    // The weights on the first tick and the first of each month, then in
    // the minister's hour "TechMinister_Tick".
    void Tick() override;
    void SaveMinisterState(CAIMinisterState& state) const override;
    void RestoreMinisterState(const CAIMinisterState& state) override;
    const char* GetTypeName() const override { return "TechMinister"; }

    // A repeatable technology of the minister's country finished: its stop
    // waits for the country's next AI call (the event is raised in the
    // day's serial pass, outside the AI's outbox).
    void OnResearchCompleted(CCountry& country, const CTechnology& technology) override;

    // The local player's technology automation: 1 both, 2 research only,
    // 3 leadership only, anything else neither.
    void SetAutomationLevel(int level);
    bool MayDistributeLeadership() const { return m_Leadership; }
    bool MayChooseResearch() const { return m_Research; }

    // Valid, researchable by the country now and not queued already.
    bool CanResearch(const CTechnology* technology) const;
    // The technologies of the database that CanResearch passes, in the
    // database's order.
    std::vector<CTechnology*> ListResearchCandidates() const;

    // One weight per technology (per folder) by index, plus a spare one.
    CArray<float>& GetTechModifers() { return m_TechnologyWeights; }
    CArray<float>& GetFolderModifers() { return m_FolderWeights; }
    const CArray<float>& GetTechModifers() const { return m_TechnologyWeights; }
    const CArray<float>& GetFolderModifers() const { return m_FolderWeights; }
    // Both arrays afresh from the country's units.
    void ComputeWeights();

    // One technology of a sub-unit type met in the walk over the country's
    // units: its index, its folder's index, whether it upgrades the type,
    // whether the country may research its next level now, and the type's
    // completion size.
    struct SArmyTechnology
    {
        int m_Index = 0;
        int m_Folder = 0;
        bool m_CanUpgrade = false;
        bool m_Researchable = false;
        float m_CompletionSize = 1.0f;
    };
    // The weights of the walk into arrays of count + 1 elements (count
    // technologies or folders); a technology not researchable adds only to
    // its folder. Weights that sum to nearly 0 become 0 and 1.0.
    static void WeighTechnologies(const std::vector<SArmyTechnology>& walk, int count, CArray<float>& weights);
    static void WeighFolders(const std::vector<SArmyTechnology>& walk, int count, CArray<float>& weights);

    // The stops waiting for the country's next AI call (tests).
    std::size_t GetPendingStopCount() const { return m_PendingStops.size(); }

private:
    std::vector<SArmyTechnology> WalkArmy() const;
    void PostPendingStops();
    void CallScript();

    int m_LastDayOfMonth = -1;
    bool m_Leadership = true;
    bool m_Research = true;
    CArray<float> m_TechnologyWeights;
    CArray<float> m_FolderWeights;
    std::vector<const CTechnology*> m_PendingStops;
};
