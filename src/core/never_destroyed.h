#pragma once

#include <utility>

// Background tasks run on detached threads that nothing waits for, so they may
// still read shared texts and tables while the exit handlers run. What they
// read is built once with this and never destroyed, so nothing is freed
// under them.
template <class T> const T& neverDestroyed(T value)
{
    return *new T(std::move(value));
}
