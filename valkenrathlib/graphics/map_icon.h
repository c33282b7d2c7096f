#pragma once
// Map icons of the battle plan: the mapinfo type (the icon's texture and
// scale, the "MapInfo" effect and the two vertex declarations every icon
// shares, and the default font "allies_country") and the icon object with
// its quad and its text, which can follow a curve. Icons only queue
// themselves in their layer when the scene renders; DrawMapIcons draws all
// icons, then all their texts, after the battle arrows.

#include "graphics/3d_object.h"
#include "graphics/battle_arrow.h"
#include "graphics/object_type.h"
#include "graphics/primitives_container.h"

#include <string>
#include <vector>

class CBitmapFont;
class CMapIconObject;
class CVertexBuffer;
class CVertexDeclaration;

class CMapInfoType : public C3dObjectType
{
public:
    static constexpr const char* DEFAULT_FONT = "allies_country";

    explicit CMapInfoType(CGraphics* graphics);
    ~CMapInfoType() override;

    // textureFile loads its texture at once; scale is a decimal.
    bool ReadMember(CReader& reader, int token) override;
    // The first type loaded makes the effect and the declarations all share.
    void Initialise(CGraphics& graphics) override;
    C3dVisibleObject* CreateObject() override;

    // The font named "allies_country", or null.
    static CObjectType* FindDefaultFont(const CMapInfoType& type);
    static int GetSharedEffectId();
    // Icon vertices: two floats of position, two of texture coordinate.
    static CVertexDeclaration* GetIconDeclaration();
    // Text vertices: three floats of position, two of texture coordinate.
    static CVertexDeclaration* GetTextDeclaration();
    // How often the shared effect was loaded (once for any number of types).
    static int GetSharedLoadCount();

    int GetTextureSlot() const { return m_TextureSlot; }
    float GetScale() const { return m_Scale; }

private:
    int m_TextureSlot = -1;
    float m_Scale = 1.0f;
};

class CMapIconObject : public C3dVisibleObject
{
public:
    struct SIconVertex
    {
        float x, y;
        float u, v;
    };
    struct STextVertex
    {
        float x, y, z;
        float u, v;
    };
    static constexpr int VERTICES_PER_GLYPH = 6;

    explicit CMapIconObject(CMapInfoType* type);
    // Leaves the icon queue and releases the quad and the text.
    ~CMapIconObject() override;

    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;

    // Places the quad around the point; the same point builds nothing.
    void SetIconPosition(const SVector2& point);
    // Lays the text out below the point (font null: the type's default
    // font), bent along the path from its start index when one is given.
    void SetIconText(const SVector2& point, const std::string& text, CObjectType* font, float scale,
                     const std::vector<SVector2>* path, int pathStart);

    CMapInfoType* GetInfoType() const { return m_InfoType; }
    CVertexBuffer* GetVertexBuffer() const { return m_VertexBuffer; }
    const CPrimitivesContainer& GetTextPrimitives() const { return m_Text; }
    CPrimitivesContainer& GetTextPrimitives() { return m_Text; }
    const SVector2& GetIconPosition() const { return m_Position; }
    const std::string& GetIconText() const { return m_TextString; }
    const std::string& GetFontName() const { return m_FontName; }
    float GetTextScale() const { return m_TextScale; }
    const std::vector<SVector2>& GetTextPath() const { return m_TextPath; }
    int GetTextPathStart() const { return m_TextPathStart; }
    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }
    bool IsPulsing() const { return m_Pulsing; }
    void SetPulsing(bool pulsing) { m_Pulsing = pulsing; }
    float GetIconRotation() const { return m_Rotation; }
    void SetIconRotation(float rotation) { m_Rotation = rotation; }
    // How often any icon built its quad and its text (the benchmark and tests count them).
    static int GetQuadBuildCount();
    static int GetTextBuildCount();

    // Bends laid-out glyphs (six vertices each) along the path from the start
    // index; false, leaving them straight, when the path is too short or ends
    // before the last glyph.
    static bool BendAlongPath(std::vector<STextVertex>& vertices, const std::vector<SVector2>& path,
                              std::size_t start);

private:
    void BuildQuad();

    CMapInfoType* m_InfoType;
    CVertexBuffer* m_VertexBuffer = nullptr;
    int m_Layer = 0;
    CPrimitivesContainer m_Text;
    SVector2 m_Position{-1.0f, -1.0f};
    // Where the quad stands: text placed first must not keep the quad from its place.
    SVector2 m_QuadPosition{-1.0f, -1.0f};
    std::string m_TextString;
    std::string m_FontName;
    float m_TextScale = 1.0f;
    std::vector<SVector2> m_TextPath;
    int m_TextPathStart = 0;
    bool m_Pulsing = false;
    float m_Rotation = 0.0f;
};

using TIconQueue = CLayerQueue<CMapIconObject>;
TIconQueue& GetIconQueue();
// Empties every layer of the icon queue; the start of each frame.
void ClearIconQueues();
// Draws the queued icons layer by layer, then their texts.
void DrawMapIcons(CGraphics& graphics, CDevice& device, const SVector2& cameraPosition);
// The pulse of a pulsing icon's text: 0.0 to 1.0.
float GetTextPulseTransparency(double time);
