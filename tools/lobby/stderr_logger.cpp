// The lobby programs' log.

#include "stderr_logger.h"

#include <iostream>

void CStderrLogger::Log(unsigned, const std::string&, int, const std::string& text)
{
    std::string shown = text;
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r'))
        shown.pop_back();
    std::cerr << shown << '\n' << std::flush;
}
