#pragma once

#include "views/app.h"

#include <functional>
#include <memory>

class QKeyEvent;

// Loads the application image and makes it the program-wide icon.
void setupAppIcon();
std::unique_ptr<App> buildMainWindow();
// Arrow keys that no child consumed switch tabs, wrapping at both ends.
void onMainKeyPress(App& app, QKeyEvent* event, const std::function<void(QKeyEvent*)>& base);
// The program entry. Returns 0 once the window has been closed; the caller
// then ends the process without running global destructors, because scan
// tasks may still be blocked in the listing program or in a GUI hand-off.
int runMain(int argc, char** argv);
