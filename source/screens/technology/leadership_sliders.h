#pragma once
// CLeadershipSliders: the technology screen's four leadership sliders,
// officers, diplomacy, espionage and research, kept research first. Every
// frame the sliders the player neither holds nor locked take up what the
// others leave of the total leadership, in steps of at least a hundredth;
// the division leaves only as a CChangeLeadershipCommand. The rows start
// unlocked and keep their own locks: the country's lock list belongs to the
// production screen's IC sliders.

#include "gui/gui_object.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCountry;
class CEconomySlider;
class CInGameIdler;
class CWindow;

class CLeadershipSliders
{
public:
    static constexpr const char* ROW_TYPE = "tech_slider";
    static constexpr const char* START_POSITION = "leadership_slider_start";
    static constexpr const char* OFFSET_POSITION = "leadership_slider_offset";
    static constexpr int MAX_PASSES = 10;

    explicit CLeadershipSliders(CInGameIdler& shell);
    ~CLeadershipSliders();
    CLeadershipSliders(const CLeadershipSliders&) = delete;
    CLeadershipSliders& operator=(const CLeadershipSliders&) = delete;

    // One row per leadership setting of the country, each a child of the
    // holder named by its setting's position plus one; none without a
    // country.
    void Rebuild(CCountry* country, CWindow* holder);
    // At the start position plus the origin, each a step further, shown and
    // scaled to the total leadership; unless keep, brought to the front and
    // reset from the country's shares.
    void Place(SGuiPoint origin, bool keep);
    void Hide();
    // The maximum follows a changed total, then the balancing passes; a row
    // the player holds marks the division changed.
    void Balance();
    // The shares of the rows' values of the shown total, officers first;
    // empty while the shown total is not above 0.
    std::vector<std::int64_t> MakeShares() const;
    void SetEnabled(bool enabled) const;

    bool IsChanged() const { return m_Changed; }
    void SetChanged(bool changed) { m_Changed = changed; }
    float GetShownTotal() const { return m_ShownTotal; }
    CCountry* GetCountry() const { return m_Country; }
    // Research first.
    const std::vector<std::unique_ptr<CEconomySlider>>& GetRows() const { return m_Rows; }
    CEconomySlider* FindSetting(int setting) const;
    const CEconomySlider* FindOwner(const CGuiObject* element) const;

private:
    void Rescale();
    bool BalancePass();

    CInGameIdler& m_Shell;
    CCountry* m_Country = nullptr;
    std::vector<std::unique_ptr<CEconomySlider>> m_Rows;
    float m_ShownTotal = -1.0f;
    bool m_Changed = false;
};
