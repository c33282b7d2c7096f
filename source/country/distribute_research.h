#pragma once
// The research setting: its leadership becomes research points, dealt out
// along the research queue at most one point to a technology a day. A level
// that completes trains the technology's category, leaves the queue (a
// technology with further levels goes back to its end) and, for the local
// player, raises the research message.

#include "country/distribution_setting.h"

#include <vector>

class CTechnology;

class CDistributeResearch : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;

    // The day's research. The start of play changes nothing: the points a
    // saved game brings stay as the running game left them.
    CFixedPoint64 ApplyDaily(CFixedPoint64 budget, bool startOfPlay) override;
    // One point per queued technology.
    CFixedPoint64 GetNeeded() const override;
    std::string GetColorCode(CFixedPoint64) const override { return std::string(); }
    // "DCG_RESEARCH": the points the share buys, the queue's length, and the
    // points per queued technology in percent, green from 100% up.
    std::string GetTooltip(CFixedPoint64 share) const override;
    std::string GetName() const override;

    // Deals the points of today's leadership out along the queue, as the
    // technology screen shows them; the commands that change the queue run
    // it. Not while a save is read: the save brings the points.
    void AllocatePoints();

protected:
    void OnShareChanged() override { AllocatePoints(); }

private:
    // Spends the points on the queue; the technologies that completed a
    // level and have further levels are appended to m_Completed.
    void ResearchQueue(CFixedPoint64 points);
    // Puts the completed technologies that may go on back at the queue's end.
    void RequeueCompleted();

    // The day's completed technologies with further levels; the buffer is kept.
    std::vector<const CTechnology*> m_Completed;
};

// The local player's message of a completed level: the sound, the effects
// of the level, the technologies it opened out of those listed (those that
// could not be researched before the day's research), and the category
// trained.
void ShowResearchMessage(const CCountry& country, const CTechnology& technology,
                         const std::vector<const CTechnology*>& lockedBefore);
// The technologies of the database the country cannot research now, leaving
// out one-level technologies it already has.
void ListLockedTechnologies(const CCountry& country, std::vector<const CTechnology*>& locked);
