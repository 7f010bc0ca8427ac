/*
 * Lowers UTF-8 text by way of UTF-16; malformed bytes become replacement characters.
 */
#include "LowerCase.h"

#include <QString>

namespace rotate3d {

std::string LowerCase(std::string_view Utf8) {
    return QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size())).toLower().toStdString();
}

}  // namespace rotate3d
