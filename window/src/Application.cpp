#include "Application.h"

#include <cctype>

namespace rotate3d {

namespace {

// Both separators, so a Windows path reads the same here as on Windows.
std::string_view FileName(std::string_view Path) {
    const size_t Slash = Path.find_last_of("/\\");
    return Slash == std::string_view::npos ? Path : Path.substr(Slash + 1);
}

}  // namespace

std::string CaptionFromPath(std::string_view Path) {
    const std::string_view Name = FileName(Path);
    return std::string(Name.substr(0, Name.rfind('.')));
}

std::string ApplicationTitle(std::string_view Path) {
    const std::string_view Name = FileName(Path);
    std::string Title(Name.substr(0, Name.find('.')));
    for (size_t I = 1; I < Title.size(); ++I)
        Title[I] = static_cast<char>(std::tolower(static_cast<unsigned char>(Title[I])));
    return Title;
}

std::string ErrorReportText(std::string_view Message) {
    std::string Text(Message);
    if (!Text.empty() && static_cast<unsigned char>(Text.back()) > '.') Text += '.';
    return Text;
}

}  // namespace rotate3d
