#pragma once
// The base of the token sources of the data-script language: the text lexer
// and the binary lexer both deliver one token per NextToken, with a one-token
// push-back for the reader's peek.
//
// The current token is kept as an id and a view of its whole text; the
// CToken form (at most 255 characters) is made only when GetToken asks for it,
// so that reading does not copy every text twice.

#include <cstdint>
#include <string>
#include <string_view>

#include "persistence/token.h"

class CStream;

class CLexer
{
public:
    CLexer(CStream* stream, bool ownsStream);
    CLexer(const CLexer&) = delete;
    CLexer& operator=(const CLexer&) = delete;
    // Deletes the stream when the lexer owns it.
    virtual ~CLexer();

    // Reads the next token into the current token: true when one was read,
    // false at the end of the input (and on every call after it). With the
    // push-back flag set, clears it and answers the last result again.
    virtual bool NextToken() = 0;
    virtual bool IsBinary() const = 0;
    // Takes the next token when it is "=" and answers true; answers false,
    // taking nothing, when it is not or the lexer cannot tell cheaply. The
    // current token stays what it was: a reader that only steps over the "="
    // between a key and its value needs no token made for it.
    virtual bool TakeEquals();
    // The line of the last character read, for messages.
    virtual int GetLine() const;

    // The stream's path: the file's path for a lexer made over a file.
    const std::string& GetPath() const;
    CStream* GetStream() const { return m_Stream; }

    // The current token.
    int GetTokenType() const { return m_Type; }
    // The whole text, however long. Valid until the next token is read, or
    // for as long as the lexer lives when IsTokenTextStable says so.
    std::string_view GetTokenText() const
    {
        if (m_TextPending) [[unlikely]]
            MakePendingText();
        return m_Text;
    }
    std::string_view GetFullText() const { return GetTokenText(); }
    bool IsTokenTextStable() const { return m_TextStable; }
    void SetTokenType(int type)
    {
        m_Type = type;
        m_TokenStale = true;
    }
    // The current token as a CToken: the id and at most 255 characters of the text.
    const CToken& GetToken() const;
    // The value of a current token that the binary form carries as a whole
    // number (a 32-bit integer, signed or not, or a 64-bit fixed-point raw
    // value); its text is that value in decimal digits. False, leaving value
    // unchanged, for every other token: decimals and all text input.
    bool GetWholeNumber(std::int64_t& value) const
    {
        if (!m_WholeNumber)
            return false;
        value = m_WholeValue;
        return true;
    }

    bool GetLastResult() const { return m_LastResult; }
    bool IsPushedBack() const { return m_PushBack; }
    // The next NextToken delivers the current token again.
    void SetPushBack(bool pushBack) { m_PushBack = pushBack; }

    // True once the input was found malformed (a binary value cut short, an id
    // that no writer makes); NextToken then answers end of input. Text input
    // is never malformed at this level.
    bool HasFailed() const { return m_Failed; }

    // Builds the keyword table when that has not happened yet and clears the
    // current token. Every lexer does this as it is made.
    void InitTokenTable();
    // Makes the name of a data-defined object a keyword; see AddDynamicKeyword.
    static int AddDynamicToken(std::string_view name);

protected:
    // stable: the text lives as long as the lexer (its input or static texts).
    void SetCurrent(int type, std::string_view text, bool stable)
    {
        m_Type = type;
        m_Text = text;
        m_TextStable = stable;
        m_TextPending = false;
        m_TokenStale = true;
        m_WholeNumber = false;
    }
    // A current token whose text MakeText gives when it is first asked for
    // (a number of the binary form, which few readers want as a text); the
    // text is valid until the next token is read.
    void SetCurrentWithoutText(int type)
    {
        m_Type = type;
        m_TextStable = false;
        m_TextPending = true;
        m_TokenStale = true;
        m_WholeNumber = false;
    }
    // The same for a whole number, whose value GetWholeNumber gives; MakeText
    // must give its decimal digits.
    void SetCurrentWholeNumber(int type, std::int64_t value)
    {
        SetCurrentWithoutText(type);
        m_WholeNumber = true;
        m_WholeValue = value;
    }
    // The text of a token set without one.
    virtual std::string_view MakeText() const;

    CStream* m_Stream;
    bool m_OwnsStream;
    bool m_LastResult = false;
    bool m_PushBack = false;
    bool m_Failed = false;

private:
    void MakePendingText() const;

    int m_Type = TOKEN_NO_TOKEN;
    mutable std::string_view m_Text{""};
    bool m_TextStable = true;
    mutable bool m_TextPending = false;
    mutable bool m_TokenStale = false;
    bool m_WholeNumber = false;
    std::int64_t m_WholeValue = 0;
    mutable CToken m_Token;
};
