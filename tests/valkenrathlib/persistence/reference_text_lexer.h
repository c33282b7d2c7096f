/*
 * Turns script bytes into tokens one character at a time, without any shortcut. NextToken skips
 * spaces and notes, then returns a quoted string, a one-character token or a word, and sets the
 * type, text and line that the getters report. All input passes through GetChar, which alone
 * counts lines and delivers a pushed-back character again. Both NextToken and Quoted rely on this
 * when they read one character too far.
 */
#pragma once
// The text lexer as it was first written: one character at a time through a
// stream's rules (a newline counts once the character after it is read, a
// pushed-back character is delivered again), keywords looked up in the shared
// tree. The tests keep it as the reference the fast lexer must agree with.

#include "persistence/keyword_table.h"
#include "persistence/token.h"

#include <string>
#include <string_view>

namespace script_test
{
// Holds only a view, so the bytes must outlive the lexer.
class CReferenceTextLexer
{
public:
    explicit CReferenceTextLexer(std::string_view bytes) : m_Bytes(bytes) {}

    // The next token; false at the end of the input.
    bool NextToken()
    {
        for (;;)
        {
            int c = GetChar();
            while (IsSpace(c))
                c = GetChar();
            if (c == END)
                return End();
            if (c == '!' || c == '#' || c == ';')
            {
                do
                    c = GetChar();
                while (c != '\n' && c != END);
                if (c == END)
                    return End();
                // The newline that ended the note is still the current character, so the next
                // GetChar counts it.
                continue;
            }
            if (c == '"')
                return Quoted();
            // Works as a test only because TOKEN_NO_TOKEN is zero.
            if (const int single = SingleId(c))
            {
                m_Type = single;
                m_Text.assign(1, static_cast<char>(c));
                return true;
            }
            m_Text.assign(1, static_cast<char>(c));
            for (c = GetChar(); c != END && !IsSpace(c) && !IsDelimiter(c); c = GetChar())
                m_Text += static_cast<char>(c);
            // In a=1 the = ends the word but is a token itself, so it must come again. A space is
            // simply dropped.
            if (c != END && !IsSpace(c))
                m_PushBack = true;
            m_Type = Classify(m_Text);
            return true;
        }
    }

    int GetType() const { return m_Type; }
    const std::string& GetText() const { return m_Text; }
    int GetLine() const { return m_Line; }

private:
    // Bytes are read as unsigned char, 0 to 255, so none can equal this.
    static constexpr int END = -1;

    static bool IsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    static int SingleId(int c)
    {
        switch (c)
        {
        case '=': return TOKEN_EQUALS;
        case '{': return TOKEN_OPEN_BRACE;
        case '}': return TOKEN_CLOSE_BRACE;
        case '(': return TOKEN_OPEN_PAREN;
        case ')': return TOKEN_CLOSE_PAREN;
        case ',': return TOKEN_COMMA;
        default: return TOKEN_NO_TOKEN;
        }
    }

    static bool IsDelimiter(int c) { return SingleId(c) != TOKEN_NO_TOKEN || c == '"' || c == '!' || c == '#' || c == ';'; }

    static int Classify(const std::string& word)
    {
        const char first = word[0];
        // Only the first character decides here, so 12abc is a number too.
        if ((first >= '0' && first <= '9') || first == '-')
            return TOKEN_NUMBER;
        if (const int keyword = FindKeyword(word))
            return keyword;
        if (first != '.')
            return TOKEN_STRING;
        // After a leading point every character counts: .5 is a number, .5a a string.
        for (const char c : word)
            if (!((c >= '0' && c <= '9') || c == '.' || c == '-'))
                return TOKEN_STRING;
        return TOKEN_NUMBER;
    }

    int GetChar()
    {
        // Pushed-back characters are never spaces, so no newline is counted twice.
        if (m_Current == '\n')
            ++m_Line;
        if (m_PushBack)
        {
            m_PushBack = false;
            return m_Current;
        }
        m_Current = m_Position < m_Bytes.size() ? static_cast<unsigned char>(m_Bytes[m_Position++]) : END;
        return m_Current;
    }

    bool Quoted()
    {
        m_Text.clear();
        for (;;)
        {
            const int c = GetChar();
            if (c == END)
                break;
            if (c == '"')
            {
                // Two quotes inside a string stand for one; a single quote ends it. A string still
                // open at the end of the input is delivered with what was read.
                const int next = GetChar();
                if (next == '"')
                {
                    m_Text += '"';
                    continue;
                }
                if (next != END && !IsSpace(next))
                    m_PushBack = true;
                break;
            }
            m_Text += static_cast<char>(c);
        }
        m_Type = TOKEN_STRING;
        return true;
    }

    bool End()
    {
        m_Type = TOKEN_END_OF_INPUT;
        m_Text.clear();
        return false;
    }

    std::string_view m_Bytes;
    size_t m_Position = 0;
    int m_Current = 0;
    bool m_PushBack = false;
    int m_Line = 1;
    int m_Type = TOKEN_NO_TOKEN;
    std::string m_Text;
};
} // namespace script_test
