#include "app/app_resources.h"
#include "app/main_window.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    registerResources();
    runMain(argc, argv);
    // Scan tasks may still be blocked in the listing program or waiting for
    // the GUI thread; destructors of globals and of Qt would wait for them or
    // pull objects out from under them, so the process ends here at once.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}
