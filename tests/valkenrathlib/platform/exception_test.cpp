#include "platform/exception.h"

#include <gtest/gtest.h>

TEST(Exception, Text)
{
    EXPECT_EQ(CFileException("file.cpp", 12, "").GetText(), "Exception in: file.cpp, line: 12. Description: ");
    EXPECT_EQ(CClockException("clock.cpp", -3, "Clock rate is zero!").GetText(),
              "Exception in: clock.cpp, line: -3. Description: Clock rate is zero!");
}

TEST(Exception, CatchSitesTakeOnlyTheirSubclass)
{
    bool caughtAsFile = false;
    try
    {
        try
        {
            throw CTcpException("tcp.cpp", 1, "refused", 111);
        }
        catch (const CFileException&)
        {
            caughtAsFile = true;
        }
    }
    catch (const CTcpException& e)
    {
        EXPECT_EQ(e.GetErrorCode(), 111);
    }
    EXPECT_FALSE(caughtAsFile);
}
