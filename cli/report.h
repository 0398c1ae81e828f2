// What the command line prints about damaged files and records.
#pragma once

#include <string>

namespace zce {
class CModuleDatabase;
struct ConversionContext;
struct DecompileResult;
struct LoadFailure;
}  // namespace zce

namespace zce::cli {

// One line per problem on standard error.
void PrintProblems(const LoadFailure& failure);
// Only the damaged records (the file's own failure is printed elsewhere).
void PrintRecordProblems(const LoadFailure& failure);
void PrintLoadProblems(const CModuleDatabase& database);
// The damaged records of a decompile all, and a failed copy of variables.txt.
void PrintDecompileProblems(const DecompileResult& result);
// info: the files only their writer reads, a line each in listing with its
// record count or its reason, their problems on standard error; false when
// one could not be read whole.
bool AppendWriterOnlyFiles(const CModuleDatabase& database, const ConversionContext& context, std::string& listing);

}  // namespace zce::cli
