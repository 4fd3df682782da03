#pragma once

// What the YAML fuzz targets share besides their kept file: the input read
// as a text of UTF-16 code units, which is any text a caller may hand to a
// save, and what such a text must read back as.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The input's bytes, two to a code unit in the machine's order; an odd last
// byte is left out.
inline QString codeUnitText(const uint8_t* data, size_t size)
{
    QString text(static_cast<int>(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, static_cast<size_t>(text.size()) * 2);
    return text;
}

// text with each surrogate that has no partner replaced by U+FFFD.
inline QString readBackForm(const QString& text)
{
    QString read = text;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            read[i] = QChar(0xfffd);
    }
    return read;
}
