// Names and sizes of the graphics device's closed sets.

#include "graphics/device/device_types.h"

#include <array>
#include <charconv>
#include <cstring>
#include <strings.h>

namespace
{
// Indexed by ERenderState, so the order must follow the enum. An entry left out would still
// compile, shifting the later names and leaving an empty one at the end.
constexpr std::array<std::string_view, RS_COUNT> RENDER_STATE_NAMES = {
    "ZEnable",          "FillMode",   "ZWriteEnable",      "AlphaTestEnable", "SrcBlend",     "DestBlend",
    "CullMode",         "ZFunc",      "AlphaRef",          "AlphaFunc",       "DitherEnable", "AlphaBlendEnable",
    "FogEnable",        "Lighting",   "TextureFactor",     "ScissorTestEnable", "DepthBias",  "PointSize",
    "ColorWriteEnable", "StencilEnable", "BlendOp",        "Ambient",
    "PointSpriteEnable", "PointScaleEnable", "PointSizeMin", "PointScaleA", "PointScaleB", "PointScaleC"};

// Same rule as the render states: position is the ETextureStageState value.
constexpr std::array<std::string_view, TSS_COUNT> STAGE_STATE_NAMES = {
    "ColorOp", "ColorArg1", "ColorArg2", "AlphaOp", "AlphaArg1", "AlphaArg2", "TexCoordIndex", "TextureTransformFlags"};

// Position is the ESamplerState value.
constexpr std::array<std::string_view, SAMP_COUNT> SAMPLER_STATE_NAMES = {
    "AddressU", "AddressV", "AddressW", "MagFilter", "MinFilter", "MipFilter", "MaxAnisotropy", "MipMapLodBias"};

struct SDeviceValueName
{
    const char* m_Name;
    std::uint32_t m_Value;
};

// Effect files name blends, comparisons and cull modes; the same word means
// the same value wherever it stands in those three sets.
constexpr SDeviceValueName DEVICE_VALUE_NAMES[] = {
    {"ZERO", BLEND_ZERO},         {"ONE", BLEND_ONE},
    {"SRCCOLOR", BLEND_SRCCOLOR}, {"INVSRCCOLOR", BLEND_INVSRCCOLOR},
    {"SRCALPHA", BLEND_SRCALPHA}, {"INVSRCALPHA", BLEND_INVSRCALPHA},
    {"DESTALPHA", BLEND_DESTALPHA}, {"INVDESTALPHA", BLEND_INVDESTALPHA},
    {"DESTCOLOR", BLEND_DESTCOLOR}, {"INVDESTCOLOR", BLEND_INVDESTCOLOR},
    {"NEVER", CMP_NEVER},         {"LESS", CMP_LESS},
    {"EQUAL", CMP_EQUAL},         {"LESSEQUAL", CMP_LESSEQUAL},
    {"GREATER", CMP_GREATER},     {"NOTEQUAL", CMP_NOTEQUAL},
    {"GREATEREQUAL", CMP_GREATEREQUAL}, {"ALWAYS", CMP_ALWAYS},
    {"NONE", CULL_NONE},          {"CW", CULL_CW},
    {"CCW", CULL_CCW},            {"TRUE", 1},
    {"FALSE", 0},
};
} // namespace

// The texts are string literals, so callers may keep the pointer and must not free it.
const char* GetDeviceResultText(int result)
{
    switch (result)
    {
    case DEVICE_OK: return "The function completed successfully.";
    case DEVICE_INVALID_CALL: return "Invalid call";
    case DEVICE_OUT_OF_MEMORY: return "Out of memory";
    case DEVICE_LOST: return "Device lost";
    case DEVICE_NOT_RESET: return "Device not reset";
    case DEVICE_NOT_AVAILABLE: return "Not available";
    case DEVICE_INVALID_DATA: return "Invalid data";
    default: return "Undetermined error";
    }
}

// Bytes in one texel. Textures size their levels and pitches from this, so a format added to the
// enum needs a case here, or its levels come out empty.
int GetFormatBytes(EFormat format)
{
    switch (format)
    {
    case FMT_A8R8G8B8:
    case FMT_X8R8G8B8:
    case FMT_A2R10G10B10:
    case FMT_R32F: return 4;
    case FMT_R5G6B5:
    case FMT_X1R5G5B5:
    case FMT_A1R5G5B5:
    case FMT_A4R4G4B4:
    case FMT_A8L8:
    case FMT_R16F: return 2;
    case FMT_L8:
    case FMT_A8: return 1;
    default: return 0;
    }
}

int GetPrimitiveVertexCount(EPrimitiveType type, int primitives)
{
    // Without this check a strip or fan of 0 primitives would ask for 2 vertices.
    if (primitives <= 0)
        return 0;
    // Lists repeat every vertex, while strips and fans share them: 4 triangles take 12 vertices as
    // a list and 6 as a strip.
    switch (type)
    {
    case PT_POINTLIST: return primitives;
    case PT_LINELIST: return primitives * 2;
    case PT_LINESTRIP: return primitives + 1;
    case PT_TRIANGLELIST: return primitives * 3;
    case PT_TRIANGLESTRIP:
    case PT_TRIANGLEFAN: return primitives + 2;
    }
    return 0;
}

// Adds up the bytes of each part the code names: position, normal and one texture coordinate pair
// make 12 + 12 + 8 = 32.
int GetFvfStride(std::uint32_t fvf)
{
    int stride = 0;
    if (fvf & FVF_XYZ)
        stride += 12;
    if (fvf & FVF_XYZRHW)
        stride += 16;
    if (fvf & FVF_NORMAL)
        stride += 12;
    if (fvf & FVF_DIFFUSE)
        stride += 4;
    if (fvf & FVF_SPECULAR)
        stride += 4;
    // The two-set flag is tested first and excludes the other, so a code with both bits set counts
    // 16 bytes, not 24.
    if (fvf & FVF_TEX2)
        stride += 16;
    else if (fvf & FVF_TEX1)
        stride += 8;
    return stride;
}

// Gives each vertex element a fixed slot from 0 to 15: colours start at 2 and texture coordinates
// at 4, so TEXCOORD 3 lands on 7. The slots index the table in GetAttributeName, and the two must
// change together. -1 means there is no slot for the element.
int GetAttributeLocation(EDeclUsage usage, int usageIndex)
{
    switch (usage)
    {
    case DECLUSAGE_POSITION:
    case DECLUSAGE_POSITIONT: return usageIndex == 0 ? 0 : -1;
    case DECLUSAGE_NORMAL: return usageIndex == 0 ? 1 : -1;
    case DECLUSAGE_COLOR: return usageIndex < 2 ? 2 + usageIndex : -1;
    case DECLUSAGE_TEXCOORD: return usageIndex < 8 ? 4 + usageIndex : -1;
    case DECLUSAGE_BLENDWEIGHT: return usageIndex == 0 ? 12 : -1;
    case DECLUSAGE_BLENDINDICES: return usageIndex == 0 ? 13 : -1;
    case DECLUSAGE_TANGENT: return usageIndex == 0 ? 14 : -1;
    case DECLUSAGE_BINORMAL: return usageIndex == 0 ? 15 : -1;
    default: return -1;
    }
}

// An out-of-range location gives an empty name, so the -1 of GetAttributeLocation can be passed
// straight in.
const char* GetAttributeName(int location)
{
    static const char* const NAMES[16] = {"inPosition", "inNormal",    "inColor0",    "inColor1",
                                          "inTexCoord0", "inTexCoord1", "inTexCoord2", "inTexCoord3",
                                          "inTexCoord4", "inTexCoord5", "inTexCoord6", "inTexCoord7",
                                          "inBlendWeight", "inBlendIndices", "inTangent", "inBinormal"};
    return location >= 0 && location < 16 ? NAMES[location] : "";
}

// Takes a plain int and checks it, so a stray number yields "?" instead of a read past the table.
std::string_view GetRenderStateName(int state)
{
    return state >= 0 && state < RS_COUNT ? RENDER_STATE_NAMES[state] : "?";
}

std::string_view GetTextureStageStateName(int state)
{
    return state >= 0 && state < TSS_COUNT ? STAGE_STATE_NAMES[state] : "?";
}

std::string_view GetSamplerStateName(int state)
{
    return state >= 0 && state < SAMP_COUNT ? SAMPLER_STATE_NAMES[state] : "?";
}

// Ignores case, so "zenable" finds entry 0. Lengths are compared first because a string_view need
// not end in a null, and because strncasecmp alone would accept a mere prefix of a table name.
int FindRenderStateByName(std::string_view name)
{
    for (int i = 0; i < RS_COUNT; ++i)
        if (RENDER_STATE_NAMES[i].size() == name.size() &&
            strncasecmp(RENDER_STATE_NAMES[i].data(), name.data(), name.size()) == 0)
            return i;
    return -1;
}

// Tries the known words first, then a decimal or 0x number. value is written only on success, so a
// caller's default survives a failed parse.
bool ParseRenderStateValue(std::string_view text, std::uint32_t& value)
{
    if (text.empty())
        return false;
    for (const SDeviceValueName& entry : DEVICE_VALUE_NAMES)
        if (std::strlen(entry.m_Name) == text.size() && strncasecmp(entry.m_Name, text.data(), text.size()) == 0)
        {
            value = entry.m_Value;
            return true;
        }
    int base = 10;
    // from_chars does not accept the 0x prefix, so it is cut off here: "0x1F" is read as "1F" in
    // base 16, giving 31. A bare "0x" stays decimal and fails below. A leading zero does not mean
    // octal: "010" is 10.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    // The whole text must be used up, so "12abc" fails. A minus sign, or a number too big for 32
    // bits, fails as well.
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    value = number;
    return true;
}
