// The command line: the program takes no options of its own, only the two
// every program answers, --help and --version, and refuses anything else
// rather than pass it to the toolkit. The texts it prints, the display's
// failure among them, are written here once for every front end.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace rotate3d {

// What the program does with its arguments.
enum class TCommand { Run, Help, Version, Refuse };

// Where the program runs: Windows also answers "/?", and reads none of the
// environment Qt does.
enum class TConventions { Unix, Windows };

struct TCommandLine {
    TCommand Command = TCommand::Run;
    std::string Refused;  // the first argument it does not know, for Refuse
};

// The exit statuses besides 0.
inline constexpr int DisplayFailureStatus = 1;
inline constexpr int RefusedStatus = 2;

// Arguments are those after the program's name. Any unknown one refuses the
// whole line, also beside --help; else --help wins over --version.
TCommandLine ParseCommandLine(const std::vector<std::string>& Arguments, TConventions Conventions);

// "rotate3d 1.0", from the project's name and version.
std::string VersionText();

// The usage --help shows: what the program is, that it takes no options, and
// the environment it reads.
std::string UsageText(TConventions Conventions);

// One line naming the refused argument and pointing at --help; on Windows,
// for a box, three: the refusal, the argument, and /?, neither of them
// parted across lines.
std::string RefusalText(std::string_view Argument, TConventions Conventions = TConventions::Unix);

// One line for a display that cannot be opened, with the toolkit's reason
// when it gives one.
std::string DisplayFailureText(std::string_view Reason);

// The status the program ends with, without opening a window, for any
// command but Run: 0 after help and version, RefusedStatus after a refusal.
int ExitStatusOf(TCommand Command);

// The program's answer to any command but Run, given without a window: the
// text, whether it is an error's, and the status to end with.
struct TAnswer {
    std::string Text;  // without a final line break
    bool IsError;      // for the error output, or a stop box rather than a note
    int Status;
};

TAnswer AnswerTo(const TCommandLine& Line, TConventions Conventions);

// Writes Answer as a line to Out, or Err where it is an error's, and returns
// its status. A write that fails (a full disk, a closed pipe) says so on Err
// and ends with status 1, as GNU tools do, rather than report success.
int WriteAnswer(const TAnswer& Answer, std::FILE* Out, std::FILE* Err);

}  // namespace rotate3d
