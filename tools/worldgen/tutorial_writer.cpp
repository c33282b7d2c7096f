// The tutorial's windows, chapters and texts. The chapters lead the great
// powers that hold land in the world (the first landed country where none
// does) and start on dates the history covers; each page's trigger holds a
// day or two after the page before, so a chapter runs through by itself in
// a few days when nobody presses Next.

#include "worldgen/tutorial_writer.h"

#include "worldgen/gui_block.h"

#include <string>

namespace tutorial_gui
{
using namespace gui_block;

// The menu bar's small button, drawn at its own 72 x 24.
constexpr const char* BUTTON_SPRITE = "GFX_menubar_button";
constexpr int TEXT_WIDTH = 360;
constexpr int TEXT_HEIGHT = 300;
constexpr int TASK_WIDTH = 300;
constexpr int TASK_HEIGHT = 120;
constexpr int BUTTON_WIDTH = 72;
constexpr int BUTTON_HEIGHT = 24;

// A panel with its background element named "background", as the pages
// give it the exclusive setting.
CGuiBlock PanelWindow(const std::string& name, int x, int y, int width, int height)
{
    CGuiBlock window = Window(name, x, y, width, height, nullptr, false);
    window.Quoted("background", "background");
    window.Add(CGuiBlock("guiButtonType", "background").Quoted("spriteType", PANEL_SPRITE));
    return window;
}

CGuiBlock TextWindow()
{
    CGuiBlock window = PanelWindow(TUTORIAL_TEXT_WINDOW, 640, 80, TEXT_WIDTH, TEXT_HEIGHT);
    for (int line = 1; line <= 10; ++line)
        window.Add(Text("Text" + std::to_string(line), 12, 8 + (line - 1) * 24, TEXT_WIDTH - 24, 20, "",
                        line == 1 ? LABEL_FONT : SMALL_FONT));
    window.Add(LabelledButton("NextButton", BUTTON_SPRITE, TEXT_WIDTH - BUTTON_WIDTH - 12,
                              TEXT_HEIGHT - BUTTON_HEIGHT - 8, BUTTON_WIDTH, BUTTON_HEIGHT, "TUTORIAL_NEXT"));
    return window;
}

// The task, its hint (lower) and the task done share one form: the page
// finds the buttons it attaches by name in each.
CGuiBlock TaskWindow(const char* name, int y)
{
    CGuiBlock window = PanelWindow(name, 640, y, TASK_WIDTH, TASK_HEIGHT);
    window.Add(Text("Text1", 12, 8, TASK_WIDTH - 24, 60, ""));
    const int buttonY = TASK_HEIGHT - BUTTON_HEIGHT - 8;
    const int step = BUTTON_WIDTH + 8;
    window.Add(LabelledButton("NextButton", BUTTON_SPRITE, 8, buttonY, BUTTON_WIDTH, BUTTON_HEIGHT, "TUTORIAL_NEXT"));
    window.Add(LabelledButton("HintButton", BUTTON_SPRITE, 8 + step, buttonY, BUTTON_WIDTH, BUTTON_HEIGHT,
                              "TUTORIAL_HINT"));
    window.Add(LabelledButton("CloseButton", BUTTON_SPRITE, 8 + 2 * step, buttonY, BUTTON_WIDTH, BUTTON_HEIGHT,
                              "TUTORIAL_CLOSE"));
    return window;
}

CGuiBlock MarkerWindow()
{
    CGuiBlock window = PanelWindow(TUTORIAL_MARKER_WINDOW, 400, 300, 48, 48);
    window.Add(Text("Text1", 4, 16, 40, 16, "TUTORIAL_MARKER", SMALL_FONT, "centre"));
    return window;
}
} // namespace tutorial_gui

namespace
{
constexpr const char* GREAT_POWERS[] = {"GER", "ENG", "SOV", "USA", "JAP", "FRA", "ITA"};
constexpr const char* MAP_MODES[] = {"terrain", "political", "diplomacy", "region", "culture", "theatre", "strength"};
// In the order the text pages open them, four a page: the first chapter's
// second page opens the diplomacy screen.
constexpr const char* PANELS[] = {
    "diplomacy",  "overview",   "economy",    "policies",   "close_all",   "court",      "military",
    "leader",     "industry",   "div_designer", "technology", "politics",  "intel",      "div_designer_armor",
    "peace",      "message_log", "outliner",  "ledger",     "build_army",  "build_navy", "build_buildings",
    "cot",        "send_spies",
};
constexpr int PANELS_PER_PAGE = 4;
// The chapters' dates: the first start, and the later campaigns' ones.
constexpr const char* DATES[] = {"1936.1.1", "1936.1.1", "1936.1.1", "1939.1.1", "1936.1.1", "1941.1.1"};
constexpr const char* DATE_PREFIXES[] = {"1936.1.", "1936.1.", "1936.1.", "1939.1.", "1936.1.", "1941.1."};
constexpr int PAGES_PER_CHAPTER = 3;

const SWorldCountry* ChapterCountry(int number, const std::vector<SWorldCountry>& countries)
{
    std::vector<const SWorldCountry*> landed;
    for (const char* tag : GREAT_POWERS)
        for (const SWorldCountry& country : countries)
            if (country.m_Tag == tag && !country.m_Provinces.empty())
                landed.push_back(&country);
    if (landed.empty())
        for (const SWorldCountry& country : countries)
            if (!country.m_Provinces.empty())
            {
                landed.push_back(&country);
                break;
            }
    return landed.empty() ? nullptr : landed[static_cast<std::size_t>(number - 1) % landed.size()];
}

std::string Key(int chapter, int page, const char* part)
{
    return "TUTORIAL_" + std::to_string(chapter) + "_" + std::to_string(page) + "_" + part;
}

std::string Trigger(int chapter, int page)
{
    // The first page of each chapter waits for Next; the others end by
    // themselves on the page's day.
    if (page == 1)
        return "";
    return "\t\ttrigger = { date = " + std::string(DATE_PREFIXES[chapter - 1]) + std::to_string(1 + page) + " }\n";
}

// A text page: its texts, the camera and the map, panels and a marker window.
std::string TextPage(int chapter, int page, int province)
{
    std::string text = "page = {\n";
    text += Trigger(chapter, page);
    text += "\t\ttext1 = " + Key(chapter, page, "TITLE") + "\n";
    text += "\t\ttext2 = " + Key(chapter, page, "TEXT") + "\n";
    const int mode = (chapter * PAGES_PER_CHAPTER + page) % static_cast<int>(std::size(MAP_MODES));
    text += std::string("\t\tmapmode = ") + MAP_MODES[mode] + "\n";
    if (page == 1)
    {
        text += "\t\tgoto = " + std::to_string(province) + "\n";
        text += "\t\tzoom = 1500\n";
    }
    if (page == 2)
    {
        text += "\t\tselect_province = " + std::to_string(province) + "\n";
        text += "\t\twindow = " + std::string(TUTORIAL_MARKER_WINDOW) + "\n";
        text += "\t\ttext = TUTORIAL_MARKER\n";
        text += "\t\twindow_position = { 300 200 }\n";
        text += "\t\twindow_size = { 48 48 }\n";
        text += "\t\ttutorial_window_position = { 620 60 }\n";
        text += "\t\ttutorial_window_size = { 380 300 }\n";
    }
    if (page == 3)
    {
        text += "\t\tselect_units = " + std::to_string(province) + "\n";
        text += "\t\tclose_window = all\n";
    }
    // The text pages after the first take the panels in turn.
    if (page > 1)
    {
        const int share = chapter == 1 ? page - 2 : chapter - 1;
        const int count = static_cast<int>(std::size(PANELS));
        for (int at = share * PANELS_PER_PAGE; at < count && at < (share + 1) * PANELS_PER_PAGE; ++at)
        {
            const char* key = at % 3 == 0 ? "panel" : at % 3 == 1 ? "domestic_panel" : "province_panel";
            text += std::string("\t\t") + key + " = " + PANELS[at] + "\n";
        }
    }
    return text + "\t}\n";
}

// An interactive page: the task, its hint and the task done, with the
// player's country as a parameter of the task's text.
std::string TaskPage(int chapter, int page)
{
    std::string text = "page = {\n\t\tinteractive = yes\n";
    text += Trigger(chapter, page);
    const char* parts[] = {"TASK", "HINT", "DONE"};
    for (int window = 0; window < 3; ++window)
    {
        text += std::string("\t\twindow = ") + TUTORIAL_TASK_WINDOWS[window] + "\n";
        text += "\t\ttext = " + Key(chapter, page, parts[window]) + "\n";
    }
    text += "\t\targs = { COUNTRY = TUTORIAL_ARG_COUNTRY DAYS = TUTORIAL_ARG_DAYS }\n";
    return text + "\t}\n";
}
} // namespace

std::string BuildTutorialGui()
{
    using namespace tutorial_gui;
    std::vector<CGuiBlock> types = {TextWindow()};
    // The task, its hint below it and the task done below that.
    const int places[] = {100, 100 + TASK_HEIGHT + 10, 100 + 2 * (TASK_HEIGHT + 10)};
    for (int task = 0; task < 3; ++task)
        types.push_back(TaskWindow(TUTORIAL_TASK_WINDOWS[task], places[task]));
    types.push_back(MarkerWindow());
    return WriteGuiTypes(types);
}

// Chapter 1 opens the screens without touching the game; chapter 2 runs its
// tasks; the later chapters mix both, and chapter 6's first page sets a
// country flag when it opens. The exclusive key after the first page leaves
// that page the earlier default.
std::string BuildTutorialChapter(int number, const std::vector<SWorldCountry>& countries)
{
    const SWorldCountry* country = ChapterCountry(number, countries);
    const int province = country != nullptr ? country->m_Capital : 1;
    std::string text = "title = TUTORIAL_" + std::to_string(number) + "_NAME\n";
    text += "desc = TUTORIAL_" + std::to_string(number) + "_DESC\n";
    text += std::string("tutorial_window = ") + TUTORIAL_TEXT_WINDOW + "\n";
    text += "country = " + (country != nullptr ? country->m_Tag : std::string("---")) + "\n";
    text += std::string("date = ") + DATES[number - 1] + "\n";
    for (int page = 1; page <= PAGES_PER_CHAPTER; ++page)
    {
        const bool task = (number == 2 && page > 1) || (number > 2 && page == 3);
        std::string block = task ? TaskPage(number, page) : TextPage(number, page, province);
        if (number == 6 && page == 1)
            block.insert(block.find('\n') + 1, "\t\teffect = { set_country_flag = tutorial_started }\n");
        text += block;
        if (page == 1)
            text += "exclusive = yes\n";
    }
    return text;
}

std::vector<SLocalisationRow> GetTutorialTextRows()
{
    std::vector<SLocalisationRow> rows = {
        {"TUTORIAL_NEXT", "Next"},
        {"TUTORIAL_HINT", "Hint"},
        {"TUTORIAL_CLOSE", "Close"},
        {"TUTORIAL_MARKER", "Here"},
        {"TUTORIAL_ARG_COUNTRY", "your country"},
        {"TUTORIAL_ARG_DAYS", "a few days"},
        {"TUTORIAL_CHAPTER_ERRORS", "Chapter not read whole"},
        {"TUTORIAL_CHAPTER_ERRORS_DESC", "Chapter $NUMBER$ was read with $VALUE$ error(s): some of its pages may be "
                                         "missing or cut. The error log names them."},
    };
    const char* chapterNames[] = {"The map", "Tasks", "The screens", "At war", "The economy", "Diplomacy"};
    for (int chapter = 1; chapter <= TUTORIAL_CHAPTER_COUNT; ++chapter)
    {
        const std::string stem = "TUTORIAL_" + std::to_string(chapter);
        rows.push_back({stem + "_NAME", chapterNames[chapter - 1]});
        rows.push_back({stem + "_DESC", std::string("Chapter ") + std::to_string(chapter) + ": " +
                                            chapterNames[chapter - 1]});
        for (int page = 1; page <= PAGES_PER_CHAPTER; ++page)
        {
            rows.push_back({Key(chapter, page, "TITLE"), "Page " + std::to_string(page)});
            rows.push_back({Key(chapter, page, "TEXT"), "Watch the map, then press Next."});
            rows.push_back({Key(chapter, page, "TASK"), "Lead $COUNTRY$ for $DAYS$."});
            rows.push_back({Key(chapter, page, "HINT"), "The clock runs at the top right."});
            rows.push_back({Key(chapter, page, "DONE"), "Done: press Next."});
        }
    }
    return rows;
}

std::vector<SGeneratedFile> BuildTutorialFiles(const std::vector<SWorldCountry>& countries)
{
    const std::string gui = BuildTutorialGui();
    std::vector<SGeneratedFile> files = {{TUTORIAL_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())}};
    for (int number = 1; number <= TUTORIAL_CHAPTER_COUNT; ++number)
    {
        const std::string chapter = BuildTutorialChapter(number, countries);
        files.push_back({"tutorial/chapter_" + std::to_string(number) + ".txt",
                         std::vector<std::uint8_t>(chapter.begin(), chapter.end())});
    }
    return files;
}
