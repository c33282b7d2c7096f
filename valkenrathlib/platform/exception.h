#pragma once
// The engine's exceptions: a failure that cannot be handled where it happens is
// thrown with the source file and line of the throw and a description. Catch
// sites name the subclass they handle.

#include <string>

class CException
{
public:
    CException(std::string sourceFile, int line, std::string description);
    virtual ~CException();

    // "Exception in: <file>, line: <line>. Description: <description>"
    virtual std::string GetText() const;

    const std::string& GetSourceFile() const { return m_SourceFile; }
    int GetLine() const { return m_Line; }
    const std::string& GetDescription() const { return m_Description; }

private:
    int m_Line;
    std::string m_SourceFile;
    std::string m_Description;
};

#define VALKENRATH_EXCEPTION(Name)                                                                 \
    class Name : public CException                                                                 \
    {                                                                                              \
    public:                                                                                        \
        using CException::CException;                                                              \
    }

VALKENRATH_EXCEPTION(CFileException);
VALKENRATH_EXCEPTION(CSoundException);
VALKENRATH_EXCEPTION(CChoiceException);
VALKENRATH_EXCEPTION(CDatabaseException);
VALKENRATH_EXCEPTION(CComInitException);
VALKENRATH_EXCEPTION(CThreadException);
VALKENRATH_EXCEPTION(CClockException);

#undef VALKENRATH_EXCEPTION

// A failed socket call, with the socket error it gave.
class CTcpException : public CException
{
public:
    CTcpException(std::string sourceFile, int line, std::string description, int errorCode);
    int GetErrorCode() const { return m_ErrorCode; }

private:
    int m_ErrorCode;
};
