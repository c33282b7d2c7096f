#pragma once
// CEconomySlider: one labelled slider of a country's distribution settings:
// the IC shares of the production screen or the leadership shares of the
// technology screen. It holds its value in IC (or leadership), shows it in
// the colour of the setting's need, the need itself and an optional limit
// mark, and its need button sets the value to the need and locks it. The
// owner screen balances the sliders and posts what they show; the slider
// posts nothing itself.

#include "gui/observers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDistributionSetting;
class CGuiObject;
class CGui;
class CScrollbar;
class CWindow;
class C3dObjectGroup;

class CEconomySlider
{
public:
    static constexpr const char* TITLE = "title";
    static constexpr const char* BAR = "actual_slider";
    static constexpr const char* VALUE = "value";
    static constexpr const char* NEED = "need";
    static constexpr const char* LIMIT = "limit";
    static constexpr const char* NEED_BUTTON = "ic_need_button";

    // The window of the type, hidden, under the parent, its scope the index
    // as a decimal number. icMode: shares of the country's IC, otherwise of
    // its leadership.
    CEconomySlider(bool icMode, CGui* gui, C3dObjectGroup* parent, const std::string& windowType, int index,
                   CDistributionSetting& setting);
    ~CEconomySlider();
    CEconomySlider(const CEconomySlider&) = delete;
    CEconomySlider& operator=(const CEconomySlider&) = delete;

    // The texts and the limit mark for the current value.
    void Update();
    float GetValue() const;
    // floor((value + 0.0005) x 1000) thousandths, observers told.
    void SetValue(float value);
    // The knob tests of any slider of the screens: locked as the player
    // locks it; pressed or held by the mouse.
    static bool IsBarLocked(const CScrollbar* bar);
    static bool IsKnobHeld(const CScrollbar* bar);
    // The range's upper end in units, rounded to hundredths.
    float GetMaximum() const;
    // The range's upper end becomes the total; minimum and step stay.
    void SetTotal(float total);
    bool IsLocked() const;
    // Locked as the player locks it (the player can free it again).
    void Lock();
    // The player moved it since the last latch, or holds its button.
    bool IsHeld() const;
    void LatchMoved();
    bool IsMoved() const { return m_Moved; }
    void ClearMoved() { m_Moved = false; }
    // The need button locked it since the last call; the mark is cleared.
    bool TakeLockedByNeed();
    // The value becomes the maximum times the setting's share.
    void ResetFromCountry();
    void OnNeedButton();

    CWindow* GetWindow() const { return m_Window; }
    CScrollbar* GetBar() const;
    CDistributionSetting& GetSetting() const { return m_Setting; }
    // The share of the total the value stands for, 15 fraction bits; the
    // raw value when the total is not above 0.
    std::int64_t GetShareOfTotal() const;

    // The rounding of GetMaximum for a range end in thousandths.
    static float RoundToHundredths(std::int32_t thousandths);

private:
    void PlaceLimit();

    CButtonObserverGlue<CEconomySlider> m_NeedGlue;
    CWindow* m_Window = nullptr;
    CDistributionSetting& m_Setting;
    bool m_Moved = false;
    bool m_IcMode;
    bool m_LockedByNeed = false;
};

// The slider of the list whose window, bar or bar part is the element; null
// for none.
const CEconomySlider* FindSliderOwner(const std::vector<std::unique_ptr<CEconomySlider>>& sliders,
                                      const CGuiObject* element);
// The slider of a setting in a list that runs the last setting first; null
// outside the list.
CEconomySlider* FindSliderOfSetting(const std::vector<std::unique_ptr<CEconomySlider>>& sliders, int setting);
