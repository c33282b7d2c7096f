/*
 * Stores where and why a failure was thrown and joins that into one text on request; the socket
 * variant adds an error code, which GetText leaves out.
 */
#include "platform/exception.h"

#include <utility>

CException::CException(std::string sourceFile, int line, std::string description)
    : m_Line(line), m_SourceFile(std::move(sourceFile)), m_Description(std::move(description))
{
}

CException::~CException() = default;

std::string CException::GetText() const
{
    return "Exception in: " + m_SourceFile + ", line: " + std::to_string(m_Line) + ". Description: " + m_Description;
}

CTcpException::CTcpException(std::string sourceFile, int line, std::string description, int errorCode)
    : CException(std::move(sourceFile), line, std::move(description)), m_ErrorCode(errorCode)
{
}
