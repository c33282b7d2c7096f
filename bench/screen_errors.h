#pragma once
// A logger that counts the error lines written while a map screen is built
// and drawn, printing the first five.

#include "platform/log.h"

#include <cstdio>
#include <string>

namespace bench
{
class CScreenErrors : public CLogger
{
public:
    void Log(unsigned category, const std::string&, int, const std::string& text) override
    {
        if (category != LOG_CATEGORY_ERROR && category != LOG_CATEGORY_VALKENRATH_ERROR)
            return;
        if (++m_Errors <= 5)
            std::printf("error line: %s", text.c_str());
    }
    int m_Errors = 0;
};
} // namespace bench
