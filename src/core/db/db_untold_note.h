#pragma once
// The note of what is still to be told (Ruzi_Tessen.untold, dbUntoldPath) as every reader
// takes it back: at most kUntoldNoteBytes of it, and of those only the lines that read as
// the program writes them. Each line is one fact, its kind first, its fields separated by
// tabs, and ends with a line end:
//   restored  the file put back: the backup or the compaction's copy; with what it held
//             (four counts and its last exit's identity, or an empty field) or without
//   unused    a file kept aside: the backup, the copy or the database's journal; the name
//             it was kept under (or none); its state
//   journal   a journal kept aside (a name ending in -journal); its kept name (or none);
//             the file it belongs to (or none)
//   kept      the backup kept aside by an exit; its state; 0 or 1 (it held more)
//   judged    the backup or the copy judged to hold more; its kept name (or none)
//   box       a box not shown: its style; its title and its text, percent-encoded UTF-8
// A file is named by its name alone in the note's folder, or by its whole path in the
// folder of the file the database leads to (a database that is a link to another folder).
// A kept name is the file's name, ".unused-", the moment (yyyyMMdd-HHmmss) and, for a
// second file of the same moment, "-" and a number. A line that does not read so (cut,
// edited, another file's bytes) is logged and dropped, as is a second copy of a line; a
// note longer than kUntoldNoteBytes is read only that far, the line cut there dropped.
#include <QStringList>

namespace ruzi {

// How much of the note is read. A note of the program's own holds a few lines (a box's
// text percent-encoded takes about nine times its UTF-8 bytes); this leaves room for
// hundreds of them.
inline constexpr qint64 kUntoldNoteBytes = 1024 * 1024;

// The lines of the note that read as the program writes them, in their order, each once;
// none when there is no note or it cannot be read.
QStringList dbUntoldNoteLines();

}  // namespace ruzi
