#pragma once
// CAnimatedType (keyword animatedType): a vertex-animated model whose frames
// come from a vertex-animation document, drawn frame by frame with the
// specular effect ("spec", or "spec_color" with three colours) or, without
// it, by the fixed-function stages. Its objects (CAnimatedTypeObject) each
// play the animation from a phase of their own.

#include "graphics/3d_object.h"
#include "graphics/mesh_animation.h"
#include "graphics/object_type.h"
#include "maths/mersenne_twister.h"

#include <string>
#include <vector>

class CIndexBuffer;
class CVertexBuffer;

inline constexpr const char* SPECULAR_EFFECT_FILE = "gfx/FX/specular.fx";

class CAnimatedType : public C3dObjectType
{
public:
    static constexpr int VERTEX_STRIDE = 32;
    static constexpr int FLOATS_PER_DOCUMENT_VERTEX = 9;

    explicit CAnimatedType(CGraphics* graphics = nullptr);
    ~CAnimatedType() override;

    // xFile; the rest are the base's.
    bool ReadMember(CReader& reader, int token) override;
    // Reads the document (cache or text) and loads the specular effect.
    void Initialise(CGraphics& graphics) override;
    // Empties the document.
    void Uninitialise(CGraphics& graphics) override;
    // The first user builds the buffers; the last releases them.
    void AddReference() override;
    void RemoveReference() override;
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    C3dVisibleObject* CreateObject() override;
    // 1.0 when the ray meets the box of all frames, else -1.0.
    float IntersectRay(SVector3 origin, SVector3 direction, bool axisMode, SPickHit* hit) override;
    void SetTime(float time) override { SetAnimationTime(time); }
    // The geometry alone, under whatever the caller has set.
    void Draw(CGraphics& graphics, int pass) override;
    // The current frame with the texture.
    void DrawObject(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                    CBaseTexture* texture) override;

    // Time = speed x t, never below 0; the frame is 0 below time 1, else the
    // whole time modulo the frame count.
    void SetAnimationTime(float t);
    float GetAnimationTime() const { return m_Time; }
    int GetFrameIndex() const { return m_FrameIndex; }
    int GetFrameCount() const { return m_FrameCount; }
    std::uint16_t GetEffectStartFrame() const { return m_Document.m_EffectStartFrame; }
    // The current frame's locator of that name, or the identity.
    const SMatrix& GetLocatorMatrix(const std::string& name) const;
    // The "spec_color" draw with two textures and three colours; needs the effect.
    void RenderColored(CDevice& device, CBaseTexture* texture0, CBaseTexture* texture1, const SVector4 (&colors)[3]);
    void SetWorldMatrix(const SMatrix& world) { m_World = world; }
    // The next object's phase: a float in [0, 5) from the type's own generator.
    float NextPhase();

    const CMeshAnimation& GetDocument() const { return m_Document; }
    const std::string& GetXFile() const { return m_XFile; }
    CVertexBuffer* GetVertexBuffer() const { return m_VertexBuffer; }
    int GetVerticesPerFrame() const { return m_VerticesPerFrame; }
    bool GetFlag() const { return m_Flag; }
    void SetFlag(bool flag) { m_Flag = flag; }

    // A document vertex (nine floats) as position, normal and texture
    // coordinate (eight floats).
    static void ConvertVertex(const float* in, float* out);

private:
    void BuildBuffers();
    void ReleaseBuffers();
    // Binds the current frame's vertices, the layout and the indices.
    bool BindFrame(CDevice& device) const;
    void DrawFrame(CDevice& device) const;
    void SetEffectParameters(CDevice& device);

    SVector3 m_BoxMax = {-10000, -10000, -1000};
    SVector3 m_BoxMin = {10000, 10000, 1000};
    SMatrix m_Identity;
    CDevice* m_Device = nullptr;
    bool m_Flag = false;
    CMeshAnimation m_Document;
    std::string m_XFile;
    CVertexBuffer* m_VertexBuffer = nullptr;
    CIndexBuffer* m_IndexBuffer = nullptr;
    float m_Time = 0.0f;
    int m_FrameIndex = 0;
    int m_TrianglesPerFrame = 0;
    int m_VerticesPerFrame = 0;
    int m_FrameCount = 0;
    int m_Users = 0;
    SMatrix m_World;
    CMersenneTwister m_Random;
};

// An object of an animated type: every frame it sets the type's time to the
// clock time plus its phase, hands the type its world matrix and draws with
// its texture, or in mask mode with its colours, its colour texture and the
// mask beside it ("<name>_color.tga"). Its textures are held only while it
// is shown. Children hung on named points of the model follow those points
// and step when the animation reaches the type's event frame; the object
// owns them. With auto-remove it takes itself off the map at its last frame.
class CAnimatedTypeObject : public C3dVisibleObject
{
public:
    CAnimatedTypeObject(CAnimatedType* type, CGraphics* graphics, const std::string& textureName, float phase);
    // Hides the object and deletes its children.
    ~CAnimatedTypeObject() override;

    // Update, then the type draws the shared model for this object.
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    // A hidden object takes a reference of its type and loads its textures;
    // a shown one gives both back. The children follow.
    void Show() override;
    void Hide() override;
    // Once a frame: the time, the type's frame and matrix, the auto-remove
    // and the children.
    void Update() override;
    // A new texture name (loaded at once while shown); an empty one changes
    // nothing and answers false.
    bool SetText(const std::string& name) override;
    void SetAutoRemove(int value) override;
    int GetEventFrame() const override;

    // The object owns the child; it hangs on the model's point of that name.
    void AddAttachment(const std::string& point, C3dVisibleObject* child);
    // Takes effect at the next Show.
    void SetMaskMode(bool maskMode) { m_MaskMode = maskMode; }
    void SetOwnerColor(int index, const SVector4& color);

    // The objects alive.
    static int GetLiveCount();
    // The mask picture's name of a colour picture's.
    static std::string MakeMaskName(const std::string& textureName);

    float GetPhase() const { return m_Phase; }
    float GetTime() const { return m_Time; }
    int GetTextureSlot() const { return m_TextureSlot; }
    CBaseTexture* GetTexture() const { return m_Texture; }
    const std::string& GetTextureName() const { return m_TextureName; }
    int GetColorSlot() const { return m_ColorSlot; }
    int GetMaskSlot() const { return m_MaskSlot; }
    bool IsAutoRemove() const { return m_AutoRemove; }
    // Taken off the map by the auto-remove: the owner deletes it.
    bool IsRemoved() const { return m_Removed; }

private:
    struct SAttachment
    {
        std::string m_Point;
        C3dVisibleObject* m_Child = nullptr;
    };

    void LoadTextures();
    void ReleaseTextures();
    CBaseTexture* SlotTexture(int slot) const;
    void RemoveAtLastFrame();

    CAnimatedType* m_AnimatedType;
    std::vector<SAttachment> m_Attachments;
    CGraphics* m_Graphics;
    float m_Phase;
    float m_Time = 0.0f;
    bool m_AutoRemove = false;
    bool m_Removed = false;
    std::uint32_t m_FrameStamp = 0;
    bool m_Stamped = false;
    int m_TextureSlot = -1;
    CBaseTexture* m_Texture = nullptr;
    std::string m_TextureName;
    SVector4 m_OwnerColors[3] = {};
    bool m_MaskMode = false;
    int m_ColorSlot = -1;
    CBaseTexture* m_ColorTexture = nullptr;
    int m_MaskSlot = -1;
    CBaseTexture* m_MaskTexture = nullptr;
};
