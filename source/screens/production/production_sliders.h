#pragma once
// CProductionSliders: the production screen's IC sliders, one per setting of
// the player's country's IC distribution. They are kept in the screen's list
// order, the last setting first. Every frame the sliders the player neither
// holds nor locked absorb what the others leave of the IC, in steps of at
// least a hundredth; the distribution and the locks leave only as commands
// (CChangeInvestmentCommand, CSetAutomationCommand), so every machine holds
// them alike.

#include "gui/gui_object.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCountry;
class CEconomySlider;
class CInGameIdler;

class CProductionSliders
{
public:
    static constexpr const char* WINDOW_TYPE = "domesticpanel_slider";
    static constexpr const char* START_POSITION = "domestic_eco_slider_start";
    static constexpr const char* OFFSET_POSITION = "domestic_eco_slider_offset";
    static constexpr int MAX_PASSES = 10;
    // Whole shares of the posted vector: 100.0 in 15 fraction bits.
    static constexpr std::int64_t SHARE_CAP = 100 * 32768;

    explicit CProductionSliders(CInGameIdler& shell);
    ~CProductionSliders();
    CProductionSliders(const CProductionSliders&) = delete;
    CProductionSliders& operator=(const CProductionSliders&) = delete;

    // One slider per setting of the country, locked where its lock flag is
    // set; none without a country.
    void Rebuild(CCountry* country);
    // At the start position plus the origin, each a step further; shown and
    // scaled to the country's IC, and unless soft, reset from its shares.
    void Place(SGuiPoint origin, bool soft);
    void Hide();
    // The frame's balancing; replacing: the sliders are being reset from
    // the country and none is adjusted.
    void Balance(bool replacing);
    // The shares of the sliders' values of the shown IC in setting order;
    // empty when the shown IC is not above 0 or every share is 0.
    std::vector<std::int64_t> MakeShares() const;
    // Posts the shares for the player's country; false when there are none.
    bool PostInvestment() const;

    // The change applied to the slider by a step of delta (rounded to
    // hundredths): held inside 0 and the smaller of its maximum and limit.
    static float StepSlider(CEconomySlider& slider, float delta);
    // The step that spreads the remainder over the adjustable sliders.
    static float SpreadStep(float remaining, int adjustable);

    bool IsChanged() const { return m_Changed; }
    void SetChanged(bool changed) { m_Changed = changed; }
    float GetShownIC() const { return m_ShownIC; }
    CCountry* GetCountry() const { return m_Country; }
    // In list order: the last setting first.
    const std::vector<std::unique_ptr<CEconomySlider>>& GetSliders() const { return m_Sliders; }
    CEconomySlider* FindSetting(int setting) const;
    // The slider whose window holds the element; null for none.
    const CEconomySlider* FindOwner(const CGuiObject* element) const;
    // The setting index of a slider of the list; -1 for none.
    int GetSettingIndex(const CEconomySlider* slider) const;

private:
    void Rescale();
    void PullBackToLimits();
    // One pass; false when the passes end.
    bool BalancePass(bool replacing, std::vector<int>& locks);
    void PostLocks(const std::vector<int>& locks);

    CInGameIdler& m_Shell;
    CCountry* m_Country = nullptr;
    std::vector<std::unique_ptr<CEconomySlider>> m_Sliders;
    // What was last posted for each lock, so that a waiting change is not
    // posted again every frame.
    std::vector<int> m_PostedLocks;
    float m_ShownIC = -1.0f;
    bool m_Changed = false;
};
