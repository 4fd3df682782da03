#pragma once

#include "core/error.h"

#include <QByteArray>
#include <yaml-cpp/node/node.h>

// The deepest nesting of sequences and mappings that a document may have.
// The YAML library parses nested collections recursively, so a document
// nested thousands deep could otherwise exhaust the stack.
inline constexpr int maxYamlDepth = 64;

// Parses the first document of text. Never throws: syntax errors and
// documents nested deeper than maxYamlDepth come back as an error.
Error parseYamlDocument(const QByteArray& text, YAML::Node& document);
