#pragma once

#include "RenderFile.h"

// Every input into the output folder, several at once; one line a file. Exit status
// 0 when all were rendered, 1 when some failed (those leave nothing behind). Throws
// CliError for a call that cannot be carried out (a clash, a missing input).
int runBatch (const RenderOptions& options);
