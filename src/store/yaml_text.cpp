/*
 * Strips leading byte order marks from a scalar, converts the rest with yamlScalarText and
 * prepends one U+FEFF per mark.
 */
#include "store/yaml_text.h"

namespace {

constexpr std::string_view byteOrderMark = "\xef\xbb\xbf";
constexpr QChar zeroWidthNoBreakSpace(0xfeff);

} // namespace

QString yamlFullText(const YamlScalar& scalar)
{
    YamlScalar rest = scalar;
    QString marks;
    // Loops because a second mark left in front would be dropped in turn.
    while (rest.Utf8.substr(0, byteOrderMark.size()) == byteOrderMark) {
        marks += zeroWidthNoBreakSpace;
        rest.Utf8.remove_prefix(byteOrderMark.size());
    }
    return marks.isEmpty() ? yamlScalarText(scalar) : marks + yamlScalarText(rest);
}

bool readYamlFullText(const YamlScalar& scalar, QString* value)
{
    *value = yamlFullText(scalar);
    return true;
}
