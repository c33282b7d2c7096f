#pragma once
// CWeatherBillboardType (keyword weatherBillboardType): the weather pictures
// that stand over the map, camera-facing cards of layers: the first texture
// an upper layer, a second one a lower layer beneath it (a cloud over its
// rain or snow), each cut from a horizontal strip of animation frames. Its
// billboard objects queue into the game's weather queue, which draws them
// through this type; the object chooses the frame, the mirror flag, the time
// and which extra texture shows.

#include "graphics/billboard_type.h"

#include <memory>
#include <string>
#include <vector>

class CWeatherBillboardType : public CBillboardType
{
public:
    // The upper layer's card is centred this high over the map.
    static constexpr float CARD_HEIGHT = 3.0f;
    // The lower layer overlaps the upper by this much.
    static constexpr float LAYER_OVERLAP = 0.3f;

    explicit CWeatherBillboardType(CGraphics* graphics);
    ~CWeatherBillboardType() override;

    // textureFile (each one appends a layer's picture), animation (a float
    // in text) and simple; every other key is the billboard type's.
    bool ReadMember(CReader& reader, int token) override;
    // The effect, the declaration, the textures and the two layer quads. A
    // type whose effect did not load draws nothing, which is logged once.
    void Initialise(CGraphics& graphics) override;
    // Releases the textures, the declaration and the quads.
    void Uninitialise(CGraphics& graphics) override;
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    // Reloads the effect and asks the texture table to reload the textures.
    void ReloadEffectAndTextures();

    // extraIndex is the object's chosen extra texture, frameIndex its frame.
    void DrawBillboard(int extraIndex, CGraphics& graphics, CDevice& device, const SMatrix& world, float time,
                       std::uint16_t highlight, std::uint32_t reserved, int frameIndex, bool mirrored,
                       float rotation, std::uint32_t reservedTwo, float size) override;
    // Weather is never picked.
    bool HitTest(float x, float y, const SMatrix& world, int frame, float size) override;
    // The number of textures: objects of three or more show an extra one now and then.
    int GetFrameCount() const override;
    // Sets the declaration; false without an effect.
    bool BeginBatch(CGraphics& graphics) override;
    // Into the game's weather queue.
    void Queue(CBillboardObject* object) override;

    // A layer's quad: x across +-s x aspect, y from 3 - (s + offset) to
    // s - offset + 3, u to uMax and v to vMax; position then (u, v).
    static std::vector<SVertex> BuildQuadVertices(float s, float offset, float uMax, float vMax, float aspect);

    const std::vector<std::string>& GetTextureFiles() const { return m_TextureFiles; }
    const std::vector<int>& GetTextureSlots() const { return m_TextureSlots; }
    float GetAnimation() const { return m_Animation; }
    bool IsSimple() const { return m_bSimple; }
    float GetLayerFrameWidth() const { return m_LayerFrameWidth; }
    const CPrimitivesContainer* GetUpperQuad() const { return m_pUpperQuad.get(); }
    const CPrimitivesContainer* GetLowerQuad() const { return m_pLowerQuad.get(); }
    const std::vector<SVertex>& GetUpperVertices() const { return m_UpperVertices; }
    const std::vector<SVertex>& GetLowerVertices() const { return m_LowerVertices; }

private:
    CBaseTexture* GetSlotTexture(int index) const;
    std::unique_ptr<CPrimitivesContainer> BuildQuad(CDevice* device, const std::vector<SVertex>& vertices);
    void DrawLayer(CDevice& device, CBaseTexture* texture, float time, CPrimitivesContainer* quad);

    CGraphics* m_pGraphics;
    std::vector<std::string> m_TextureFiles;
    std::vector<int> m_TextureSlots;
    float m_Animation = 1.0f;
    std::unique_ptr<CPrimitivesContainer> m_pUpperQuad;
    std::unique_ptr<CPrimitivesContainer> m_pLowerQuad;
    bool m_bSimple = false;
    std::vector<SVertex> m_UpperVertices;
    std::vector<SVertex> m_LowerVertices;
    float m_LayerFrameWidth = 0.0f;
    int m_WeatherEffectId = 0;
    CVertexDeclaration* m_pWeatherDeclaration = nullptr;
    bool m_MissingEffectLogged = false;
};
