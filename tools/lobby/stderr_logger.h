#pragma once
// The lobby programs' log: one line on the standard error output for each
// line logged.

#include "platform/log.h"

class CStderrLogger : public CLogger
{
public:
    void Log(unsigned category, const std::string& file, int line, const std::string& text) override;
};
