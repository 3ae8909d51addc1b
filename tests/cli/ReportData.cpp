// Every console program the tests start keeps its reports in the build's data folder, never in
// the user's, where the schema check finds them all.

#include "tests/support/Environment.h"

namespace {
const bool DataFolderSet = (SetEnvironment(DataFolderVariable, DREVANTA_CLI_DATA), true);
} // namespace
