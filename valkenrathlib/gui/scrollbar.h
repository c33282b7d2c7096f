#pragma once
// CScrollbar: the slider widget of a scroll-bar type: a track with a
// draggable slider between two arrow buttons, holding a value inside a range,
// optionally restricted to a sub-range that two limit icons show. Owners read
// and set the value in thousandths and listen through CScrollbarObservers;
// every change with notification tells them OnValueChanged, then OnScroll.
// The parts are widgets of the GUI manager, killed with the bar; their
// positions are in the space of the draw list the bar is in.

#include "gui/gui_object.h"
#include "gui/observers.h"
#include "gui/scroll_range.h"

#include <cstdint>
#include <memory>

class C2dObject;
class CClock;
class CGraphics;
class CButton;
class CIcon;
class CLabelledButton;
class CScrollbarType;
class CSpriteButton;
class CTooltipButton;

class CScrollbar : public CGuiObject, public CScrollbarObservable
{
public:
    // The time an arrow must be held before it repeats is 0.3 of this.
    static constexpr float REPEAT_DELAY = 0.5f;

    CScrollbar(const CScrollbarType* type, CGraphics* graphics, CGui* gui);
    ~CScrollbar() override;

    // The value in units: always a whole number of thousandths. (GetValue
    // stays the GUI object's depth.)
    float GetScrollValue() const { return m_BarValue; }
    std::int32_t GetValueThousandths() const { return ToThousandths(m_BarValue); }
    // The limits become the range's ends; the value is moved into the range.
    void SetRange(std::int32_t min, std::int32_t max, std::int32_t step, std::int32_t positions);
    const SScrollRange& GetRange() const { return m_Range; }
    using CGuiObject::SetValue;
    // Limited, snapped to the range, marked when asked, observers told when asked.
    void SetValue(std::int32_t thousandths, bool mark, bool notify);
    void SetFloatValue(float value);
    void ResetToStart();
    void SetUserValue(int value) override { m_UserValue = value; }
    int GetUserValue() const override { return m_UserValue; }
    std::int32_t GetLimitMin() const { return m_LimitMin; }
    std::int32_t GetLimitMax() const { return m_LimitMax; }
    void SetLimitMin(std::int32_t limit);
    void SetLimitMax(std::int32_t limit);
    bool IsLimited() const { return m_Limited; }
    void SetLimited(bool limited);
    bool IsChanged() const { return m_Changed; }
    // The slider is held by the mouse.
    bool IsDragging() const { return m_Dragging; }
    void ClearChanged() { m_Changed = false; }

    // The owner locks the slider: the user cannot unlock it.
    void LockSlider();
    void UnlockSlider();
    bool IsSliderLocked() const;
    // -1 keeps a dimension, another negative value becomes 40.
    void SetSize(int width, int height);
    void SetStepFactors(std::int32_t a, std::int32_t b);

    void HandleInput(SInputEvent&, CMouse*) override {}
    void Update(CMouse* mouse) override;
    void Kill() override;
    void Show() override;
    void Hide() override;
    SGuiPoint GetLayoutPosition() const override { return m_Position; }
    SGuiPoint GetPosition() const override { return m_Position; }
    void AttachToDrawList(CGraphicalObject* list) override;
    void Reattach() override;
    void Detach() override;
    void SetName(const std::string& name) override;
    void SetEnabled(bool enabled) override;
    // Moves the bar and its parts.
    void SetLayoutPosition(SGuiPoint position);
    // Re-places the slider and the limit icons for the value.
    void PlaceSlider();

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    bool IsHorizontal() const { return m_Horizontal; }
    // Pixels the slider can travel.
    int GetTrackLength() const;
    // Where the track starts along the bar's axis, in the bar's draw space.
    int GetTrackStart() const;
    CSpriteButton* GetSlider() const { return m_Slider; }
    CTooltipButton* GetTrack() const { return m_Track; }
    CLabelledButton* GetLeftButton() const { return m_LeftButton; }
    CLabelledButton* GetRightButton() const { return m_RightButton; }
    CIcon* GetLimitMinIcon() const { return m_LimitMinIcon; }
    CIcon* GetLimitMaxIcon() const { return m_LimitMaxIcon; }
    C2dObject* GetDrawObject() const { return m_GroupObject; }

    // What the parts' glues call; public for owners that drive the bar.
    void OnLeftClick();
    void OnRightClick();
    void OnLeftPress();
    void OnRightPress();
    void OnArrowRelease();
    void OnSliderDrag();
    void OnSliderRelease();
    void OnTrackClick();
    void OnSliderLockToggle();
    void OnSliderRightClicked(CButton*);
    // The mouse the drags and track clicks read; the manager's update hands it over.
    void SetMouse(CMouse* mouse) { m_Mouse = mouse; }

private:
    void BuildParts(const CScrollbarType& type);
    void PlaceParts();
    void PlaceLimitIcons();
    void PlaceLimitIcon(CIcon* icon, SGuiPoint base, std::int32_t limit, bool shown);
    std::int32_t ArrowStep() const;
    void StepBy(std::int32_t amount);
    void HoldArrow(std::int32_t amount);
    // The value for a mouse coordinate along the axis.
    void MoveToMouse(bool skipEqual);
    bool IsSliderDisabled() const;
    SGuiPoint SizeOf(const CGuiObject* part) const;
    SGuiPoint ScreenOrigin() const;
    void ForEachPart(void (*visit)(CGuiObject*));

    CGraphics* m_Graphics;
    CMouse* m_Mouse = nullptr;
    CSpriteButton* m_Slider = nullptr;
    CTooltipButton* m_Track = nullptr;
    CLabelledButton* m_LeftButton = nullptr;
    CLabelledButton* m_RightButton = nullptr;
    CIcon* m_LimitMinIcon = nullptr;
    CIcon* m_LimitMaxIcon = nullptr;
    SGuiPoint m_LimitMinOffset;
    SGuiPoint m_LimitMaxOffset;
    std::unique_ptr<CClock> m_RepeatTimer;
    C2dObject* m_GroupObject = nullptr;
    std::unique_ptr<CButtonObserverGlue<CScrollbar>> m_LeftGlue;
    std::unique_ptr<CButtonObserverGlue<CScrollbar>> m_RightGlue;
    std::unique_ptr<CButtonObserverGlue<CScrollbar>> m_SliderGlue;
    std::unique_ptr<CButtonObserverGlue<CScrollbar>> m_TrackGlue;

    bool m_Horizontal = true;
    SGuiPoint m_Position;
    int m_Width = 0;
    int m_Height = 0;
    SScrollRange m_Range;
    float m_BarValue = 0.0f;
    std::int32_t m_StartValue = 0;
    std::int32_t m_LimitMin = 0;
    std::int32_t m_LimitMax = 0;
    bool m_Limited = false;
    bool m_Lockable = false;
    bool m_Drag = true;
    bool m_OwnerLocked = false;
    std::int32_t m_StepFactorA = 1;
    std::int32_t m_StepFactorB = 1;
    float m_RepeatTime = 0.0f;
    bool m_Dragging = false;
    bool m_Changed = false;
    int m_UserValue = 0;
};
