#include "app/app_resources.h"

#include <QResource>

// Generated at build time from the compiled bundle.
extern const unsigned char resourceBundleData[];

void registerResources()
{
    QResource::registerResource(resourceBundleData);
}
