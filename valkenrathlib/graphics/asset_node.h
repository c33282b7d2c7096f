#pragma once
// The asset data tree: the asset readers turn an asset file into named nodes
// with named, typed attributes, and the asset loaders find their sections
// and values in it by name. Names are fixed fields cut one byte short, so
// every stored name ends in a terminator; a node owns its children and its
// attributes, and an attribute owns the block of its values.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class EAssetAttributeType : std::int32_t
{
    INT = 0,         // count 0 or 1, the value in place
    INT_ARRAY = 1,   // count 2 or more, a block of integers
    FLOAT = 2,       // count 0 or 1, the value's bits in place
    FLOAT_ARRAY = 3, // count 2 or more, a block of floats
    TEXT = 4,        // count 0 (no block) or 1, one terminated copy
    TEXT_ARRAY = 5,  // count 2 or more: one block of count pointers, then the texts packed
};

class CAssetAttribute
{
public:
    static constexpr std::size_t NAME_SIZE = 16;

    CAssetAttribute(std::string_view name, EAssetAttributeType type, std::int32_t count);
    CAssetAttribute(CAssetAttribute&& other) noexcept;
    CAssetAttribute& operator=(CAssetAttribute&& other) noexcept;
    CAssetAttribute(const CAssetAttribute&) = delete;
    CAssetAttribute& operator=(const CAssetAttribute&) = delete;
    ~CAssetAttribute() = default;

    const char* GetName() const { return m_Name; }
    EAssetAttributeType GetType() const { return m_Type; }
    std::int32_t GetCount() const { return m_Count; }
    // The value field itself (one number) and the block (arrays and texts).
    std::int32_t* GetValueField() { return &m_Value; }
    const std::int32_t* GetValueField() const { return &m_Value; }
    const std::uint8_t* GetBlock() const { return m_Block.get(); }
    // The text at the index of a text attribute; null for none.
    const char* GetText(std::int32_t index) const;

private:
    friend CAssetAttribute& AddIntAttribute(class CAssetNode&, std::string_view, std::int32_t, const std::int32_t*);
    friend CAssetAttribute& AddFloatAttribute(class CAssetNode&, std::string_view, std::int32_t, const float*);
    friend CAssetAttribute& AddTextAttribute(std::int32_t, class CAssetNode&, std::string_view,
                                             const char* const*);

    char m_Name[NAME_SIZE] = {};
    EAssetAttributeType m_Type;
    std::int32_t m_Count;
    std::int32_t m_Value = 0;
    std::unique_ptr<std::uint8_t[]> m_Block;
};

class CAssetNode
{
public:
    static constexpr std::size_t NAME_SIZE = 64;

    explicit CAssetNode(std::string_view name = {});

    const char* GetName() const { return m_Name; }
    std::vector<CAssetAttribute>& GetAttributes() { return m_Attributes; }
    const std::vector<CAssetAttribute>& GetAttributes() const { return m_Attributes; }
    std::vector<CAssetNode>& GetChildren() { return m_Children; }
    const std::vector<CAssetNode>& GetChildren() const { return m_Children; }

private:
    char m_Name[NAME_SIZE] = {};
    std::vector<CAssetAttribute> m_Attributes;
    std::vector<CAssetNode> m_Children;
};

// An empty child appended to the node.
CAssetNode& AddChild(CAssetNode& node, std::string_view name);
// Appends an attribute of the values: one value in place, more in a block.
CAssetAttribute& AddIntAttribute(CAssetNode& node, std::string_view name, std::int32_t count,
                                 const std::int32_t* values);
CAssetAttribute& AddFloatAttribute(CAssetNode& node, std::string_view name, std::int32_t count,
                                   const float* values);
CAssetAttribute& AddTextAttribute(std::int32_t count, CAssetNode& node, std::string_view name,
                                  const char* const* texts);
// The first of that exact name, or null.
const CAssetAttribute* FindAttribute(const CAssetNode& node, std::string_view name);
const CAssetNode* FindChild(const CAssetNode& node, std::string_view name);
// The integers of an integer attribute (the value field itself for one);
// null for count 0 or another type. GetFloatData likewise for floats.
const std::int32_t* GetIntData(const CAssetAttribute& attribute);
const float* GetFloatData(const CAssetAttribute& attribute);
// Backslash-quote to quote, backslash-newline to newline, then double
// backslash to one, each over the whole text before the next.
void UnescapeText(std::string& text);
