#pragma once

#include <QString>

// An error is a message; an empty message means success. Operations that can
// fail return one beside their result instead of throwing.
struct Error {
    QString Message;

    static Error none() { return {}; }
    // A failure always carries a message, so an empty text from a library
    // still reads as a failure.
    static Error of(const QString& message)
    {
        return {message.isEmpty() ? QStringLiteral("unknown error") : message};
    }

    bool isError() const { return !Message.isEmpty(); }
    explicit operator bool() const { return isError(); }
};
