#pragma once
// The vertex-animation document: frames of vertex positions that share one
// index list, with named locator matrices per frame, read from a data-script
// block (qvxa) or from its binary cache ("QVXAB"), which loads many times
// faster. The cache of a document lives in the write folder under the
// document's path with "b" appended.

#include "graphics/device/d3d_maths.h"
#include "persistence/persistent.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CMeshAnimationFrame : public CPersistent
{
public:
    bool ReadMember(CReader& reader, int token) override;
    void WriteMembers(CWriter& writer) const override;

    bool HasLocator(const std::string& name) const { return m_Locators.count(name) != 0; }

    // Ordered by the names' bytes; a second matrix of a name replaces the first.
    std::map<std::string, SMatrix> m_Locators;
    std::string m_LocatorName;
    std::vector<std::uint16_t> m_Indices;
    std::vector<float> m_Vertices;
    std::int32_t m_NoOfTriangles = 0;
    std::int32_t m_NoOfVertices = 0;
    std::int32_t m_Stance = 0;
};

class CMeshAnimation : public CPersistent
{
public:
    bool ReadMember(CReader& reader, int token) override;
    // version, versionName, frames, textureFile, then every frame; speed,
    // stance and EffectStartFrame are not written.
    void WriteMembers(CWriter& writer) const override;

    void Clear();
    std::string GetTextureFile() const { return m_TextureFile; }

    float m_Speed = 0.0f;
    float m_Version = 0.0f;
    std::string m_VersionName;
    std::int32_t m_FrameCount = 0;
    std::string m_Stance;
    std::uint16_t m_EffectStartFrame = 0;
    std::vector<std::unique_ptr<CMeshAnimationFrame>> m_Frames;
    std::string m_TextureFile;
};

inline constexpr char MESH_ANIMATION_CACHE_MAGIC[] = "QVXAB";

// The document from the bytes of a cache. False, the document unchanged, for
// a header that does not match, a count past the end of the bytes, an index
// beyond the first frame's vertices, a frame whose vertex count differs from
// the first's or that has more locators than the names stored.
bool ReadMeshAnimationBinary(CMeshAnimation& document, const std::uint8_t* bytes, std::size_t length);
// The same from a file of the virtual file system; false when it cannot be read.
bool ReadMeshAnimationBinary(CMeshAnimation& document, const std::string& path);
// The cache layout of the document.
std::vector<std::uint8_t> WriteMeshAnimationBinary(const CMeshAnimation& document);
// The document from its data-script text: the first member's block. False
// when the file cannot be opened or holds no block.
bool ReadMeshAnimationText(CMeshAnimation& document, const std::string& path);
// The cache path of the document path.
std::string GetMeshAnimationCachePath(const std::string& path);
// The document at the path: from its cache when the cache is no older than
// the text and reads well, else from the text, after which the cache is
// written again (in the write folder, through a temporary file and a
// rename). False when neither could be read.
bool LoadMeshAnimation(CMeshAnimation& document, const std::string& path);
