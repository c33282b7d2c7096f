// Fuzzes the skinned .x readers: any bytes as a skinned model through the
// frame hierarchy and the animation kit's actor, and as a motion file. A
// read actor is posed and skinned under its own first motion.

#include "fuzz_input.h"
#include "graphics/actor_kit.h"
#include "graphics/skinned_hierarchy.h"
#include "graphics/texture_handler.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Made once: its slot table is large. Without a file system no texture
    // loads, so no slot is ever taken.
    static CTextureHandler textures;
    std::string error;
    {
        CAllocateHierarchy allocator(textures, nullptr, nullptr, "gfx/models/");
        std::unique_ptr<SSkinnedFrame> root;
        std::unique_ptr<CAnimationController> controller;
        if (LoadMeshHierarchyFromX(data, size, allocator, root, controller, error))
        {
            fuzz::Require(root != nullptr && controller != nullptr, "a read hierarchy has its frames");
            controller->AdvanceTime(0.25);
            UpdateFrameMatrices(root.get(), SMatrix::Identity());
        }
    }
    std::vector<TAnimationSet> sets;
    if (ReadAnimationSetsFromX(data, size, sets, error))
        fuzz::Require(!sets.empty(), "a read motion file has a set");
    std::unique_ptr<CKitActor> actor = CKitActor::Load(data, size, textures, nullptr, "gfx/models/", error);
    if (actor != nullptr)
    {
        CKitActorInstance instance(*actor);
        instance.PlayMotion(LoadKitMotion(data, size, error), false);
        instance.Update(0.5f);
        SVector3 minimum;
        SVector3 maximum;
        instance.GetWorldBounds(minimum, maximum);
        instance.SegmentHitsMesh({0.0f, -10.0f, 0.0f}, {0.0f, 10.0f, 0.0f});
    }
    return 0;
}
