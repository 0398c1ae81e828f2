// What the command line prints about damaged files and failed writes, and the
// checks on its own standard output.
#pragma once

#include <string_view>

namespace zce {
class CModuleDatabase;
struct DecompileResult;
struct LoadFailure;
}  // namespace zce

namespace zce::cli {

// Writes to standard output; a failure is remembered for FinishOutput.
void WriteOut(std::string_view bytes);
// Flushes standard output: status when every write reached it, else 1 with
// a message on standard error.
int FinishOutput(int status);

// One line per problem on standard error.
void PrintProblems(const LoadFailure& failure);
void PrintLoadProblems(const CModuleDatabase& database);
// The problems of a decompile all, after its per-file lines.
void PrintDecompileProblems(const DecompileResult& result);
// info: the files only their writer reads, each with its record count or its
// reason; false when one could not be read whole.
bool PrintWriterOnlyFiles(const CModuleDatabase& database);

}  // namespace zce::cli
