#pragma once
// The render chunks of an actor: one per sub-mesh (attribute range) of every
// mesh of the kit actor, each with its own vertex buffer (80-byte skinned
// vertices with four blend indices and weights, or 48-byte static ones), its
// 16-bit index buffer counted from the sub-mesh's first vertex, the bone list
// its blend indices point into, its textures, effect and technique. Both the
// animated and the static actor objects draw these.

#include "graphics/static_actor_object.h"

#include <string>
#include <vector>

class CDevice;
class CEffectHandler;
class CKitActor;
class CTextureHandler;

// What the chunks are built from and with.
struct SActorChunkSource
{
    const CKitActor* m_Actor = nullptr;
    // The actor file's path: its folder holds the textures; named in log lines.
    std::string m_ActorFile;
    // 80-byte vertices with their influences; otherwise 48-byte ones.
    bool m_Skinned = true;
    // Every vertex keeps zero blend indices and weights.
    bool m_Static = false;
    // 1-based in the effect handler; 0 for none (such chunks are not drawn).
    int m_EffectIndex = 0;
};

// A vertex of stream 0: position, normal, tangent, texture coordinate 0 and,
// for skinned chunks only, blend indices (as floats) and blend weights.
struct SActorVertex
{
    float m_Position[3];
    float m_Normal[3];
    float m_Tangent[4];
    float m_TexCoord[2];
    float m_BlendIndices[4];
    float m_BlendWeights[4];
};

inline constexpr int ACTOR_SKINNED_STRIDE = 80;
inline constexpr int ACTOR_STATIC_STRIDE = 48;
// The blend index of an influence whose bone the chunk's bone list lacks.
inline constexpr int ACTOR_NO_BONE = 255;

// The four declarations: skinned, skinned with the second stream, static,
// static with the second stream.
struct SActorDeclarations
{
    CVertexDeclaration* m_Skinned = nullptr;
    CVertexDeclaration* m_SkinnedExtra = nullptr;
    CVertexDeclaration* m_Static = nullptr;
    CVertexDeclaration* m_StaticExtra = nullptr;

    void Create(CDevice& device);
    void Release();
};

// The chunks of every sub-mesh of the actor, mesh by mesh in the kit's order.
// A sub-mesh whose buffers cannot be made is left out with a log line.
std::vector<SStaticActorMesh> BuildActorRenderChunks(const SActorChunkSource& source, CDevice& device,
                                                     CTextureHandler& textures, CEffectHandler& effects);
// Gives back the chunks' buffers and texture references and empties the list.
void ReleaseActorRenderChunks(std::vector<SStaticActorMesh>& chunks, CTextureHandler* textures);

// The name a material's texture is loaded under: the file name alone (any
// folder part dropped), without its extension, under the actor's folder,
// with ".tga". Empty for a name that leaves nothing, or "." or "..".
std::string ActorTexturePath(const std::string& actorFile, const std::string& textureFile);
