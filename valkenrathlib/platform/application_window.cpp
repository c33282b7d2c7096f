// The application's window interface.

#include "platform/application_window.h"

CWindowMessageHandler::~CWindowMessageHandler() = default;
CApplicationWindow::~CApplicationWindow() = default;
