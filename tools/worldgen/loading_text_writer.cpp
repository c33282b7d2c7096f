// The loading screen's texts of the sample world.

#include "worldgen/loading_text_writer.h"

// Returns a fixed table of keys and English texts, built anew on each call and independent of the
// world's data. The wording can change freely, but each key has to stay unique: LOADING_DATABASES
// and LOADING_DATABASES2 are separate rows with different texts.
std::vector<SLocalisationRow> GetLoadingTextRows()
{
    return {
        {"LOADING_DATABASES", "Loading databases..."},
        {"INIT_MAP_LOGIC", "Preparing the map..."},
        {"LOADING_DATABASES2", "Loading units, technologies and countries..."},
        {"LOADING_HISTORY", "Loading history..."},
        {"CREATING_CHKSUM", "Checking the data files..."},
        {"PROC_FLAGS", "Processing the flags..."},
        {"LOAD_FLAGS", "Loading the flags..."},
        {"LOADING_MAP_SPRITES", "Loading the map's sprites..."},
        {"LOADING_GUI_DEF", "Loading the interface..."},
        {"LOAD_EVENTS", "Loading the events..."},
        {"LOAD_GFX", "Loading the graphics..."},
        {"ADAPTING_HISTORY", "Adapting the history..."},
        {"LOADING_SOUNDS", "Loading the sounds..."},
    };
}
