#pragma once

#include "store/yaml_document.h"

#include <QString>

// A scalar's text with every character it holds. QString::fromUtf8 takes a
// U+FEFF at the start for a byte order mark and drops it, so a text that
// starts with one would lose it at every load.
QString yamlFullText(const YamlScalar& scalar);
// readYamlText that keeps a U+FEFF at the start.
bool readYamlFullText(const YamlScalar& scalar, QString* value);
