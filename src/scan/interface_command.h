#pragma once

#include "core/scanner.h"

// Runs the listing program in interface mode and parses its output.
InterfacesResult listInterfaces();
