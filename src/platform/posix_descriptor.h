#pragma once

// What the POSIX file code of the platform layer shares: a descriptor that
// closes itself and the text of an errno value. Not for Windows.

#include <QString>
#include <cstring>
#include <unistd.h>
#include <utility>

// Closes the descriptor on every return, unless it was handed on.
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

inline QString errnoText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}
