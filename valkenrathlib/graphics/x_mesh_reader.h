#pragma once
// The reader of static .x mesh files, through Assimp. It keeps what a static
// mesh draws with: the vertex positions, normals and first texture
// coordinates, the faces (triangulated) with the material of each, and the
// materials' colours, specular power and texture file name. The frame
// hierarchy is flattened: every mesh's vertices are placed by its frames'
// transforms, as a static load of the whole file does. Animation and skin
// data are not kept.

#include "graphics/mesh.h"

#include <cstdint>
#include <string>
#include <vector>

struct SXMeshData
{
    // Vertices grouped by material, in material order; each material's
    // faces index its own vertices.
    std::vector<CMesh::SVertex> m_Vertices;
    std::vector<std::uint32_t> m_Indices;
    std::vector<CMesh::SAttributeRange> m_Attributes;
    std::vector<SXMaterial> m_Materials;
};

// Larger files and meshes are refused.
inline constexpr std::size_t MAX_X_MESH_VERTICES = 1u << 20;
inline constexpr std::size_t MAX_X_MESH_FACES = 1u << 21;

struct aiMaterial;

// A material's colours (white diffuse, black otherwise where the file has
// none), specular power and first diffuse texture name.
SXMaterial ReadXMaterial(const aiMaterial& material);

// False, with the reason, for a file that is not a mesh or is too large, or
// that the check of x_file_validator.h refuses (the importer never sees it).
bool ReadXMesh(const std::uint8_t* bytes, std::size_t length, SXMeshData& out, std::string& error);
