#pragma once
// The pieces that a text template is made of: literal text, marked words,
// parameters, formatted parameters and agreement tags. A template renders as
// the concatenation of its pieces.

#include "text/text_format.h"

#include <memory>
#include <string>
#include <vector>

class CTextDatabase;
class CTextParameterTable;

class CTextPiece
{
public:
    virtual ~CTextPiece();
    virtual std::unique_ptr<CTextPiece> Clone() const = 0;
    virtual std::string Render(const CTextParameterTable& parameters, const CTextFormat& requested) const = 0;
    // All zero except for a marked word, which gives its own grammar.
    virtual CTextFormat GetGrammaticalFormat() const;
    // The text that parses back to this piece.
    virtual std::string GetSourceText() const = 0;
    // The parameter names the piece reads (parameter and formatted parameter pieces only).
    virtual void AddParameterNames(std::vector<std::string>& names) const;
};

class CLiteralTextPiece : public CTextPiece
{
public:
    explicit CLiteralTextPiece(std::string text) : m_Text(std::move(text)) {}
    std::unique_ptr<CTextPiece> Clone() const override;
    std::string Render(const CTextParameterTable& parameters, const CTextFormat& requested) const override;
    std::string GetSourceText() const override { return m_Text; }
    const std::string& GetText() const { return m_Text; }

private:
    std::string m_Text;
};

class CWordTextPiece : public CTextPiece
{
public:
    // The format's language is always 0.
    CWordTextPiece(std::string text, const CTextFormat& format);
    std::unique_ptr<CTextPiece> Clone() const override;
    std::string Render(const CTextParameterTable& parameters, const CTextFormat& requested) const override;
    CTextFormat GetGrammaticalFormat() const override { return m_Format; }
    // 0x80, the text, "|", the format's text form, 0x80; the text alone when
    // that form is empty.
    std::string GetSourceText() const override;
    const std::string& GetText() const { return m_Text; }

private:
    std::string m_Text;
    CTextFormat m_Format;
};

class CParameterTextPiece : public CTextPiece
{
public:
    explicit CParameterTextPiece(std::string name) : m_Name(std::move(name)) {}
    std::unique_ptr<CTextPiece> Clone() const override;
    // A missing parameter is logged and renders "NO_TEXT_FOR_KEY " + name.
    std::string Render(const CTextParameterTable& parameters, const CTextFormat& requested) const override;
    std::string GetSourceText() const override { return "$" + m_Name + "$"; }
    void AddParameterNames(std::vector<std::string>& names) const override { names.push_back(m_Name); }
    const std::string& GetName() const { return m_Name; }

private:
    std::string m_Name;
};

class CFormattedParameterTextPiece : public CTextPiece
{
public:
    CFormattedParameterTextPiece(std::string name, std::string format);
    std::unique_ptr<CTextPiece> Clone() const override;
    // The parameter printed with the format (see text/parameter_format.h); a
    // missing parameter renders as it does for a plain parameter piece.
    std::string Render(const CTextParameterTable& parameters, const CTextFormat& requested) const override;
    std::string GetSourceText() const override { return "$" + m_Name + ":" + m_Format + "$"; }
    void AddParameterNames(std::vector<std::string>& names) const override { names.push_back(m_Name); }
    const std::string& GetName() const { return m_Name; }
    const std::string& GetFormat() const { return m_Format; }

private:
    std::string m_Name;
    std::string m_Format;
};

// The text of another key rendered in the grammar of a parameter (an article
// or adjective that agrees with a noun).
class CAgreementTextPiece : public CTextPiece
{
public:
    CAgreementTextPiece(CTextDatabase* database, std::string key, std::string name);
    std::unique_ptr<CTextPiece> Clone() const override;
    // The key's entry (made, without variants, when absent) rendered with the
    // same parameters for (requested language, the parameter's number, case,
    // gender). A missing parameter renders as it does for a plain parameter piece.
    std::string Render(const CTextParameterTable& parameters, const CTextFormat& requested) const override;
    std::string GetSourceText() const override { return "$" + m_Key + "#" + m_Name + "$"; }
    const std::string& GetKey() const { return m_Key; }
    const std::string& GetName() const { return m_Name; }

private:
    CTextDatabase* m_Database;
    std::string m_Key;
    std::string m_Name;
};
