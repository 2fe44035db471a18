// The failure that costs a frame, told once: the lowest part of process.h's rule, which the
// renderer uses too.
#pragma once

namespace failure {

// Reports a failed call, by its function's name and SDL's error, on stderr; once for each
// function, since the loops would repeat it every frame.
void report_failure(const char* function);

}  // namespace failure
