#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QString>
#include <yaml-cpp/node/node.h>

// The deepest nesting of sequences and mappings that a document may have.
// The YAML library parses nested collections recursively, so a document
// nested thousands deep could otherwise exhaust the stack.
inline constexpr int maxYamlDepth = 64;

// Parses the first document of text. Never throws: syntax errors and
// documents nested deeper than maxYamlDepth come back as an error.
Error parseYamlDocument(const QByteArray& text, YAML::Node& document);

// Parses text as a document whose top level is a mapping of entries. An
// empty document (or a lone null) stands for no entries and comes back as
// an empty mapping; any other top level is the error notMappingText.
Error parseYamlMapping(const QByteArray& text, const QString& notMappingText, YAML::Node& root);

// A quoted scalar carries the non-specific tag "!": it is a text even when it
// looks like a number.
bool isPlainScalar(const YAML::Node& node);

// Null and missing entries both say "keep what you have".
bool hasValue(const YAML::Node& node);
