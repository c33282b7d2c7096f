#pragma once
// One korvane-sim machine of a test, with a user folder of its own in the
// test's work folder; its output goes to <name>.out there. A process still
// running when the test ends is stopped.

#include "support/child_process.h"

#include <filesystem>
#include <string>

class CSimProcess : public CChildProcess
{
public:
    CSimProcess(const std::filesystem::path& work, const std::string& name, const std::string& arguments)
        : CChildProcess("'" + std::string(KORVANE_SIM_PATH) + "' --userdir '" + (work / ("user_" + name)).string() +
                            "' " + arguments,
                        work / (name + ".out"))
    {
    }
};
