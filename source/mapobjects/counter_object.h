#pragma once
// CCounterObject: one unit counter, the flat plate that stands for a unit on
// the map, facing the camera: its type's background tinted with the owner's
// colour, the unit-type picture, the size mark of its level, the alert and
// selection colours, two lines of text and a small arrow model. Rendering
// only queues the counter; DrawCounterQueue draws the frame's queue late in
// the frame in one batch, the plates layered by a depth bias.

#include "core/color.h"
#include "graphics/3d_object.h"

#include <memory>
#include <string>
#include <vector>

class CCounterType;
class CEffectHandler;
class CShield3dObject;
class CTextureHandler;

class CCounterObject : public C3dVisibleObject
{
public:
    // Selection marks (SetFrame): none, white, the type's color1, its color2.
    enum ESelectionMark
    {
        SELECTION_NONE = 0,
        SELECTION_WHITE = 1,
        SELECTION_COLOR1 = 2,
        SELECTION_COLOR2 = 3,
    };
    static constexpr const char* ARROW_TYPE = "counter_arrow";

    // Makes the arrow from the 3-D type "counter_arrow" when there is one, and
    // the shield (shieldtype x scale) on the game graphics object's flag atlas.
    CCounterObject(CCounterType* type, CGraphics* graphics);
    ~CCounterObject() override;

    // Queues the shown counter with the world matrix and marks it decorated;
    // a shown arrow is rendered at once with the same matrix.
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    // (sort key + 1) x 0.1 + 1.0 when the screen point hits the plate's mask,
    // else -1.0.
    float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
               bool axisMode) override;
    // The selection mark.
    void SetFrame(std::uint16_t frame) override;
    std::uint16_t GetSelectionMark() const { return m_SelectionMark; }

    // (level - 1) x level_scale x counter_scale + 1.
    float GetLevelFactor() const;

    CCounterType* GetCounterType() const { return m_CounterType; }
    int GetLevel() const { return m_Level; }
    void SetLevel(int level) { m_Level = level; }
    int GetPicture() const { return m_Picture; }
    void SetPicture(int slot) { m_Picture = slot; }
    const CColor& GetCountryColor() const { return m_CountryColor; }
    void SetCountryColor(const CColor& color) { m_CountryColor = color; }
    const std::string& GetFirstText() const { return m_FirstText; }
    void SetFirstText(const std::string& text) { m_FirstText = text; }
    const std::string& GetSecondText() const { return m_SecondText; }
    void SetSecondText(const std::string& text) { m_SecondText = text; }
    int GetSortKey() const { return m_SortKey; }
    void SetSortKey(int key) { m_SortKey = key; }
    int GetOwnerValue() const { return m_OwnerValue; }
    void SetOwnerValue(int value) { m_OwnerValue = value; }
    C3dVisibleObject* GetArrow() const { return m_Arrow.get(); }
    // The flag card drawn beside the plate; the unit sets its country.
    CShield3dObject* GetShield() const { return m_Shield.get(); }
    bool IsArrowShown() const { return m_ArrowShown; }
    void SetArrowShown(bool shown) { m_ArrowShown = shown; }
    bool IsDecorated() const { return m_Decorated; }
    void SetDecorated(bool decorated) { m_Decorated = decorated; }
    bool IsShown() const { return m_Shown; }
    void SetShown(bool shown) { m_Shown = shown; }
    // The three alert flags in one call, as the unit sets them.
    void SetAlertFlags(bool first, bool second, bool third);
    bool GetAlertFlag(int index) const { return m_AlertFlags[index]; }

    // The colour of "vOtherColor": red for flag 2, else orange for flag 3,
    // else yellow for flag 1, else transparent black.
    SVector4 GetAlertColor() const;
    // Whether the mark selects a colour; the colour of marks 1 to 3.
    bool GetSelectionColor(SVector4& color) const;
    // Whether the screen point lies on the mask texel of the rectangle (left,
    // top, right, bottom); false for a mask that is not 32 bits a texel.
    bool IsMaskHit(float x, float y, float left, float top, float right, float bottom) const;

private:
    CCounterType* m_CounterType;
    CGraphics* m_Graphics;
    int m_Level = 0;
    int m_Picture = -1;
    CColor m_CountryColor;
    std::string m_FirstText;
    std::string m_SecondText;
    int m_SortKey = 0;
    int m_OwnerValue = 0;
    std::uint16_t m_SelectionMark = SELECTION_NONE;
    std::unique_ptr<C3dVisibleObject> m_Arrow;
    std::unique_ptr<CShield3dObject> m_Shield;
    bool m_ArrowShown = false;
    bool m_Decorated = true;
    bool m_Shown = true;
    bool m_AlertFlags[3] = {false, false, false};
};

// The counters queued in this frame, in order.
std::vector<CCounterObject*>& GetCounterQueue();
// Draws the queue (plates, then shields, then texts) and empties it; nothing
// for an empty queue. The late 3-D hook calls it once a frame.
void DrawCounterQueue(CGraphics& graphics);
// The camera's lift of every counter: 0 looking straight down, 3.5 looking
// along the horizon.
float GetCounterTiltLift(const SMatrix& view);
