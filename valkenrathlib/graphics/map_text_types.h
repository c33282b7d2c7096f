#pragma once
// The map text types: named settings of texts that other code lays on the
// map; they draw nothing. CMapTextType has the base keys only and records
// the texture handler; CAnimatedMapTextType (animatedmaptext) carries a text
// block with a position, a scale and a speed for texts that move.

#include "graphics/object_type.h"
#include "gui/text_block.h"

class CMapTextType : public C3dObjectType
{
public:
    explicit CMapTextType(CGraphics* graphics) : C3dObjectType(graphics) {}

    // Records the graphics object's texture handler.
    void Initialise(CGraphics& graphics) override;
    CTextureHandler* GetTextureHandler() const { return m_TextureHandler; }
};

class CAnimatedMapTextType : public C3dObjectType
{
public:
    // Logged (with the file's name) when the text block holds an error.
    static constexpr const char* TEXT_BLOCK_ERROR = "Error reading textblock in file ";

    explicit CAnimatedMapTextType(CGraphics* graphics) : C3dObjectType(graphics) {}

    bool ReadMember(CReader& reader, int token) override;
    // Makes no objects.
    C3dVisibleObject* CreateObject() override { return nullptr; }

    float GetSpeed() const { return m_Speed; }
    const CTextBlock& GetTextBlock() const { return m_TextBlock; }
    const float (&GetPosition() const)[3] { return m_Position; }
    float GetScale() const { return m_Scale; }

private:
    float m_Speed = 0.01f;
    CTextBlock m_TextBlock;
    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    float m_Scale = 1.0f;
};
