#pragma once
// A triangle list of fixed vertices that every object of a kind draws from
// (the bars of the bar charts, the segment corners of the line charts): made
// once on a device, in managed memory, and made again on another device.

#include "graphics/primitives_container.h"

#include <vector>

class CDevice;
class CVertexDeclaration;
struct SVertexElement;

class CSharedTriangleList
{
public:
    // Ready when it was made on this device; otherwise made from the
    // vertices (count of stride bytes each). False when it cannot be.
    bool Prepare(CDevice& device, const std::vector<SVertexElement>& elements, const void* vertices, int count,
                 int stride);
    void Release();

    const CPrimitivesContainer& GetContainer() const { return m_Container; }
    CVertexDeclaration* GetDeclaration() const { return m_Declaration; }

private:
    CPrimitivesContainer m_Container;
    CVertexDeclaration* m_Declaration = nullptr;
    CDevice* m_Device = nullptr;
};
