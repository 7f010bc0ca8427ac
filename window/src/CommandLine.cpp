#include "CommandLine.h"

#include <cerrno>
#include <cstring>

namespace rotate3d {

namespace {

// A message box wraps its text at spaces; one inside an argument would part
// it across lines, so Windows' texts join its words with no-break spaces.
std::string Unbroken(std::string_view Text, TConventions Conventions) {
    std::string Joined;
    for (const char C : Text) {
        if (C == ' ' && Conventions == TConventions::Windows)
            Joined += "\u00A0";
        else
            Joined += C;
    }
    return Joined;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& Arguments, TConventions Conventions) {
    TCommandLine Line;
    // The first unknown argument ends the loop and drops what came before: "--help" followed by
    // "x" is refused with "x". No arguments leave the default command.
    for (const std::string& A : Arguments) {
        if (A == "--help" || A == "-h" || (Conventions == TConventions::Windows && A == "/?"))
            Line.Command = TCommand::Help;
        else if (A == "--version") {
            // Help wins over version in either order, so "--version --help" and "--help --version"
            // both end as Help.
            if (Line.Command != TCommand::Help) Line.Command = TCommand::Version;
        } else
            return {TCommand::Refuse, A};
    }
    return Line;
}

std::string VersionText() { return ROTATE3D_NAME " " ROTATE3D_VERSION; }

std::string UsageText(TConventions Conventions) {
    // A terminal shows the lines as they are; a message box wraps a paragraph itself.
    const std::string Break = Conventions == TConventions::Windows ? " " : "\n";
    const char* Arguments = Conventions == TConventions::Windows ? "[/? | --help | --version]" : "[--help | --version]";
    std::string Text = "Usage: " ROTATE3D_NAME " " + Unbroken(Arguments, Conventions) + "\n\n";
    Text += ROTATE3D_NAME " turns a rectangle in three dimensions and draws it in perspective." + Break;
    Text += "Drag out a rectangle on the white drawing area with any mouse button, then" + Break;
    Text += "drag in the XY and XZ panels to turn it; the slider sets the eye distance.\n\n";
    Text += "It takes no options: every other argument is refused.\n";
    Text += Conventions == TConventions::Windows ? "  -h, --help, /?  show this help and exit\n"
                                                 : "  -h, --help      show this help and exit\n";
    Text += "  --version       show the version and exit\n\n";
    if (Conventions == TConventions::Windows) return Text + "The layout follows the system's pixels per inch.\n";
    return Text +
           "Environment:\n"
           "  QT_QPA_PLATFORM   the window system, xcb (X11) or wayland; unset, Qt chooses\n"
           "  DISPLAY           the X11 display to open\n"
           "  WAYLAND_DISPLAY   the Wayland display to open\n"
           "  Xft.dpi           (an X resource) the screen's pixels per inch on X11,\n"
           "                    which scales the layout; 96 when unset\n"
           "  QT_ENABLE_HIGHDPI_SCALING\n"
           "                    1 lets Qt scale the window; unset, the program draws\n"
           "                    in the screen's own pixels\n";
}

std::string RefusalText(std::string_view Argument, TConventions Conventions) {
    if (Conventions == TConventions::Unix)
        return ROTATE3D_NAME ": unknown argument '" + std::string(Argument) + "'; see '" ROTATE3D_NAME " --help'";
    // A box is narrow: the argument on a line of its own, so that only one
    // wider than the box itself would wrap.
    return ROTATE3D_NAME ": unknown argument\n'" + Unbroken(Argument, Conventions) + "'\nsee '" +
           Unbroken(ROTATE3D_NAME " /?", Conventions) + "'";
}

std::string DisplayFailureText(std::string_view Reason) {
    // One line: the toolkit's reason may run on over several.
    const std::string_view First = Reason.substr(0, Reason.find('\n'));
    std::string Text = ROTATE3D_NAME ": cannot open the display";
    // An empty reason, or one that starts with a line break, adds nothing, so no colon is left
    // dangling.
    if (!First.empty()) Text += ": " + std::string(First);
    return Text;
}

int ExitStatusOf(TCommand Command) { return Command == TCommand::Refuse ? RefusedStatus : 0; }

TAnswer AnswerTo(const TCommandLine& Line, TConventions Conventions) {
    switch (Line.Command) {
        case TCommand::Refuse: return {RefusalText(Line.Refused, Conventions), true, ExitStatusOf(Line.Command)};
        case TCommand::Version: return {VersionText(), false, ExitStatusOf(Line.Command)};
        default: {
            std::string Usage = UsageText(Conventions);
            while (!Usage.empty() && Usage.back() == '\n') Usage.pop_back();
            return {Usage, false, ExitStatusOf(Line.Command)};
        }
    }
}

int WriteAnswer(const TAnswer& Answer, std::FILE* Out, std::FILE* Err) {
    std::FILE* To = Answer.IsError ? Err : Out;
    errno = 0;
    const bool Written = std::fputs(Answer.Text.c_str(), To) >= 0 && std::fputc('\n', To) != EOF &&
                         std::fflush(To) == 0 && !std::ferror(To);
    // An error's own output failing leaves nowhere to say so, and the status is a failure's already.
    if (Written || Answer.IsError) return Answer.Status;
    const int Reason = errno;
    std::fprintf(Err, ROTATE3D_NAME ": write error%s%s\n", Reason ? ": " : "", Reason ? std::strerror(Reason) : "");
    std::fflush(Err);
    return 1;
}

}  // namespace rotate3d
