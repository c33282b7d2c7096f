// The asset data tree.

#include "graphics/asset_node.h"

#include <algorithm>
#include <cstring>

namespace
{
// Copies at most size - 1 bytes, so that the field always ends in a terminator.
template <std::size_t SIZE>
void CopyName(char (&field)[SIZE], std::string_view name)
{
    // A name of 20 characters in a field of 16 keeps its first 15, and the terminator goes to
    // index 15. An empty view may hold a null pointer, so the copy is skipped for it.
    const std::size_t length = std::min(name.size(), SIZE - 1);
    if (length > 0)
        std::memcpy(field, name.data(), length);
    field[length] = '\0';
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // The search text must not be empty, since it would match at every position and the loop would
    // not end.
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos)
    {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

} // namespace

CAssetAttribute::CAssetAttribute(std::string_view name, EAssetAttributeType type, std::int32_t count)
    : m_Type(type), m_Count(count)
{
    CopyName(m_Name, name);
}

// The block changes hands without being moved in memory. The pointers inside a text array's block
// therefore stay valid when the attribute vector grows and moves its elements.
CAssetAttribute::CAssetAttribute(CAssetAttribute&& other) noexcept
    : m_Type(other.m_Type), m_Count(other.m_Count), m_Value(other.m_Value), m_Block(std::move(other.m_Block))
{
    std::memcpy(m_Name, other.m_Name, NAME_SIZE);
}

CAssetAttribute& CAssetAttribute::operator=(CAssetAttribute&& other) noexcept
{
    std::memcpy(m_Name, other.m_Name, NAME_SIZE);
    m_Type = other.m_Type;
    m_Count = other.m_Count;
    m_Value = other.m_Value;
    m_Block = std::move(other.m_Block);
    return *this;
}

const char* CAssetAttribute::GetText(std::int32_t index) const
{
    // For a single text only index 0 gets past this test, since its count is 1.
    if (index < 0 || index >= m_Count || !m_Block)
        return nullptr;
    if (m_Type == EAssetAttributeType::TEXT)
        return reinterpret_cast<const char*>(m_Block.get());
    // Number arrays own a block too, but their bytes are no pointers and must not be read as such.
    if (m_Type != EAssetAttributeType::TEXT_ARRAY)
        return nullptr;
    const char* const* pointers = reinterpret_cast<const char* const*>(m_Block.get());
    return pointers[index];
}

CAssetNode::CAssetNode(std::string_view name) { CopyName(m_Name, name); }

// The returned reference points into the node's child vector, so adding another child to the same
// node can invalidate it. Fill a child before adding its sibling, or look it up again; the
// references from the attribute functions behave the same way.
CAssetNode& AddChild(CAssetNode& node, std::string_view name)
{
    node.GetChildren().emplace_back(name);
    return node.GetChildren().back();
}

CAssetAttribute& AddIntAttribute(CAssetNode& node, std::string_view name, std::int32_t count,
                                 const std::int32_t* values)
{
    // With count 0 the attribute is a plain INT with the value 0, and values is not read, so it
    // may be null. Otherwise values must hold at least count numbers.
    CAssetAttribute attribute(name, count >= 2 ? EAssetAttributeType::INT_ARRAY : EAssetAttributeType::INT, count);
    if (count == 1)
        attribute.m_Value = values[0];
    else if (count >= 2)
    {
        attribute.m_Block = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(count) * 4);
        std::memcpy(attribute.m_Block.get(), values, static_cast<std::size_t>(count) * 4);
    }
    node.GetAttributes().push_back(std::move(attribute));
    return node.GetAttributes().back();
}

CAssetAttribute& AddFloatAttribute(CAssetNode& node, std::string_view name, std::int32_t count, const float* values)
{
    CAssetAttribute attribute(name, count >= 2 ? EAssetAttributeType::FLOAT_ARRAY : EAssetAttributeType::FLOAT,
                              count);
    // Copies the bits, not the number: 1.0f is stored as 0x3F800000, and GetFloatData reads the
    // same bits back as a float.
    if (count == 1)
        std::memcpy(&attribute.m_Value, values, 4);
    else if (count >= 2)
    {
        attribute.m_Block = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(count) * 4);
        std::memcpy(attribute.m_Block.get(), values, static_cast<std::size_t>(count) * 4);
    }
    node.GetAttributes().push_back(std::move(attribute));
    return node.GetAttributes().back();
}

CAssetAttribute& AddTextAttribute(std::int32_t count, CAssetNode& node, std::string_view name,
                                  const char* const* texts)
{
    CAssetAttribute attribute(name, count >= 2 ? EAssetAttributeType::TEXT_ARRAY : EAssetAttributeType::TEXT,
                              count);
    if (count == 1)
    {
        const std::size_t length = std::strlen(texts[0]);
        attribute.m_Block = std::make_unique<std::uint8_t[]>(length + 1);
        std::memcpy(attribute.m_Block.get(), texts[0], length + 1);
    }
    else if (count >= 2)
    {
        const auto n = static_cast<std::size_t>(count);
        std::size_t bytes = n * sizeof(char*);
        // Adds up the whole block first, so that the pointers and texts share one allocation. With
        // 8-byte pointers, "ab" and "cde" need 16 + 3 + 4 = 23 bytes.
        for (std::size_t i = 0; i < n; ++i)
            bytes += std::strlen(texts[i]) + 1;
        attribute.m_Block = std::make_unique<std::uint8_t[]>(bytes);
        auto* pointers = reinterpret_cast<char**>(attribute.m_Block.get());
        char* packed = reinterpret_cast<char*>(attribute.m_Block.get() + n * sizeof(char*));
        for (std::size_t i = 0; i < n; ++i)
        {
            const std::size_t length = std::strlen(texts[i]) + 1;
            std::memcpy(packed, texts[i], length);
            // The pointers lead into the block itself: in that example the texts start at bytes 16
            // and 19. They live as long as the block does and are not freed on their own.
            pointers[i] = packed;
            packed += length;
        }
    }
    node.GetAttributes().push_back(std::move(attribute));
    return node.GetAttributes().back();
}

const CAssetAttribute* FindAttribute(const CAssetNode& node, std::string_view name)
{
    // Stored names may have been cut, but the name searched for is not. An attribute name longer
    // than 15 characters, or a child name longer than 63 in FindChild, never matches its own cut
    // entry.
    for (const CAssetAttribute& attribute : node.GetAttributes())
        if (name == attribute.GetName())
            return &attribute;
    return nullptr;
}

const CAssetNode* FindChild(const CAssetNode& node, std::string_view name)
{
    for (const CAssetNode& child : node.GetChildren())
        if (name == child.GetName())
            return &child;
    return nullptr;
}

const std::int32_t* GetIntData(const CAssetAttribute& attribute)
{
    // Tells an attribute without a value from one that holds 0, since both have a value field of
    // 0.
    if (attribute.GetCount() == 0)
        return nullptr;
    if (attribute.GetType() == EAssetAttributeType::INT)
        return attribute.GetValueField();
    if (attribute.GetType() == EAssetAttributeType::INT_ARRAY)
        return reinterpret_cast<const std::int32_t*>(attribute.GetBlock());
    return nullptr;
}

const float* GetFloatData(const CAssetAttribute& attribute)
{
    if (attribute.GetCount() == 0)
        return nullptr;
    if (attribute.GetType() == EAssetAttributeType::FLOAT)
        return reinterpret_cast<const float*>(attribute.GetValueField());
    if (attribute.GetType() == EAssetAttributeType::FLOAT_ARRAY)
        return reinterpret_cast<const float*>(attribute.GetBlock());
    return nullptr;
}

void UnescapeText(std::string& text)
{
    ReplaceAll(text, "\\\"", "\"");
    ReplaceAll(text, "\\\n", "\n");
    // The search goes on behind each replacement, so a backslash just written is not paired again:
    // four backslashes become two, not one.
    ReplaceAll(text, "\\\\", "\\");
}
