// Fuzzes the .x mesh check and the static mesh reader: any bytes as a mesh
// file. Whatever the check passes the importer must read without failing
// (a failure there would mean the check and the importer read the text
// differently; an abort inside the importer is a finding too), and a mesh
// the reader keeps must index its own vertices and become buffers.

#include "fuzz_input.h"
#include "graphics/device/recording_device.h"
#include "graphics/mesh.h"
#include "graphics/x_file_validator.h"
#include "graphics/x_mesh_reader.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <string>

namespace
{
// The flags of the static reader and of the skinned hierarchy.
constexpr unsigned STATIC_FLAGS =
    aiProcess_Triangulate | aiProcess_PreTransformVertices | aiProcess_ConvertToLeftHanded | aiProcess_GenNormals;
constexpr unsigned SKINNED_FLAGS = aiProcess_Triangulate | aiProcess_ConvertToLeftHanded | aiProcess_GenNormals;

void CheckImporterReads(const std::uint8_t* data, std::size_t size, unsigned flags)
{
    Assimp::Importer importer;
    if (importer.ReadFileFromMemory(data, size, flags, "x") == nullptr)
    {
        std::fprintf(stderr, "The importer refused a checked file: %s\n", importer.GetErrorString());
        std::abort();
    }
}

void CheckMesh(const SXMeshData& mesh)
{
    fuzz::Require(!mesh.m_Indices.empty() && mesh.m_Indices.size() % 3 == 0, "whole triangles");
    for (std::uint32_t index : mesh.m_Indices)
        fuzz::Require(index < mesh.m_Vertices.size(), "indices within the vertices");
    for (const CMesh::SAttributeRange& range : mesh.m_Attributes)
    {
        fuzz::Require(range.m_AttributeId < mesh.m_Materials.size(), "a range of a material");
        fuzz::Require(range.m_FaceStart + range.m_FaceCount <= mesh.m_Indices.size() / 3, "faces within the mesh");
    }
    CRecordingDevice device;
    fuzz::Require(CMesh::Create(device, mesh.m_Vertices, mesh.m_Indices, mesh.m_Attributes) != nullptr,
                  "buffers of a read mesh");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const bool checked = ValidateXFile(data, size, error);
    if (checked)
    {
        CheckImporterReads(data, size, STATIC_FLAGS);
        CheckImporterReads(data, size, SKINNED_FLAGS);
    }
    SXMeshData mesh;
    if (ReadXMesh(data, size, mesh, error))
    {
        fuzz::Require(checked, "only checked files are read");
        CheckMesh(mesh);
    }
    return 0;
}
