#include "Application.h"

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

std::string ApplicationTitle(std::string_view Path, TLowerCase LowerCase) {
    const std::string_view Name = FileName(Path);
    const std::string_view Title = Name.substr(0, Name.find('.'));
    if (Title.empty()) return {};
    // The first character whole, with the continuation bytes of its UTF-8 sequence.
    size_t First = 1;
    while (First < Title.size() && (static_cast<unsigned char>(Title[First]) & 0xC0) == 0x80) ++First;
    return std::string(Title.substr(0, First)) + LowerCase(Title.substr(First));
}

std::string ErrorReportText(std::string_view Message) {
    std::string Text(Message);
    if (!Text.empty() && static_cast<unsigned char>(Text.back()) > '.') Text += '.';
    return Text;
}

}  // namespace rotate3d
