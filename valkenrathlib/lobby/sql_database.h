#pragma once
// The lobby server's database object: runs one SQL statement at a time and
// gives its rows as texts. Every value of a statement is a bound parameter
// ($1, $2 ... in the text), never written into the text. A statement that
// fails throws CDatabaseException.

#include "lobby/query_result.h"

#include <cstdint>
#include <string>
#include <vector>

class CSqlValue
{
public:
    CSqlValue(std::string text) : m_Text(std::move(text)) {}
    CSqlValue(const char* text) : m_Text(text) {}
    CSqlValue(std::int64_t number) : m_IsNumber(true), m_Number(number), m_Text(std::to_string(number)) {}
    CSqlValue(int number) : CSqlValue(static_cast<std::int64_t>(number)) {}

    bool IsNumber() const { return m_IsNumber; }
    std::int64_t GetNumber() const { return m_Number; }
    const std::string& GetText() const { return m_Text; }

private:
    bool m_IsNumber = false;
    std::int64_t m_Number = 0;
    std::string m_Text;
};

class CSqlDatabase
{
public:
    enum class EDialect
    {
        SQLITE,
        POSTGRES,
    };

    virtual ~CSqlDatabase() = default;
    virtual CQueryResult Query(const std::string& statement, const std::vector<CSqlValue>& values = {}) = 0;
    virtual EDialect GetDialect() const = 0;

    // The process-wide object the lobby server runs its statements on.
    static CSqlDatabase* GetInstance();
    static void SetInstance(CSqlDatabase* database);
};
