#pragma once

#include "views/app.h"

#include <memory>

class QKeyEvent;

std::unique_ptr<App> buildMainWindow();
void onMainKeyPress(App& app, QKeyEvent* event, const std::function<void(QKeyEvent*)>& base);
// The program entry; returns the exit status (always 0).
int runMain(int argc, char** argv);
