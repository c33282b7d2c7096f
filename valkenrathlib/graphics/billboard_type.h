#pragma once
// billboardType: a textured square that always faces the camera, its frames
// side by side in one texture, with an optional text label and a hit test
// against the texture's alpha. Its objects (graphics/billboard_object.h) only
// queue themselves while the 3-D pass runs; DrawQueuedBillboards draws a
// queue in one batch with the effect of the first queued object's type and
// then empties it. A type whose effect did not load draws nothing (said once).

#include "graphics/device/d3d_maths.h"
#include "graphics/object_type.h"
#include "graphics/primitives_container.h"

#include <cstdint>
#include <string>
#include <vector>

class CBillboardObject;
class CFont;
class CVertexDeclaration;

using TBillboardQueue = std::vector<CBillboardObject*>;

class CBillboardType : public C3dObjectType
{
public:
    // Position (three floats) and one texture coordinate pair.
    struct SVertex
    {
        float x, y, z;
        float u, v;
    };

    explicit CBillboardType(CGraphics* graphics);
    ~CBillboardType() override;

    bool ReadMember(CReader& reader, int token) override;
    void Initialise(CGraphics& graphics) override;
    // Releases the texture and the declaration; the square and the effect stay.
    void Uninitialise(CGraphics& graphics) override;
    C3dVisibleObject* CreateObject() override;
    // Takes the reloaded effect of its id.
    void RefreshEffect() override;

    // Sets the object's values on the batch's effect and draws the square.
    // A negative frame index draws frame 0.
    virtual void DrawBillboard(int frame, CGraphics& graphics, CDevice& device, const SMatrix& world, float time,
                               std::uint16_t highlight, std::uint32_t reserved, int frameIndex, bool flip,
                               float rotation, std::uint32_t reservedTwo, float size);
    // Whether the screen point hits an opaque texel of the frame (counted
    // from 1; 0 and 1 both test the first) of an object with the world
    // matrix and size; false without a current camera.
    virtual bool HitTest(float x, float y, const SMatrix& world, int frame, float size);
    // Whether the texel (within the frame counted from 0) is transparent;
    // a texel outside the picture counts as transparent.
    virtual bool IsTexelTransparent(int x, int y, int frame);
    // 0 here: the objects animate their idle frames only for types above 2.
    virtual int GetFrameCount() const;
    // Sets up the effect of the batch; false when the type has none.
    virtual bool BeginBatch(CGraphics& graphics);
    virtual void EndBatch();
    virtual void Queue(CBillboardObject* object);

    // The square facing the camera at the world matrix's translation.
    static SMatrix MakeFacingMatrix(const SMatrix& inverseView, const SMatrix& world);
    // A number for each object made of the type, from 1.
    int TakeCreationNumber() { return ++m_ObjectsMade; }

    float GetScale() const { return m_Scale; }
    int GetNumberOfFrames() const { return m_FrameCount; }
    float GetFrameWidth() const { return m_FrameWidth; }
    float GetOffset() const { return m_Offset; }
    float GetFontSize() const { return m_FontSize; }
    const SVector3& GetLabelOffset() const { return m_LabelOffset; }
    CFont* GetFont() const { return m_Font; }
    const std::string& GetFontName() const { return m_FontName; }
    const std::string& GetEffectName() const { return m_EffectName; }
    const std::string& GetEffectFile() const { return m_EffectFile; }
    const std::string& GetTextureFile() const { return m_TextureFile; }
    int GetTextureSlot() const { return m_TextureSlot; }
    int GetEffectId() const { return m_EffectId; }
    CVertexDeclaration* GetVertexDeclaration() const { return m_Declaration; }
    const CPrimitivesContainer& GetSquare() const { return m_Square; }

private:
    void BuildSquare(CDevice& device);
    int FramesForDivision() const { return m_FrameCount > 0 ? m_FrameCount : 1; }

    CVertexDeclaration* m_Declaration = nullptr;
    int m_EffectId = -1;
    float m_Scale = 1.0f;
    std::string m_TextureFile;
    std::string m_EffectName = "Billboard";
    std::string m_EffectFile = "gfx/FX/billboard.fx";
    int m_FrameCount = 1;
    float m_FrameWidth = 0.0f;
    float m_Offset = 0.0f;
    CPrimitivesContainer m_Square;
    int m_TextureSlot = -1;
    float m_FontSize = 1.0f;
    SVector3 m_LabelOffset;
    std::string m_FontName;
    CFont* m_Font = nullptr;
    int m_ObjectsMade = 0;
    bool m_ReportedNoEffect = false;
};

// The engine's queue, drawn by the 3-D pass after its objects.
TBillboardQueue& GetBillboardQueue();
// Draws the queue's objects with the first one's type's effect, then their
// labels, and empties the queue.
void DrawQueuedBillboards(TBillboardQueue& queue, CGraphics& graphics);
