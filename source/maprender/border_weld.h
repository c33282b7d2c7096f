#pragma once
// The vertices of a quad's border strip while it is built, and the weld
// that compacts them before they are kept.

#include <cstdint>
#include <vector>

struct SBorderStripVertex
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    // The border code split into a table 512 codes wide.
    std::int16_t m_CodeLow = 0;
    std::int16_t m_CodeHigh = 0;
    // From the high byte down: border-bitmap A x 8, cell id mod 256, cell
    // id div 256, border-bitmap R x 8.
    std::uint32_t m_Colour = 0;
    float m_U = 0.0f;
    float m_V = 0.0f;
};
static_assert(sizeof(SBorderStripVertex) == 24, "border-strip build vertices are 24 bytes");

// Merges equal vertices (all seven fields, floats compared as numbers) into
// the first of them, keeping the order of first appearance; drops the
// vertices without border channels (lowest and highest colour byte 0) and
// every triangle that then has two equal corners or a dropped one. Indices
// that name no vertex drop their triangle too.
void WeldBorderVertices(std::vector<SBorderStripVertex>& vertices, std::vector<std::uint16_t>& indices);
