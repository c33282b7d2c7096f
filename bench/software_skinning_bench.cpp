// Software skinning of a 5,000-vertex mesh by 30 bones, one frame per
// iteration: the bone matrices from a moving pose, then every vertex
// blended from its (up to four) bones. The time per vertex is the figure.

#include <benchmark/benchmark.h>

#include "graphics/skinned_hierarchy.h"

#include <cmath>

namespace
{
constexpr int VERTICES = 5000;
constexpr int BONES = 30;

// Each offset undoes its bone's rest height: bone 3 rests at y = 3 and gets a translation of -3,
// so a vertex is brought to the bone's origin before the pose is applied.
SSkinInfo MakeSkin()
{
    SSkinInfo skin;
    for (int b = 0; b < BONES; ++b)
    {
        skin.m_BoneNames.push_back("bone" + std::to_string(b));
        skin.m_BoneOffsets.push_back(MatrixTranslation(0.0f, -static_cast<float>(b), 0.0f));
    }
    skin.m_Influences.resize(VERTICES);
    for (int v = 0; v < VERTICES; ++v)
    {
        SVertexInfluence& influence = skin.m_Influences[static_cast<std::size_t>(v)];
        for (int k = 0; k < SVertexInfluence::COUNT; ++k)
        {
            // Seven consecutive vertices share one set of bones, and the modulo wraps past the
            // last bone: vertex 203 gives 203 / 7 = 29, so its bones are 29, 0, 1 and so on.
            influence.m_Bones[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>((v / 7 + k) % BONES);
            // With four influences the weights add up to 0.55 + 3 * 0.15 = 1, so blending does not
            // scale the mesh.
            influence.m_Weights[static_cast<std::size_t>(k)] = k == 0 ? 0.55f : 0.15f;
        }
    }
    return skin;
}

void SoftwareSkinning(benchmark::State& state)
{
    const SSkinInfo skin = MakeSkin();
    std::vector<CMesh::SVertex> source(VERTICES);
    for (int v = 0; v < VERTICES; ++v)
    {
        const float angle = static_cast<float>(v) * 0.01f;
        source[static_cast<std::size_t>(v)].m_Position = {std::cos(angle), static_cast<float>(v % BONES),
                                                          std::sin(angle)};
        source[static_cast<std::size_t>(v)].m_Normal = {std::cos(angle), 0.0f, std::sin(angle)};
    }
    // Kept apart from the source, so every frame starts from the rest pose and no deformation
    // builds up.
    std::vector<CMesh::SVertex> destination(VERTICES);
    std::vector<SMatrix> combined(BONES);
    std::vector<SMatrix> matrices(BONES);
    float time = 0.0f;
    for (auto _ : state)
    {
        time += 0.04f;
        for (int b = 0; b < BONES; ++b)
        {
            // The swing stays within 0.1 radian, and each bone is one radian of phase from its
            // neighbour. At angle zero the offset and this translation cancel out.
            combined[static_cast<std::size_t>(b)] =
                MatrixMultiply(MatrixRotationZ(0.1f * std::sin(time + static_cast<float>(b))),
                               MatrixTranslation(0.0f, static_cast<float>(b), 0.0f));
            matrices[static_cast<std::size_t>(b)] =
                MatrixMultiply(skin.m_BoneOffsets[static_cast<std::size_t>(b)], combined[static_cast<std::size_t>(b)]);
        }
        UpdateSkinnedMesh(matrices.data(), skin, source.data(), destination.data(), destination.size());
        benchmark::DoNotOptimize(destination.data());
        // Makes the compiler treat the skinned vertices as read, so the writes cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * VERTICES);
}
} // namespace

BENCHMARK(SoftwareSkinning);
