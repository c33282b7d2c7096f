#pragma once
// The drawing tools of the battle plan window and their state: the current
// tool, the chosen option of each, the select tool's press, the text tool's
// text, rotation and size, and the option lists of the four tools that
// have them, read from the tool settings file. The colour options give the
// plan palette every plan's arrows, borders and icons are drawn in.

#include "screens/battle_plan_tool_options.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CReader;

class CBattlePlanToolSettings
{
public:
    enum ETool : int
    {
        TOOL_SELECT = 0,
        TOOL_ARROWS = 1,
        TOOL_BORDERS = 2,
        TOOL_ICONS = 3,
        TOOL_COLORS = 4,
        TOOL_TEXT = 5,
        TOOL_ERASE = 6,
        TOOL_COUNT = 7,
    };
    // The settings file in the battle plans' content folder.
    static constexpr const char* FILE_NAME = "bp_settings.txt";

    CBattlePlanToolSettings();
    ~CBattlePlanToolSettings();
    CBattlePlanToolSettings(const CBattlePlanToolSettings&) = delete;
    CBattlePlanToolSettings& operator=(const CBattlePlanToolSettings&) = delete;

    // Reads the settings file; false, reading nothing, when the path is
    // empty or names no file.
    bool Load(const std::string& path);
    // Reads the members of a settings file from the reader to its end.
    void Read(CReader& reader);
    // The plan palette from the colour options, in their order.
    void BuildPalette() const;

    // For tools 1 to 4; none, empty or 0 for the others.
    const CBattlePlanToolOption* GetCurrentOption() const;
    std::string GetToolIcon(int tool) const;
    int GetOptionCount(int tool) const;
    const CBattlePlanToolOption* GetOption(int index, int tool) const;

    int GetCurrentTool() const { return m_CurrentTool; }
    void SetCurrentTool(int tool) { m_CurrentTool = tool; }
    int GetChosenOption(int tool) const;
    void SetChosenOption(int tool, int option);

    bool IsPressActive() const { return m_PressActive; }
    void SetPressActive(bool active) { m_PressActive = active; }
    float GetPressX() const { return m_PressX; }
    float GetPressY() const { return m_PressY; }
    void SetPressPoint(float x, float y)
    {
        m_PressX = x;
        m_PressY = y;
    }
    bool IsTextReady() const { return m_TextReady; }
    void SetTextReady(bool ready) { m_TextReady = ready; }
    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    float GetRotation() const { return m_Rotation; }
    void SetRotation(float rotation) { m_Rotation = rotation; }
    float GetTextSize() const { return m_TextSize; }
    void SetTextSize(float size) { m_TextSize = size; }

private:
    using TOptions = std::vector<std::unique_ptr<CBattlePlanToolOption>>;

    // The lists and icon of tools 1 to 4 (tool 4 holds the colours).
    TOptions* FindOptions(int tool);
    const TOptions* FindOptions(int tool) const;
    const std::string* FindIcon(int tool) const;
    void ReadTool(CReader& reader, int tool);
    std::unique_ptr<CBattlePlanToolOption> MakeOption(int tool) const;

    int m_CurrentTool = TOOL_SELECT;
    std::array<int, TOOL_COUNT> m_ChosenOptions{};
    bool m_PressActive = false;
    float m_PressX = 0.0f;
    float m_PressY = 0.0f;
    TOptions m_ColorOptions;
    TOptions m_ArrowOptions;
    TOptions m_BorderOptions;
    TOptions m_IconOptions;
    std::array<std::string, TOOL_COUNT> m_ToolIcons;
    bool m_TextReady = false;
    std::string m_Text;
    float m_Rotation = 0.0f;
    float m_TextSize = 2.0f;
};
