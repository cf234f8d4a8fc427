#pragma once
// The temporary files that Write_File_Atomic leaves behind when the program is killed
// between creating one and renaming it over its target: target + ".tmp" + six letters
// or digits (mkstemp's pattern), beside the target.
#include <QString>

namespace ruzi {

// Deletes the leftover temporaries of `target` (only names of exactly that pattern, and
// only regular files); a symbolic link as `target` is followed, as the writer follows
// it. Gives how many were deleted. Call it only while no other writer of `target` runs.
int removeStaleTemporaries(const QString& target);

}  // namespace ruzi
