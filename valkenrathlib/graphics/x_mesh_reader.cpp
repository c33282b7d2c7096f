// Reading .x meshes through Assimp.

#include "graphics/x_mesh_reader.h"

#include "graphics/x_file_validator.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

namespace
{
// Turns the bytes of a .x file into flat vertex, index and material arrays. ReadXMesh runs the
// validator, lets Assimp import and post-process the bytes, checks the totals against the limits,
// then copies materials and geometry out. ReadXMaterial fills one material through ReadColour,
// which returns the fallback when a key is absent, and AppendMesh adds one imported mesh to the
// end of the output. Materials are copied before geometry because their count decides how the
// meshes are grouped.
SColorValue ReadColour(const aiMaterial& material, const char* key, unsigned type, unsigned index,
                       const SColorValue& fallback)
{
    aiColor4D colour;
    if (material.Get(key, type, index, colour) != AI_SUCCESS)
        return fallback;
    return {colour.r, colour.g, colour.b, colour.a};
}

} // namespace

SXMaterial ReadXMaterial(const aiMaterial& material)
{
    SXMaterial read;
    read.m_Material.m_Diffuse = ReadColour(material, AI_MATKEY_COLOR_DIFFUSE, {1.0f, 1.0f, 1.0f, 1.0f});
    read.m_Material.m_Ambient = ReadColour(material, AI_MATKEY_COLOR_AMBIENT, {0.0f, 0.0f, 0.0f, 1.0f});
    read.m_Material.m_Specular = ReadColour(material, AI_MATKEY_COLOR_SPECULAR, {0.0f, 0.0f, 0.0f, 1.0f});
    read.m_Material.m_Emissive = ReadColour(material, AI_MATKEY_COLOR_EMISSIVE, {0.0f, 0.0f, 0.0f, 1.0f});
    float power = 0.0f;
    // A missing key leaves m_Power as SXMaterial starts it, not at the zero above.
    if (material.Get(AI_MATKEY_SHININESS, power) == AI_SUCCESS)
        read.m_Material.m_Power = power;
    aiString texture;
    if (material.GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS)
        read.m_TextureFile = texture.C_Str();
    return read;
}

namespace
{

void AppendMesh(const aiMesh& mesh, SXMeshData& out)
{
    // Face indices count from the start of their own mesh, so they are shifted by the vertices
    // already stored: after 24 vertices, index 2 of the next mesh becomes 26.
    const auto first = static_cast<std::uint32_t>(out.m_Vertices.size());
    for (unsigned i = 0; i < mesh.mNumVertices; ++i)
    {
        CMesh::SVertex vertex;
        vertex.m_Position = {mesh.mVertices[i].x, mesh.mVertices[i].y, mesh.mVertices[i].z};
        if (mesh.mNormals)
            vertex.m_Normal = {mesh.mNormals[i].x, mesh.mNormals[i].y, mesh.mNormals[i].z};
        if (mesh.mTextureCoords[0])
        {
            vertex.u = mesh.mTextureCoords[0][i].x;
            vertex.v = mesh.mTextureCoords[0][i].y;
        }
        out.m_Vertices.push_back(vertex);
    }
    for (unsigned f = 0; f < mesh.mNumFaces; ++f)
    {
        const aiFace& face = mesh.mFaces[f];
        // Triangulation leaves points and lines as they are; they are dropped here, though their
        // vertices stay in the output.
        if (face.mNumIndices != 3)
            continue;
        for (unsigned k = 0; k < 3; ++k)
            out.m_Indices.push_back(first + face.mIndices[k]);
    }
}
} // namespace

bool ReadXMesh(const std::uint8_t* bytes, std::size_t length, SXMeshData& out, std::string& error)
{
    out = SXMeshData{};
    if (!ValidateXFile(bytes, length, error))
        return false;
    Assimp::Importer importer;
    // The file is left-handed as the drawing code is: keep it so.
    const unsigned flags = aiProcess_Triangulate | aiProcess_PreTransformVertices | aiProcess_ConvertToLeftHanded |
                           aiProcess_GenNormals;
    // The importer owns the scene and frees it on return, so everything kept must be copied out.
    // The "x" hint names the format, as bytes in memory have no file extension.
    const aiScene* scene = importer.ReadFileFromMemory(bytes, length, flags, "x");
    if (scene == nullptr || scene->mNumMeshes == 0)
    {
        error = scene == nullptr ? importer.GetErrorString() : "no mesh";
        return false;
    }
    std::size_t vertices = 0;
    std::size_t faces = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m)
    {
        vertices += scene->mMeshes[m]->mNumVertices;
        faces += scene->mMeshes[m]->mNumFaces;
    }
    if (vertices > MAX_X_MESH_VERTICES || faces > MAX_X_MESH_FACES)
    {
        error = "too many vertices or faces";
        return false;
    }
    for (unsigned i = 0; i < scene->mNumMaterials; ++i)
        out.m_Materials.push_back(ReadXMaterial(*scene->mMaterials[i]));
    // Guarantees a material 0, which the loop below needs to pick up the meshes.
    if (out.m_Materials.empty())
        out.m_Materials.emplace_back();
    // Each material gets one range, even an empty one, so range i belongs to material i. Meshes
    // whose index is past the list go to material 0.
    for (std::uint32_t material = 0; material < out.m_Materials.size(); ++material)
    {
        CMesh::SAttributeRange range;
        range.m_AttributeId = material;
        range.m_FaceStart = static_cast<std::uint32_t>(out.m_Indices.size() / 3);
        range.m_VertexStart = static_cast<std::uint32_t>(out.m_Vertices.size());
        for (unsigned m = 0; m < scene->mNumMeshes; ++m)
            if (scene->mMeshes[m]->mMaterialIndex == material ||
                (scene->mMeshes[m]->mMaterialIndex >= out.m_Materials.size() && material == 0))
                AppendMesh(*scene->mMeshes[m], out);
        range.m_FaceCount = static_cast<std::uint32_t>(out.m_Indices.size() / 3) - range.m_FaceStart;
        range.m_VertexCount = static_cast<std::uint32_t>(out.m_Vertices.size()) - range.m_VertexStart;
        out.m_Attributes.push_back(range);
    }
    // Reached when the scene holds only points or lines; out is already partly filled then, so its
    // content counts only on true.
    if (out.m_Indices.empty())
    {
        error = "no triangles";
        return false;
    }
    return true;
}
