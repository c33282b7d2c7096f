#pragma once
// The profile tree: named timing records for the debugging display, one
// static root with children by name. A node adds up the ticks of the
// high-resolution counter spent in its timed calls; the frequency, the
// counter's ticks per second, is read when the first call is timed.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CProfileNode
{
public:
    CProfileNode(std::string name, CProfileNode* parent);
    CProfileNode(const CProfileNode&) = delete;
    CProfileNode& operator=(const CProfileNode&) = delete;

    // The root: empty name, no parent, made at program start.
    static CProfileNode& GetRoot();
    // Ticks per second of the counter; 0 until a call has been timed.
    static std::uint64_t GetFrequency();
    static void SetFrequency(std::uint64_t ticksPerSecond);

    // The child of that name, made on first use.
    CProfileNode& GetChild(const std::string& name);
    const std::map<std::string, std::unique_ptr<CProfileNode>>& GetChildren() const { return m_Children; }
    // Clears every child's children, then the children.
    void ClearChildren();
    void AddCall(std::uint64_t ticks);

    // elapsed / calls / frequency; 0 without calls or frequency.
    long double GetAverageSeconds() const;
    // elapsed / frequency; 0 without frequency.
    long double GetTotalSeconds() const;
    const std::string& GetName() const { return m_Name; }
    CProfileNode* GetParent() const { return m_Parent; }
    std::uint64_t GetElapsed() const { return m_Elapsed; }
    std::uint64_t GetCalls() const { return m_Calls; }

private:
    std::string m_Name;
    std::uint64_t m_Elapsed = 0;
    std::uint64_t m_Calls = 0;
    std::map<std::string, std::unique_ptr<CProfileNode>> m_Children;
    CProfileNode* m_Parent;
};

// Times its own lifetime into the node on the monotonic counter.
class CProfileScope
{
public:
    explicit CProfileScope(CProfileNode& node);
    ~CProfileScope();
    CProfileScope(const CProfileScope&) = delete;
    CProfileScope& operator=(const CProfileScope&) = delete;

private:
    CProfileNode& m_Node;
    std::int64_t m_Start = 0;
    bool m_Started = false;
};
