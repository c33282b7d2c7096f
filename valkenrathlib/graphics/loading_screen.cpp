// The loading screen interface.

#include "graphics/loading_screen.h"

CLoadingScreen::~CLoadingScreen() = default;
