#include "app/startup_settings.h"

#include "scan/command_scanner.h"

// Placeholder until start-up lands.
void loadAppSettings(App& app)
{
    app.Settings = std::make_shared<Settings>();
}

void selectInterface(App& app)
{
    app.Scanner = std::make_shared<CommandScanner>(QString());
}
