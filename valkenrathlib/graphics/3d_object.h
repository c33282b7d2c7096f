#pragma once
// The 3-D branch of the drawn objects: C3dObject adds a uniform scale and the
// transform operations on the local matrix; C3dVisibleObject adds the object
// type that draws, bounds, culls and picks it. None of the transforms updates
// the world matrix: the owner calls UpdateWorldMatrix or the group's Update.

#include "graphics/graphical_object.h"

class C3dObjectType;
class CFont;
class CGraphics;

class C3dObject : public CGraphicalObject
{
public:
    C3dObject() = default;

    // Local = local x translation.
    void Translate(const SVector3& offset) override;
    // The 3 x 3 part of local = that part x Rx(x) x Ry(y) x Rz(z).
    void Rotate(float x, float y, float z) override;
    // Local = the rotation with the translation kept; the scale is dropped.
    void SetRotationX(float angle) override;
    // As SetRotationX, with the rotation scaled by the object's scale.
    void SetRotationY(float angle) override;
    void SetRotationZ(float angle) override;
    // Local = scaling(s) x local: calls multiply, GetScale answers the last.
    void SetScale(float scale) override;
    float GetScale() const override;
    void SetLocalMatrix(const SMatrix& matrix) override;
    // Local = identity, Rotate(x, y, z), Translate(position).
    void SetTransform(float x, float y, float z, const SVector3& position) override;
    void MultiplyLocalMatrix(const SMatrix& matrix) override;
    void* GetOwner() const override;
    // The translation row becomes (x, y, z, 1); nothing else changes.
    virtual void SetTranslation(const SVector3& position);

private:
    void SetRotationKeepingTranslation(const SMatrix& rotation);

    float m_Scale = 1.0f;
};

class C3dVisibleObject : public C3dObject
{
public:
    // The type is a reference; the object never deletes it.
    explicit C3dVisibleObject(C3dObjectType* type);

    // Update, then the type's DrawObject with the same arguments.
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    void Draw(CGraphics& graphics, int pass) override;
    TMeshParts* GetMeshParts() const override;
    // The ray from the view-space pointer into the object's space, tested by
    // the type; 0.0 without a type.
    float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
               bool axisMode) override;
    bool SetText(const std::string& text) override;
    const std::string& GetText() const override;
    // Also written into every mesh part of the type.
    void SetOwner(void* owner) override;
    SVector4 GetBoundsMax() const override;
    SVector4 GetBoundsMin() const override;
    bool IsTransparent() const override;
    void SetTransparent(bool transparent) override;
    void SetDeferred(bool deferred) override;
    bool IsDeferred() const override;
    // In view and inside the camera's frustum by the type's test.
    bool IsInFrustum(const CCamera& camera) const override;
    // Animated type objects answer their type's event frame.
    virtual int GetEventFrame() const;
    virtual void Simulate();
    virtual void SetExtraParameter(float value);
    // The frame the object shows (1-based; 0 until one is set).
    void SetFrame(std::uint16_t frame) override { m_Frame = frame; }
    std::uint16_t GetFrame() const override { return m_Frame; }
    // A text to show on the object in the font (null: none) with the format
    // code (the font's alignment). It is drawn on the face towards -z, as
    // large as fits, after the type has drawn the object.
    virtual void ShowText(CGraphics& graphics, const std::string& text, CFont* font, int format);
    // A texture file to show on the object in place of the type's own.
    virtual bool SetTextureFile(const std::string& file);

    C3dObjectType* GetType() const { return m_Type; }
    CFont* GetTextFont() const { return m_TextFont; }
    int GetTextFormat() const { return m_TextFormat; }
    const std::string& GetTextureFile() const { return m_TextureFile; }
    const std::string& GetSecondText() const { return m_SecondText; }
    void SetSecondText(const std::string& text) { m_SecondText = text; }

private:
    void DrawShownText(CDevice& device, const SMatrix& world);

    C3dObjectType* m_Type;
    std::string m_Text;
    std::string m_SecondText;
    std::string m_TextureFile;
    CFont* m_TextFont = nullptr;
    int m_TextFormat = 0;
    std::uint16_t m_Frame = 0;
    bool m_Transparent = false;
    bool m_Deferred = false;
};
