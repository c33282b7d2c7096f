#pragma once
// Logging: every source file writes its lines through LOG(category). A line is
// handed to the process-wide logger when its stream is destroyed; the logger
// routes it by category to a log file or to the debugger output.

#include <sstream>
#include <string>

enum ELogCategory : unsigned
{
    LOG_CATEGORY_KERNEL_DEBUG = 0,
    LOG_CATEGORY_KERNEL_COARSE = 1,
    LOG_CATEGORY_KERNEL_FINE = 2,
    LOG_CATEGORY_KERNEL_RELEASE = 3,
    LOG_CATEGORY_METASERVER = 4,
    LOG_CATEGORY_RANDOM = 5,
    LOG_CATEGORY_SYSTEM_DEBUG = 257,
    LOG_CATEGORY_SYSTEM_COARSE = 258,
    LOG_CATEGORY_CLOCK_DEBUG = 260,
    LOG_CATEGORY_CLOCK_COARSE = 261,
    LOG_CATEGORY_CLOCK_FINE = 262,
    LOG_CATEGORY_SYSTEM_INTERFACE = 263,
    LOG_CATEGORY_MESSAGING_DEBUG = 769,
    LOG_CATEGORY_APPLICATION_DEBUG = 770,
    LOG_CATEGORY_VALKENRATH_ERROR = 4096,
    LOG_CATEGORY_TEXT_WARNINGS = 61453,
    LOG_CATEGORY_SETUP = 65536,
    LOG_CATEGORY_AI = 65537,
    LOG_CATEGORY_GAME = 65538,
    LOG_CATEGORY_COMBAT = 65539,
    LOG_CATEGORY_ERROR = 65540,
    LOG_CATEGORY_MEMORY = 65541,
    LOG_CATEGORY_TIMING = 65542,
};

// The logger interface: the router and every sink implement it.
class CLogger
{
public:
    virtual ~CLogger();
    virtual void Log(unsigned category, const std::string& file, int line, const std::string& text) = 0;
};

// Discards every line; stands in until the program installs the router.
class CNullLogger : public CLogger
{
public:
    void Log(unsigned category, const std::string& file, int line, const std::string& text) override;
};

// Hands each line to the sink routed for its category, or to the default sink.
class CLogRouter : public CLogger
{
public:
    void Log(unsigned category, const std::string& file, int line, const std::string& text) override;
};

// One log line in the making; the destructor emits it.
class CLogStream
{
public:
    CLogStream(const char* file, int line, unsigned category);
    CLogStream(const CLogStream&) = delete;
    CLogStream& operator=(const CLogStream&) = delete;
    ~CLogStream();

    template <typename T>
    CLogStream& operator<<(const T& value)
    {
        m_Text << value;
        return *this;
    }
    CLogStream& operator<<(std::ostream& (*manipulator)(std::ostream&))
    {
        m_Text << manipulator;
        return *this;
    }

private:
    std::ostringstream m_Text;
    const char* m_File;
    int m_Line;
    unsigned m_Category;
};

// Makes the stream of one line; installs the null logger when no logger is set.
CLogStream CreateLogStream(const char* file, int line, unsigned category);

#define LOG(category) CreateLogStream(__FILE__, __LINE__, (category))

struct SLogCategory
{
    unsigned m_Category;
    const char* m_Name;
};

// The router's table: a second route for a category replaces the first. The
// logging system owns every sink handed to it.
void SetLogRoute(unsigned category, CLogger* sink);
// Hands a sink to the logging system to keep until ResetLogging, routed or not.
void AdoptLogSink(CLogger* sink);
void SetDefaultLogSink(CLogger* sink);
void SetLogger(CLogger* logger);
void RegisterLogCategory(const SLogCategory* record);
// The registered name of a category, or null.
const char* GetLogCategoryName(unsigned category);

// Drops the logger, the routes and the sinks (tests, and the end of the program).
void ResetLogging();

// The part of a source path after its last separator ('\\' or '/').
std::string ReduceSourcePath(const std::string& file);
