#pragma once
// A text template: the pieces one variant of a text is made of, parsed once
// from the cell syntax when the tables are loaded, so rendering never parses.
//
// Cell syntax: plain text; a word between two word marks (the bytes 0x80 or
// 0xBD), optionally followed by "|" and grammar words ("\x80" "men|PLURAL"
// "\x80"); "$NAME$" for a parameter; "$NAME:%d$" or "$NAME:%s$" for a
// formatted parameter; "$KEY#NAME$" for the text of KEY in the grammar of
// parameter NAME. A backslash keeps the next character from being a mark
// (both stay in the text). Every other byte, the colour (0xA7) and icon (0xA3)
// escape bytes included, is plain text.

#include <memory>
#include <string>
#include <vector>

class CTextDatabase;
class CTextFormat;
class CTextParameterTable;
class CTextPiece;

class CTextTemplate
{
public:
    static constexpr char WORD_MARK = '\x80';
    static constexpr char GRAMMAR_MARK = '\xBD';

    explicit CTextTemplate(CTextDatabase* database = nullptr);
    CTextTemplate(const CTextTemplate& other);
    CTextTemplate& operator=(const CTextTemplate& other);
    CTextTemplate(CTextTemplate&&) noexcept;
    CTextTemplate& operator=(CTextTemplate&&) noexcept;
    ~CTextTemplate();

    // Never fails: a tag left open at the end becomes literal text and is
    // logged; a format tag whose format does not begin with "%" becomes the
    // literal "UNKNOWN TEXT FORMAT".
    static CTextTemplate Parse(const std::string& text, CTextDatabase* database);

    std::string Render(const CTextParameterTable& parameters, const CTextFormat& requested) const;
    // The names of the parameter and formatted parameter pieces, in order,
    // duplicates included.
    std::vector<std::string> GetParameterNames() const;
    // The text that parses back to the same pieces.
    std::string GetSourceText() const;

    void AddPiece(std::unique_ptr<CTextPiece> piece);
    std::size_t GetPieceCount() const { return m_Pieces.size(); }
    const CTextPiece& GetPiece(std::size_t index) const { return *m_Pieces[index]; }
    CTextDatabase* GetDatabase() const { return m_Database; }

private:
    CTextDatabase* m_Database;
    std::vector<std::unique_ptr<CTextPiece>> m_Pieces;
};
