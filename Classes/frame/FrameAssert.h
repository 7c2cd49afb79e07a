// Faults in layout content are reported, not fatal: the screen keeps running with a null member.
#pragma once

#include "engine/base/Log.h"

/// Writes an assertion message with the source file and line to the error log when `cond` is false.
#define GF_ASSERT(cond, msg)                                                                              \
    do {                                                                                                  \
        if (!(cond))                                                                                      \
            ::eng::logFormat(::eng::LogLevel::Error, "Assert", "Assertion failed: %s (%s) at %s:%d", msg, \
                             #cond, __FILE__, __LINE__);                                                  \
    } while (0)
