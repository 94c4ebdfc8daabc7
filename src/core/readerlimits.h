#pragma once

#include <QtGlobal>

// What the readers of outside input accept, in one place: every file the suite reads may come
// from anyone (a questionnaire by mail, a standalone program, a results file from another room),
// and each reader bounds what it allocates and how far it follows counts and offsets. Beyond a
// limit a reader refuses the file with its message, or keeps what it could read, as said below.
namespace kv::limits {

// Rich text (the cells of questionnaires and packages): deeper groups share the deepest state,
// longer control words and parameters are cut, indents are bounded; damaged text gives the text
// that could be read, never a refusal.
namespace rtf {
inline constexpr int kGroupDepth = 256;
inline constexpr int kControlWordLength = 32;
inline constexpr int kParameterDigits = 10;
inline constexpr int kIndentTwips = 31680; // 22 inches
} // namespace rtf

// Questionnaire files: 50 themes of 500 rows and 500 media (the model's slots); a larger count
// read from a file is damage, and the file opens as a damaged one. Files up to this size are
// read whole, larger ones line by line.
namespace questionnaire {
inline constexpr qint64 kReadWholeUpTo = 256 * 1024 * 1024;
} // namespace questionnaire

// Text and questionnaire import: what one import may add to a theme and to the media.
namespace import {
inline constexpr int kRows = 499;
inline constexpr int kResources = 498;
} // namespace import

// Standalone packages: the tables after the program, refused with "not a package" beyond these.
namespace package {
inline constexpr int kThemes = 50;
inline constexpr int kRowsPerTheme = 500;
inline constexpr int kMediaEntries = 516;
inline constexpr int kTextLength = 30000;
inline constexpr qint64 kTablesBytes = 256 << 20;
} // namespace package

// The standalone player: the questions of one exam, and how long a text may grow when its
// macros are replaced.
namespace player {
inline constexpr int kQuestions = 400;
inline constexpr qsizetype kExpandedText = 10240;
} // namespace player

// Results files: a first line longer than this is no version line (the file is refused); the
// file is read whole, and at most this many records are reserved at once; repeated texts are
// shared while reading, up to this many different ones.
namespace results {
inline constexpr qint64 kVersionLine = 256;
inline constexpr qint64 kReservedRecords = 16 * 1024 * 1024;
inline constexpr int kSharedTexts = 4096;
} // namespace results

// A logo printed on paper: a picture file no larger than this, never a device.
namespace print {
inline constexpr qint64 kLogoBytes = 16 * 1024 * 1024;
} // namespace print

} // namespace kv::limits
