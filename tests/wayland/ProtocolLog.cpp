/*
 * Rebuilds the state of the program's pointer, windows, keys and confinement from the text of its
 * Wayland protocol log. TProtocolReader takes the log in pieces: Read cuts it into whole lines,
 * Line matches each against the requests and events it knows and updates View_, and View adds the
 * window count. ReadProtocolLog runs the same reader once over a complete text.
 * FramesUndoneAtDestroy is a separate pass with state of its own, which pairs frame callbacks with
 * the surfaces they were asked on.
 */
#include "ProtocolLog.h"

#include <cstdio>
#include <regex>
#include <set>
#include <sstream>

namespace wayland_test {

// A piece may end in the middle of a line, so the tail stays in Partial_ for the next call:
// "ab\ncd" passes on "ab" and keeps "cd", and a following "ef\n" passes on "cdef".
void TProtocolReader::Read(const std::string& More) {
    Partial_ += More;
    size_t Start = 0;
    for (size_t End = Partial_.find('\n'); End != std::string::npos; End = Partial_.find('\n', Start)) {
        Line(Partial_.substr(Start, End - Start));
        Start = End + 1;
    }
    // Start is still 0 when no line end was found, and then nothing is erased.
    Partial_.erase(0, Start);
}

const TProtocolView& TProtocolReader::View() {
    View_.Windows = static_cast<int>(Toplevels_.size());
    return View_;
}

void TProtocolReader::Line(const std::string& Line) {
    // Requests start with "-> ", events not.
    static const std::regex GetXdg(
        R"(-> xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\))");
    static const std::regex GetToplevel(R"(-> xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\))");
    static const std::regex DestroyToplevel(R"(-> xdg_toplevel@(\d+)\.destroy\(\))");
    static const std::regex Enter(R"(\] wl_pointer@\d+\.enter\(\d+, wl_surface@(\d+), ([-0-9.]+), ([-0-9.]+)\))");
    static const std::regex Motion(R"(\] wl_pointer@\d+\.motion\(\d+, ([-0-9.]+), ([-0-9.]+)\))");
    static const std::regex Leave(R"(\] wl_pointer@\d+\.leave\(\d+, wl_surface@(\d+)\))");
    // The closing 1 is the pressed state, so releases do not match and a press counts once.
    static const std::regex Key(R"(\] wl_keyboard@\d+\.key\(\d+, \d+, (\d+), 1\))");
    // In both decoration protocols 2 stands for the server's side.
    static const std::regex Decoration(
        R"(\] (zxdg_toplevel_decoration_v1@\d+\.configure\(2\)|org_kde_kwin_server_decoration@\d+\.mode\(2\)))");
    static const std::regex Confine(
        R"(-> zwp_pointer_constraints_v1@\d+\.confine_pointer\(new id zwp_confined_pointer_v1@(\d+))");
    static const std::regex Confinement(R"(\] zwp_confined_pointer_v1@(\d+)\.(confined|unconfined)\(\))");
    static const std::regex Unconfine(R"(-> zwp_confined_pointer_v1@(\d+)\.destroy\(\))");
    std::smatch M;
    const auto Id = [&](size_t I) { return static_cast<uint32_t>(std::stoul(M[I].str())); };
    // This test has to come before the one for wl_pointer@: a confine_pointer request also names
    // the wl_pointer it confines, and that branch would swallow it. The plain searches also spare
    // most lines the slower regular expressions.
    if (Line.find("zwp_") != std::string::npos) {
        if (std::regex_search(Line, M, Confine)) {
            // A new request counts as not in force until the compositor answers for this very id.
            // After asking for 30 and then 31, a late event of 30 changes nothing.
            Asked_ = Id(1);
            View_.Confined = false;
        } else if (std::regex_search(Line, M, Confinement) && Asked_ == Id(1)) {
            View_.Confined = M[2].str() == "confined";
        } else if (std::regex_search(Line, M, Unconfine) && Asked_ == Id(1)) {
            Asked_ = 0;
            View_.Confined = false;
        }
    } else if (Line.find("wl_pointer@") != std::string::npos) {
        // A motion event names no surface; PointerSurface stays as the last enter set it.
        if (std::regex_search(Line, M, Motion)) {
            View_.X = std::stod(M[1].str());
            View_.Y = std::stod(M[2].str());
        } else if (std::regex_search(Line, M, Enter)) {
            View_.PointerSurface = Id(1);
            View_.X = std::stod(M[2].str());
            View_.Y = std::stod(M[3].str());
        } else if (std::regex_search(Line, M, Leave)) {
            // X and Y keep their last values here, so they mean something only while
            // PointerSurface is set.
            View_.PointerSurface.reset();
        }
    } else if (Line.find("wl_keyboard@") != std::string::npos) {
        if (std::regex_search(Line, M, Key)) ++View_.KeyPresses[Id(1)];
    } else if (Line.find("-> xdg_") != std::string::npos) {
        if (std::regex_search(Line, M, GetXdg)) {
            // Assigning overwrites an older entry, so an xdg_surface id used again leads to its
            // newest wl_surface.
            SurfaceOfXdg_[Id(1)] = Id(2);
        } else if (std::regex_search(Line, M, GetToplevel)) {
            const uint32_t Surface = SurfaceOfXdg_[Id(1)];
            Toplevels_.insert(Id(2));
            // Set once and then kept, even after that toplevel is destroyed; later toplevels such
            // as dialogs only change the count.
            if (!View_.MainSurface) View_.MainSurface = Surface;
        } else if (std::regex_search(Line, M, DestroyToplevel)) {
            Toplevels_.erase(Id(1));
        }
    } else if (Line.find("decoration") != std::string::npos && std::regex_search(Line, M, Decoration)) {
        View_.ServerDecoration = true;
    }
}

TProtocolView ReadProtocolLog(const std::string& Text) {
    TProtocolReader Reader;
    // The added line end makes the reader take a last line that has none, which it would otherwise
    // hold back.
    Reader.Read(Text + "\n");
    return Reader.View();
}

// Follows frame requests, done events and destroys in log order. If surface 3 asks for callback 20
// and is destroyed before callback 20 is done, that gives one line; with the done event in between
// it gives none.
std::string FramesUndoneAtDestroy(const std::string& Text) {
    static const std::regex GetXdg(
        R"(-> xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@\d+, wl_surface@(\d+)\))");
    static const std::regex Frame(R"(-> wl_surface@(\d+)\.frame\(new id wl_callback@(\d+)\))");
    static const std::regex Done(R"(\] wl_callback@(\d+)\.done\()");
    static const std::regex Destroy(R"(-> wl_surface@(\d+)\.destroy\(\))");
    std::set<uint32_t> Windows;
    std::map<uint32_t, std::set<uint32_t>> Undone;  // by surface, the callbacks not yet done
    std::string Found;
    std::istringstream In(Text);
    std::string Line;
    std::smatch M;
    const auto Id = [&](size_t I) { return static_cast<uint32_t>(std::stoul(M[I].str())); };
    while (std::getline(In, Line)) {
        if (Line.find("wl_callback@") != std::string::npos) {
            if (std::regex_search(Line, M, Frame)) {
                Undone[Id(1)].insert(Id(2));
            } else if (std::regex_search(Line, M, Done)) {
                // A done event names just the callback, not its surface, so the id is dropped
                // wherever it is held. Callbacks that no frame request made are in no set and
                // change nothing.
                for (auto& [Surface, Callbacks] : Undone) Callbacks.erase(Id(1));
            }
        } else if (std::regex_search(Line, M, GetXdg)) {
            Windows.insert(Id(1));
        } else if (std::regex_search(Line, M, Destroy)) {
            const uint32_t Surface = Id(1);
            // Windows.erase yields 1 only for a surface that was given an xdg_surface, so others,
            // such as a cursor's, are not reported. Of several open callbacks the lowest id is
            // named.
            if (Windows.erase(Surface) && !Undone[Surface].empty())
                Found += "wl_surface@" + std::to_string(Surface) + " destroyed before its wl_callback@" +
                         std::to_string(*Undone[Surface].begin()) + " was done\n";
            // The id may be given to a new surface later, which must not inherit these callbacks.
            Undone.erase(Surface);
        }
    }
    return Found;
}

}  // namespace wayland_test
