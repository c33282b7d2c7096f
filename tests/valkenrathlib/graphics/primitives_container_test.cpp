/*
 * Checks what a CPrimitivesContainer sends to the device by comparing the text records the device
 * keeps. The tests fill a container, clear the records so that only the draw under test remains,
 * draw, and compare type, counts and start. Failures are read from the log instead. Containers are
 * released by hand within each test, while the fixture's device still exists.
 */
#include "graphics/primitives_container.h"
#include "graphics_fixture.h"

#include <gtest/gtest.h>

using namespace graphics_test;

namespace
{
class PrimitivesContainerTest : public GraphicsFileTest
{
protected:
    // The draw records of one Draw of a container of the type, vertex and index counts.
    std::vector<std::string> DrawOf(std::int32_t type, int vertices, int indices)
    {
        CPrimitivesContainer container;
        container.SetManaged(true);
        container.SetPrimitiveType(type);
        container.CreateVertexBuffer(m_Device, vertices, 12, FVF_XYZ, false);
        // With a count of 0 no index buffer is made, which selects the draw without indices.
        if (indices > 0)
            container.CreateIndexBuffer(m_Device, indices);
        m_Device.ClearRecords();
        container.Draw(m_Device);
        // The device keeps the records, so they can still be read after the container is released.
        container.Release();
        return m_Device.GetRecordsStartingWith("DRAW");
    }
};
} // namespace

TEST_F(PrimitivesContainerTest, CountsPerPrimitiveType)
{
    struct SCase
    {
        std::int32_t m_Type;
        int m_Vertices;
        int m_Indices;
        const char* m_Draw;
    };
    // Indices, when present, decide the primitive count: 6 vertices alone give 6 / 3 = 2
    // triangles, but with 12 indices 12 / 3 = 4. Strips and fans give the count less two, so 10
    // becomes 8. The first number of a record is the device's primitive type: 4 for a list, 5 for
    // a strip, 6 for a fan.
    const SCase cases[] = {
        {CPrimitivesContainer::TRIANGLE_LIST, 6, 0, "DRAW 4 2"},
        {CPrimitivesContainer::TRIANGLE_LIST, 6, 12, "DRAW indexed 4 4 vertices 6 start 0"},
        {CPrimitivesContainer::TRIANGLE_STRIP, 10, 10, "DRAW indexed 5 8 vertices 10 start 0"},
        {CPrimitivesContainer::TRIANGLE_FAN, 10, 10, "DRAW indexed 6 8 vertices 10 start 0"},
        {CPrimitivesContainer::TRIANGLE_STRIP, 10, 0, "DRAW 5 8"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(DrawOf(c.m_Type, c.m_Vertices, c.m_Indices), (std::vector<std::string>{c.m_Draw}))
            << c.m_Type << " " << c.m_Indices;
    EXPECT_TRUE(DrawOf(7, 6, 0).empty()) << "an unknown type draws nothing";
}

TEST_F(PrimitivesContainerTest, TheDeclarationIsSetAfterTheFlexibleFormat)
{
    CPrimitivesContainer container;
    CVertexDeclaration* declaration = nullptr;
    ASSERT_EQ(m_Device.CreateVertexDeclaration({{0, 0, DECLTYPE_FLOAT3, DECLUSAGE_POSITION, 0}}, declaration),
              DEVICE_OK);
    container.SetVertexDeclaration(declaration);
    container.CreateVertexBuffer(m_Device, 3, 12, FVF_XYZ, true);
    ASSERT_NE(container.LockVertices(), nullptr);
    // Discarding gives up the old contents, so whoever locks this buffer has to write every vertex
    // that will be drawn.
    EXPECT_EQ(container.GetVertexBuffer()->m_LastLockFlags, static_cast<std::uint32_t>(LOCK_DISCARD));
    container.UnlockVertices();
    m_Device.ClearRecords();
    container.Draw(m_Device);
    // The order matters: as in Direct3D 9, setting a flexible format replaces the current
    // declaration, so the declaration has to come last to take effect.
    const std::vector<std::string> layouts = m_Device.GetRecordsStartingWith("LAYOUT");
    EXPECT_EQ(layouts, (std::vector<std::string>{"LAYOUT fvf 0x00000002", "LAYOUT declaration"}));
    container.Release();
    EXPECT_EQ(container.GetFvf(), 0u);
    EXPECT_EQ(container.GetVertexCount(), 0);
    EXPECT_EQ(container.GetVertexDeclaration(), nullptr);
    EXPECT_EQ(container.GetStride(), 12) << "the stride stays";
    // Releasing a container that is already empty has to be allowed.
    container.Release();
}

TEST_F(PrimitivesContainerTest, FailedBuffersDrawNothingOrWithoutIndices)
{
    CPrimitivesContainer container;
    container.SetManaged(true);
    container.CreateVertexBuffer(m_Device, 0, 12, FVF_XYZ, true);
    const std::vector<std::string> errors = Lines(LOG_CATEGORY_VALKENRATH_ERROR);
    ASSERT_EQ(errors.size(), 3u);
    // rfind from position 0 only tests the prefix, so text after it may vary. The 0 and 12 in it
    // are the vertex count and stride passed above.
    EXPECT_EQ(errors[0].rfind("Error create vertices -2 520 0 12 2", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1], "managed\n");
    EXPECT_EQ(errors[2], "dynamic-2520\n");
    // Emptied so that the check below shows Draw itself logs nothing, and so that the later count
    // of one error covers only the refused index buffer.
    m_Log.clear();
    m_Device.ClearRecords();
    container.Draw(m_Device);
    EXPECT_TRUE(m_Device.GetRecords().empty());
    EXPECT_TRUE(m_Log.empty());
    // Without a vertex buffer the lock yields null, which callers must check before writing.
    EXPECT_EQ(container.LockVertices(), nullptr);

    // 16-bit indices cannot reach vertices past 65,536: refused, drawn without indices.
    CPrimitivesContainer large;
    large.CreateVertexBuffer(m_Device, 70000, 12, FVF_XYZ, false);
    large.CreateIndexBuffer(m_Device, 300);
    EXPECT_EQ(large.GetIndexBuffer(), nullptr);
    // The count still follows the 300 indices asked for, 300 / 3 = 100, and not the 70,000
    // vertices.
    EXPECT_EQ(large.GetPrimitiveCount(), 100);
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR).size(), 1u);
    large.Release();
    // Release must also cope with a container that never had a buffer.
    CPrimitivesContainer empty;
    empty.Release();
}

TEST_F(PrimitivesContainerTest, ARangeDrawsThroughAnotherContainersIndices)
{
    CPrimitivesContainer vertices;
    vertices.CreateVertexBuffer(m_Device, 8, 12, FVF_XYZ, false);
    CPrimitivesContainer indices;
    indices.CreateVertexBuffer(m_Device, 8, 12, FVF_XYZ, false);
    indices.CreateIndexBuffer(m_Device, 12);
    m_Device.ClearRecords();
    // The arguments are the first index and the number of indices: 6 indices make 2 triangles,
    // starting at index 3. The container called on supplies the vertices, the one passed in
    // supplies the indices.
    vertices.DrawIndexedRange(m_Device, 3, 6, indices);
    EXPECT_EQ(m_Device.GetRecordsStartingWith("DRAW"),
              (std::vector<std::string>{"DRAW indexed 4 2 vertices 8 start 3"}));
    vertices.Release();
    indices.Release();
}
