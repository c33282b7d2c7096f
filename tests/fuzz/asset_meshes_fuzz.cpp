// Fuzzes the asset mesh files: any bytes as an asset file (text, or binary
// after "@@b@"), read into the data tree; then every mesh section of an
// object's groups is built into buffers as the asset mesh type builds it,
// skin included, and the skeleton, locators and collision mesh are read.

#include "fuzz_input.h"
#include "graphics/asset_objects.h"
#include "graphics/asset_reader.h"
#include "graphics/asset_skeleton.h"
#include "graphics/device/device_resources.h"
#include "graphics/device/recording_device.h"

#include <cstring>
#include <string>

namespace
{
const std::string PATH = "gfx/models/fuzz.asset";

void ReleaseGeometry(SAssetGeometry& geometry)
{
    for (CVertexBuffer* buffer : {geometry.m_VertexBuffer, geometry.m_SkinBuffer})
        if (buffer != nullptr)
            buffer->Release();
    if (geometry.m_IndexBuffer != nullptr)
        geometry.m_IndexBuffer->Release();
}

void BuildMeshes(CDevice& device, const CAssetNode& root)
{
    for (const CAssetNode& object : root.GetChildren())
    {
        if (std::strcmp(object.GetName(), "object") != 0)
            continue;
        for (const CAssetNode& group : object.GetChildren())
            for (const CAssetNode& mesh : group.GetChildren())
            {
                if (std::strcmp(mesh.GetName(), "mesh") != 0)
                    continue;
                SAssetGeometry geometry;
                if (BuildAssetGeometry(device, geometry, 2, mesh, PATH) != ASSET_GEOMETRY_NONE)
                    fuzz::Require(geometry.m_VertexBuffer != nullptr && geometry.m_IndexBuffer != nullptr,
                                  "built geometry has its buffers");
                ReleaseGeometry(geometry);
            }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CAssetNode root("root");
    ParseAssetFile(data, size, PATH, root);
    CRecordingDevice device;
    BuildMeshes(device, root);
    std::unique_ptr<CAssetSkeleton> skeleton = ReadAssetSkeleton(root, PATH);
    std::vector<SAssetLocator> locators;
    ReadAssetLocators(skeleton.get(), locators, root, PATH);
    std::vector<SVector3> positions;
    std::vector<std::uint16_t> indices;
    ReadAssetCollision(positions, indices, root, PATH);
    for (std::uint16_t index : indices)
        fuzz::Require(index < positions.size(), "collision indices within the positions");
    return 0;
}
