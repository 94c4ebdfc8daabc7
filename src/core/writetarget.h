#pragma once

#include <QString>

namespace kv {

// Where a write to `path` lands. A symbolic link at the path is followed, as an editor saving
// through a link changes the file it shows and keeps the link, but only a link that cannot have
// been planted by someone else: one the user owns, or one in a folder that nobody else can write
// to (the rule the kernel's protected_symlinks applies in shared folders). Otherwise another
// user of a shared folder could plant "examen.pdf -> ~/.bashrc" and have our write replace the
// file it leads to.
struct WriteTarget
{
    QString path;          // the file to write: `path` itself, or where its links lead
    int error = 0;         // ELOOP for a loop of links, EACCES for a link not followed
    QString untrustedLink; // the link that was not followed
    QString message;       // why nothing may be written, in French; empty when `path` is usable

    [[nodiscard]] bool usable() const { return message.isEmpty(); }
};

// Resolves `path` as above. A link to nothing yet leads to where the file is to be made. The
// folders on the way are held to the same rule: a folder "Europe" that another user made a link
// to one of ours must not receive the pages written "into" it.
WriteTarget resolveWriteTarget(const QString &path);

// Why nothing may be written into the folder `folder` (or made there): the message naming a link
// on the way to it, `folder` included, that another user could have planted; empty otherwise.
QString plantedLinkOnPath(const QString &folder);

// Whether the symbolic link `link` may be followed by a writer, by the rule above.
[[nodiscard]] bool mayFollowLink(const QString &link);

} // namespace kv
