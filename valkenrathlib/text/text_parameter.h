#pragma once
// Named parameters of localised texts: strings, integers and other localised
// texts, kept in ordered tables that texts (and countries, for their names and
// titles) fill and that rendering reads.

#include "text/text_format.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CTextEntry;

class CTextParameter
{
public:
    virtual ~CTextParameter();
    virtual std::unique_ptr<CTextParameter> Clone() const = 0;
    // The grammar a text that agrees with this parameter follows (all zero here).
    virtual CTextFormat GetGrammaticalFormat(const CTextFormat& requested) const;
    virtual std::string ToText(const CTextFormat& requested) const = 0;
    virtual std::int32_t ToInteger() const = 0;
};

// Rows of (name, parameter), only ever appended; a look-up answers the first
// row of the name. Copies clone every parameter.
class CTextParameterTable
{
public:
    CTextParameterTable() = default;
    CTextParameterTable(const CTextParameterTable& other);
    CTextParameterTable& operator=(const CTextParameterTable& other);
    CTextParameterTable(CTextParameterTable&&) noexcept = default;
    CTextParameterTable& operator=(CTextParameterTable&&) noexcept = default;
    ~CTextParameterTable();

    void Add(std::string name, std::unique_ptr<CTextParameter> parameter);
    // The first parameter of that name (same bytes, case-sensitive), or null.
    const CTextParameter* Find(std::string_view name) const;

    std::size_t GetCount() const { return m_Rows.size(); }
    bool IsEmpty() const { return m_Rows.empty(); }
    const std::string& GetName(std::size_t row) const { return m_Rows[row].first; }
    const CTextParameter& GetParameter(std::size_t row) const { return *m_Rows[row].second; }

private:
    std::vector<std::pair<std::string, std::unique_ptr<CTextParameter>>> m_Rows;
};

// Appends the row at the end; an existing row of the same name stays first.
// A null parameter is ignored.
void AddTextParameter(CTextParameterTable& table, const std::string& name, std::unique_ptr<CTextParameter> parameter);

class CStringTextParameter : public CTextParameter
{
public:
    explicit CStringTextParameter(std::string value) : m_Value(std::move(value)) {}
    std::unique_ptr<CTextParameter> Clone() const override;
    std::string ToText(const CTextFormat& requested) const override;
    // The leading decimal integer (white space and one sign allowed; 0 without
    // digits; saturated at the ends of the 32-bit range).
    std::int32_t ToInteger() const override;

private:
    std::string m_Value;
};

class CIntTextParameter : public CTextParameter
{
public:
    explicit CIntTextParameter(std::int32_t value) : m_Value(value) {}
    std::unique_ptr<CTextParameter> Clone() const override;
    // Singular only for exactly 1; plural for every other value, 0 included.
    CTextFormat GetGrammaticalFormat(const CTextFormat& requested) const override;
    std::string ToText(const CTextFormat& requested) const override;
    std::int32_t ToInteger() const override { return m_Value; }

private:
    std::int32_t m_Value;
};

// A nested text: the entry it names and its own copy of that text's parameters.
class CLocalisedTextParameter : public CTextParameter
{
public:
    CLocalisedTextParameter(CTextEntry* entry, CTextParameterTable parameters)
        : m_Entry(entry), m_Parameters(std::move(parameters))
    {
    }
    std::unique_ptr<CTextParameter> Clone() const override;
    // The grammar of the variant chosen for the requested format when that
    // variant is one piece (a marked word passes its number, case and gender);
    // otherwise all zero.
    CTextFormat GetGrammaticalFormat(const CTextFormat& requested) const override;
    // The nested text rendered for the requested format.
    std::string ToText(const CTextFormat& requested) const override;
    std::int32_t ToInteger() const override { return 0; }

private:
    CTextEntry* m_Entry;
    CTextParameterTable m_Parameters;
};
