#pragma once
// The boxes of the start and the exit about the database files as a user's folder gives
// them: the repairs, a failed start for each cause, and the exit's boxes about the backup.
// Shared by the test that checks each box is shown whole and the picture maker.
#include "shell/start_notices.h"

#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

namespace ruzi::test {

FailedStartFacts Facts(DbFileFault fault, bool folderWritable, DbFileState database, DbFileState backup);

// Each box with a name for its picture ("start_notice_1", "start_failed_in_use",
// "exit_notice_1", …), the failed starts once for each of `steps` in that order (the
// names repeat with the steps). The paths are those of App_Path and Ini_File as they are
// when it is called.
std::vector<std::pair<QString, StartNotice>> SampleStartNotices(std::initializer_list<StartStep> steps);

}  // namespace ruzi::test
