#pragma once
// The closed sets of the graphics device: render, texture-stage and sampler
// states with their values, formats, pools, usages, primitive types, vertex
// formats and declarations, and the records the device takes. The shape
// follows the drawing code; the numbers are this layer's own.

#include "graphics/device/d3d_maths.h"

#include <cstdint>
#include <string_view>

// Results: 0 success, negative failure.
enum EDeviceResult : int
{
    DEVICE_OK = 0,
    DEVICE_FAIL = -1,
    DEVICE_INVALID_CALL = -2,
    DEVICE_OUT_OF_MEMORY = -3,
    DEVICE_LOST = -4,
    DEVICE_NOT_RESET = -5,
    DEVICE_NOT_AVAILABLE = -6,
    DEVICE_INVALID_DATA = -7,
};
// The description of a result for the log.
const char* GetDeviceResultText(int result);

enum ERenderState : int
{
    RS_ZENABLE,
    RS_FILLMODE,
    RS_ZWRITEENABLE,
    RS_ALPHATESTENABLE,
    RS_SRCBLEND,
    RS_DESTBLEND,
    RS_CULLMODE,
    RS_ZFUNC,
    RS_ALPHAREF,
    RS_ALPHAFUNC,
    RS_DITHERENABLE,
    RS_ALPHABLENDENABLE,
    RS_FOGENABLE,
    RS_LIGHTING,
    RS_TEXTUREFACTOR,
    RS_SCISSORTESTENABLE,
    RS_DEPTHBIAS,
    RS_POINTSIZE,
    RS_COLORWRITEENABLE,
    RS_STENCILENABLE,
    RS_BLENDOP,
    RS_AMBIENT,
    // Point sprites: the texture spans each point; sizes as float bits.
    RS_POINTSPRITEENABLE,
    RS_POINTSCALEENABLE,
    RS_POINTSIZE_MIN,
    RS_POINTSCALE_A,
    RS_POINTSCALE_B,
    RS_POINTSCALE_C,
    RS_COUNT
};

enum ETextureStageState : int
{
    TSS_COLOROP,
    TSS_COLORARG1,
    TSS_COLORARG2,
    TSS_ALPHAOP,
    TSS_ALPHAARG1,
    TSS_ALPHAARG2,
    TSS_TEXCOORDINDEX,
    TSS_TEXTURETRANSFORMFLAGS,
    TSS_COUNT
};

enum ESamplerState : int
{
    SAMP_ADDRESSU,
    SAMP_ADDRESSV,
    SAMP_ADDRESSW,
    SAMP_MAGFILTER,
    SAMP_MINFILTER,
    SAMP_MIPFILTER,
    SAMP_MAXANISOTROPY,
    // The bits of a float, as the mip-map level of detail bias.
    SAMP_MIPMAPLODBIAS,
    SAMP_COUNT
};

constexpr int MAX_TEXTURE_STAGES = 8;
constexpr int MAX_STREAMS = 2;
constexpr int MAX_LIGHTS = 8;

enum ETextureOp : std::uint32_t
{
    TOP_DISABLE = 1,
    TOP_SELECTARG1,
    TOP_SELECTARG2,
    TOP_MODULATE,
    TOP_MODULATE2X,
    TOP_MODULATE4X,
    TOP_ADD,
    TOP_ADDSIGNED,
    TOP_SUBTRACT,
    TOP_BLENDTEXTUREALPHA,
    TOP_BLENDDIFFUSEALPHA,
};

enum ETextureArg : std::uint32_t
{
    TA_DIFFUSE,
    TA_CURRENT,
    TA_TEXTURE,
    TA_TFACTOR,
    TA_SPECULAR,
};

enum EBlend : std::uint32_t
{
    BLEND_ZERO = 1,
    BLEND_ONE,
    BLEND_SRCCOLOR,
    BLEND_INVSRCCOLOR,
    BLEND_SRCALPHA,
    BLEND_INVSRCALPHA,
    BLEND_DESTALPHA,
    BLEND_INVDESTALPHA,
    BLEND_DESTCOLOR,
    BLEND_INVDESTCOLOR,
};

enum EBlendOp : std::uint32_t
{
    BLENDOP_ADD = 1,
    BLENDOP_SUBTRACT,
    BLENDOP_REVSUBTRACT,
    BLENDOP_MIN,
    BLENDOP_MAX,
};

enum ECompare : std::uint32_t
{
    CMP_NEVER = 1,
    CMP_LESS,
    CMP_EQUAL,
    CMP_LESSEQUAL,
    CMP_GREATER,
    CMP_NOTEQUAL,
    CMP_GREATEREQUAL,
    CMP_ALWAYS,
};

enum ECull : std::uint32_t
{
    CULL_NONE = 1,
    CULL_CW,
    CULL_CCW,
};

enum EFill : std::uint32_t
{
    FILL_POINT = 1,
    FILL_WIREFRAME,
    FILL_SOLID,
};

enum ETextureFilter : std::uint32_t
{
    FILTER_NONE,
    FILTER_POINT,
    FILTER_LINEAR,
    FILTER_ANISOTROPIC,
};

enum ETextureAddress : std::uint32_t
{
    ADDRESS_WRAP = 1,
    ADDRESS_MIRROR,
    ADDRESS_CLAMP,
    ADDRESS_BORDER,
};

enum ETransform : int
{
    TS_WORLD,
    TS_VIEW,
    TS_PROJECTION,
    TS_TEXTURE0,
    TS_COUNT
};

enum EFormat : std::uint32_t
{
    FMT_UNKNOWN,
    FMT_A8R8G8B8,
    FMT_X8R8G8B8,
    FMT_R5G6B5,
    FMT_X1R5G5B5,
    FMT_A1R5G5B5,
    FMT_A4R4G4B4,
    FMT_A2R10G10B10,
    FMT_L8,
    FMT_A8,
    FMT_A8L8,
    FMT_DXT1,
    FMT_DXT3,
    FMT_DXT5,
    FMT_D24S8,
    FMT_D16,
    FMT_INDEX16,
    FMT_INDEX32,
    // Single-channel float render targets (the shadow map).
    FMT_R16F,
    FMT_R32F,
};
// Bytes per texel of an uncompressed colour format; 0 for the others.
int GetFormatBytes(EFormat format);

enum EPool : std::uint32_t
{
    POOL_DEFAULT,
    POOL_MANAGED,
    POOL_SYSTEMMEM,
};

enum EUsage : std::uint32_t
{
    USAGE_RENDERTARGET = 0x1,
    USAGE_WRITEONLY = 0x8,
    USAGE_DYNAMIC = 0x200,
};

enum ELock : std::uint32_t
{
    LOCK_READONLY = 0x10,
    LOCK_DISCARD = 0x2000,
    LOCK_NOOVERWRITE = 0x1000,
};

enum EPrimitiveType : std::uint32_t
{
    PT_POINTLIST = 1,
    PT_LINELIST,
    PT_LINESTRIP,
    PT_TRIANGLELIST,
    PT_TRIANGLESTRIP,
    PT_TRIANGLEFAN,
};
// The number of vertices (or indices) that many primitives of the type use.
int GetPrimitiveVertexCount(EPrimitiveType type, int primitives);

enum EClear : std::uint32_t
{
    CLEAR_TARGET = 0x1,
    CLEAR_ZBUFFER = 0x2,
    CLEAR_STENCIL = 0x4,
};

// Flexible vertex format bits, laid out in this order in a vertex.
enum EFvf : std::uint32_t
{
    FVF_XYZ = 0x002,
    FVF_XYZRHW = 0x004,
    FVF_NORMAL = 0x010,
    FVF_DIFFUSE = 0x040,
    FVF_SPECULAR = 0x080,
    FVF_TEX1 = 0x100,
    FVF_TEX2 = 0x200,
};
// The bytes of one vertex of the format.
int GetFvfStride(std::uint32_t fvf);

enum EDeclType : std::uint8_t
{
    DECLTYPE_FLOAT1,
    DECLTYPE_FLOAT2,
    DECLTYPE_FLOAT3,
    DECLTYPE_FLOAT4,
    DECLTYPE_COLOR,   // four bytes B, G, R, A read as normalised colour
    DECLTYPE_UBYTE4,
    DECLTYPE_SHORT2,
    DECLTYPE_SHORT4,
    DECLTYPE_UBYTE4N,
    DECLTYPE_UNUSED,
};

enum EDeclUsage : std::uint8_t
{
    DECLUSAGE_POSITION,
    DECLUSAGE_BLENDWEIGHT,
    DECLUSAGE_BLENDINDICES,
    DECLUSAGE_NORMAL,
    DECLUSAGE_PSIZE,
    DECLUSAGE_TEXCOORD,
    DECLUSAGE_TANGENT,
    DECLUSAGE_BINORMAL,
    DECLUSAGE_POSITIONT,
    DECLUSAGE_COLOR,
};

struct SVertexElement
{
    std::uint16_t m_Stream = 0;
    std::uint16_t m_Offset = 0;
    EDeclType m_Type = DECLTYPE_UNUSED;
    EDeclUsage m_Usage = DECLUSAGE_POSITION;
    std::uint8_t m_UsageIndex = 0;
};

// The attribute location of (usage, usage index), one rule for the whole
// program: positions 0, normals 1, colours 2 and 3, texture coordinates 4 to 11,
// blend weights 12, blend indices 13, tangents 14, binormals 15; -1 for none.
int GetAttributeLocation(EDeclUsage usage, int usageIndex);
// The attribute names the effect files use for the same locations.
const char* GetAttributeName(int location);

struct SColorValue
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    bool operator==(const SColorValue&) const = default;
};

struct SMaterial
{
    SColorValue m_Diffuse;
    SColorValue m_Ambient;
    SColorValue m_Specular;
    SColorValue m_Emissive;
    float m_Power = 0.0f;
    bool operator==(const SMaterial&) const = default;
};

enum ELightType : std::uint32_t
{
    LIGHT_POINT = 1,
    LIGHT_SPOT = 2,
    LIGHT_DIRECTIONAL = 3,
};

// One of the device's eight fixed-function lights.
struct SLight
{
    ELightType m_Type = LIGHT_DIRECTIONAL;
    SColorValue m_Diffuse;
    SColorValue m_Specular;
    SColorValue m_Ambient;
    SVector3 m_Position;
    SVector3 m_Direction{0.0f, 0.0f, 1.0f};
    float m_Range = 0.0f;
    float m_Falloff = 0.0f;
    float m_Attenuation0 = 0.0f;
    float m_Attenuation1 = 0.0f;
    float m_Attenuation2 = 0.0f;
    float m_Theta = 0.0f;
    float m_Phi = 0.0f;
    bool operator==(const SLight&) const = default;
};

struct SRect
{
    int m_Left = 0;
    int m_Top = 0;
    int m_Right = 0;
    int m_Bottom = 0;
    bool operator==(const SRect&) const = default;
};

// The back buffer and presentation the device is made with.
struct SPresentParameters
{
    int m_BackBufferWidth = 0;
    int m_BackBufferHeight = 0;
    EFormat m_BackBufferFormat = FMT_UNKNOWN;
    int m_BackBufferCount = 0;
    int m_MultiSampleType = 0;
    int m_MultiSampleQuality = 0;
    bool m_Windowed = false;
    bool m_EnableAutoDepthStencil = false;
    EFormat m_AutoDepthStencilFormat = FMT_UNKNOWN;
    bool m_DiscardDepthStencil = false;
    int m_FullScreenRefreshRate = 0;
    // One for vertical sync, 0 for immediate.
    int m_PresentationInterval = 0;
};

// What the adapter offers.
struct SDeviceCaps
{
    bool m_HardwareTransformAndLighting = false;
    int m_MaxAnisotropy = 0;
    std::uint32_t m_VertexShaderVersion = 0;
    std::uint32_t m_PixelShaderVersion = 0;
    int m_MaxSimultaneousTextures = 0;
    int m_MaxTextureBlendStages = 0;
    int m_MaxVertexBlendMatrices = 0;
    int m_MaxVertexBlendMatrixIndex = 0;
    int m_MaxTextureSize = 0;
    int m_MaxSamples = 0;
    bool m_Instancing = false;
};

// 256 entries per colour.
struct SGammaRamp
{
    std::uint16_t m_Red[256] = {};
    std::uint16_t m_Green[256] = {};
    std::uint16_t m_Blue[256] = {};
    bool operator==(const SGammaRamp&) const = default;
};

// Names of the states for logs and the recording back-end.
std::string_view GetRenderStateName(int state);
std::string_view GetTextureStageStateName(int state);
std::string_view GetSamplerStateName(int state);
// The state of a name as the effect files write it (ZEnable, SrcBlend, ...), -1 for none.
int FindRenderStateByName(std::string_view name);
// A value as the effect files write it: a number, or a blend, compare or cull
// name (SRCALPHA, LESSEQUAL, NONE, ...); false for none of them.
bool ParseRenderStateValue(std::string_view text, std::uint32_t& value);
