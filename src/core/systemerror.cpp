/*
 * Maps the errno values of common file failures to fixed French sentences, giving codes with the
 * same meaning for the user one wording, and leaves the rest to the C library.
 */
#include "core/systemerror.h"

#include <cerrno>
#include <cstring>

namespace kv {

QString systemErrorText(int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("Aucun fichier ou dossier de ce nom");
    case EACCES:
    case EPERM:
        return QStringLiteral("Permission refusée");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Plus d'espace disponible sur le disque");
    case EROFS:
        return QStringLiteral("Le disque est en lecture seule");
    case EISDIR:
        return QStringLiteral("C'est un dossier");
    case ENOTDIR:
        return QStringLiteral("Un élément du chemin n'est pas un dossier");
    case ENAMETOOLONG:
        return QStringLiteral("Nom de fichier trop long");
    case EEXIST:
        return QStringLiteral("Le fichier existe déjà");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("Le fichier est occupé");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Trop de fichiers ouverts");
    case EINVAL:
        return QStringLiteral("Fichier ou chemin invalide");
    case ELOOP:
        return QStringLiteral("Trop de liens symboliques à suivre");
    case EIO:
        return QStringLiteral("Erreur de lecture ou d'écriture sur le disque");
    // Zero means that no reason was recorded. It gets a text of its own because strerror would
    // describe it as a success, which makes no sense in a failure message.
    case 0:
        return QStringLiteral("Erreur inconnue");
    // strerror answers in the locale's 8-bit encoding, hence fromLocal8Bit, which also copies the
    // text out of a buffer that a later call may overwrite.
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace kv
