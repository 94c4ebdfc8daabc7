#pragma once

#include <QString>
#include <QStringList>

namespace kv {

// The layouts of the questionnaire file, from the oldest (A) to the one this version writes.
enum class FileLayoutId { A, B, C, D, E, F, Current };

struct FileLayout
{
    // Theme and row blocks: C to the current layout write every item; B lacks the inverse
    // question, the four extra cells of a row; A also lacks the two selections and row heights.
    enum class Blocks { Full, B, A };

    FileLayoutId id;
    QString name;
    // The header lines after line 2, by field name; an empty name is a reserved line.
    QStringList header;
    Blocks blocks;
};

// The newest version whose files use an earlier layout.
inline constexpr double kLastEarlierVersion = 1005286;

// What the first two lines of a questionnaire file say about it.
enum class FileKind {
    Earlier, // an earlier version: read with its layout, whatever its first line
    Current, // this product at this version or an older one of the current layout
    Foreign, // another product, a newer version, or no version at all
};
FileKind classifyFile(const QString &product, const QString &version);

// The layout of a file whose line 2 has this VersionNumber.
const FileLayout &layoutForVersion(double version);
const FileLayout &currentLayout();
const FileLayout &layout(FileLayoutId id);

} // namespace kv
