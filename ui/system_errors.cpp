/*
 * Maps errno values to short French clauses, some codes sharing one wording.
 */
#include "ui/system_errors.h"

#include <cerrno>
#include <cstring>

namespace abaquin {

std::string frenchReason(int error) {
    switch (error) {
        case ENOENT:
            return "le dossier n'existe pas";
        case ENOTDIR:
            return "un élément du chemin n'est pas un dossier";
        case EACCES:
        case EPERM:
            return "permission refusée";
        case ENOSPC:
        case EDQUOT:
            return "le disque est plein";
        case EROFS:
            return "le disque est en lecture seule";
        case EFBIG:
            return "le fichier dépasse la taille permise";
        default:
            // The wording here follows the process locale, and a later call may reuse the buffer,
            // so the text is copied into the returned string at once.
            return std::strerror(error);
    }
}

}  // namespace abaquin
