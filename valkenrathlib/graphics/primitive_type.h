#pragma once
// primitiveType: the definition of a water surface (a texture, a position
// and a size) whose object is the water object. Missing size or position
// values count as 0, with one log line.

#include "graphics/object_type.h"

#include <string>
#include <vector>

class CPrimitiveType : public C3dObjectType
{
public:
    explicit CPrimitiveType(CGraphics* graphics);

    bool ReadMember(CReader& reader, int token) override;
    // Loads the texture (the water object finds it by name); short size or
    // position lists are logged here.
    void Initialise(CGraphics& graphics) override;
    void Uninitialise(CGraphics& graphics) override;
    // A water object; null without a graphics object.
    C3dVisibleObject* CreateObject() override;

    const std::string& GetTextureFile() const { return m_TextureFile; }
    const std::vector<float>& GetSizeValues() const { return m_Size; }
    const std::vector<float>& GetPositionValues() const { return m_Position; }
    // The first two size values and the first three position values, 0 where missing.
    void GetSurface(float (&position)[3], float (&size)[2]) const;

private:
    std::string m_TextureFile;
    std::vector<float> m_Size;
    std::vector<float> m_Position;
};
