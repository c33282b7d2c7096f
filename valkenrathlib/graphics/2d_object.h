#pragma once
// The screen layer's objects. C2dObject places an object by its top-left
// corner in screen pixels (y down) while its matrices hold the bottom-left
// corner in the space the 2-D passes project: centred on the screen, y up,
// depth -1. C2dVisibleObject adds the type that draws it and tests hits texel
// by texel; C2dCallbackObject draws through a bound function of its owner.

#include "graphics/graphical_object.h"

#include <cstdint>
#include <string>

class C2dObjectType;

class C2dObject : public CGraphicalObject
{
public:
    // The screen size the object was made for: its coordinates' centre.
    C2dObject(int screenWidth, int screenHeight);

    SScreenPoint GetPosition() const override;
    // As SetPosition, but the matrix written is the world matrix.
    void SetWorldPosition(const SScreenPoint& point) override;
    // The rectangle of the hit size at the world position: 1.0 inside, else 0.0.
    float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
               bool axisMode) override;
    void SetOrientation(int orientation) override;
    void SetScale(float scale) override;
    float GetScale() const override;
    bool SetText(const std::string& text) override;
    const std::string& GetText() const override;
    // Stores the corner and puts the local matrix's translation at the
    // bottom-left corner in the centred space.
    void SetPosition(const SScreenPoint& point) override;
    // Moves the local matrix; the stored corner stays.
    void MovePosition(const SScreenPoint& offset) override;
    // Puts the local matrix's translation at the offset from the centre of
    // the object's screen, y down: a container whose children are placed by
    // their screen corners (a window's drawing object) stands so.
    void SetOffsetPosition(int x, int y);
    // The screen has a new size: an object placed by its corner keeps that
    // corner in pixels; one placed by an offset, or never placed, keeps its
    // matrix.
    void FollowScreenSize(int screenWidth, int screenHeight);
    // The top-left corner from the world matrix.
    SVector2 GetScreenPosition() const override;
    bool DrawsChildren() const override;
    // The top-left corner from the world matrix for an object of the size.
    virtual SVector2 GetScreenPositionForSize(SScreenSize size) const;

    int GetScreenWidth() const { return m_ScreenWidth; }
    int GetScreenHeight() const { return m_ScreenHeight; }
    void SetDrawsChildren(bool draws) { m_DrawsChildren = draws; }
    void SetHitSize(std::int16_t width, std::int16_t height)
    {
        m_HitWidth = width;
        m_HitHeight = height;
    }
    std::int16_t GetHitWidth() const { return m_HitWidth; }
    std::int16_t GetHitHeight() const { return m_HitHeight; }
    float GetStoredX() const { return m_X; }
    float GetStoredY() const { return m_Y; }

protected:
    // The local matrix of an object whose top-left corner is at the point.
    SMatrix MakePositionMatrix(const SScreenPoint& point) const;

private:
    int m_Orientation = 0;
    float m_Scale = 1.0f;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    std::uint16_t m_ScreenWidth;
    std::uint16_t m_ScreenHeight;
    std::string m_Text;
    bool m_DrawsChildren = true;
    std::int16_t m_HitWidth = 0;
    std::int16_t m_HitHeight = 0;
    // Whether the local matrix holds a corner measured against the screen size.
    bool m_PlacedByCorner = false;
};

class C2dVisibleObject : public C2dObject
{
public:
    C2dVisibleObject(int screenWidth, int screenHeight);

    // The type's rectangle test at the object's corner, then its texel (or
    // mask) test: 1.0 for a hit, 0.0 otherwise, and always without a type.
    float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
               bool axisMode) override;
    // The type's texture size.
    SScreenSize GetSize() const override;
    void SetExtraValue(float value) override;
    float GetExtraValue() const override;
    virtual C2dObjectType* GetType() const = 0;

private:
    float m_ExtraValue = 0.0f;
    std::string m_ExtraText;
};

// A 2-D object that draws through a member function of another object.
class C2dCallbackObject : public C2dObject
{
public:
    using FDraw = void (*)(void* target);

    C2dCallbackObject(int screenWidth, int screenHeight);

    void Bind(FDraw draw, void* target)
    {
        m_Draw = draw;
        m_Target = target;
    }
    // Calls the bound function, when there is one.
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    // The rectangle test with the world y as it is, not negated.
    float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
               bool axisMode) override;

private:
    FDraw m_Draw = nullptr;
    void* m_Target = nullptr;
};
