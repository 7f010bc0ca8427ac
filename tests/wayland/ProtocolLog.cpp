#include "ProtocolLog.h"

#include <cstdio>
#include <regex>
#include <set>
#include <sstream>

namespace wayland_test {

TProtocolView ReadProtocolLog(const std::string& Text) {
    TProtocolView View;
    std::map<uint32_t, uint32_t> SurfaceOfXdg, SurfaceOfToplevel;
    std::set<uint32_t> Toplevels;
    // Requests start with "-> ", events not.
    static const std::regex GetXdg(
        R"(-> xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\))");
    static const std::regex GetToplevel(R"(-> xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\))");
    static const std::regex DestroyToplevel(R"(-> xdg_toplevel@(\d+)\.destroy\(\))");
    static const std::regex Enter(R"(\] wl_pointer@\d+\.enter\(\d+, wl_surface@(\d+), ([-0-9.]+), ([-0-9.]+)\))");
    static const std::regex Motion(R"(\] wl_pointer@\d+\.motion\(\d+, ([-0-9.]+), ([-0-9.]+)\))");
    static const std::regex Leave(R"(\] wl_pointer@\d+\.leave\(\d+, wl_surface@(\d+)\))");
    static const std::regex Key(R"(\] wl_keyboard@\d+\.key\(\d+, \d+, (\d+), 1\))");
    static const std::regex Decoration(
        R"(\] (zxdg_toplevel_decoration_v1@\d+\.configure\(2\)|org_kde_kwin_server_decoration@\d+\.mode\(2\)))");
    static const std::regex Confine(
        R"(-> zwp_pointer_constraints_v1@\d+\.confine_pointer\(new id zwp_confined_pointer_v1@(\d+))");
    static const std::regex Confinement(R"(\] zwp_confined_pointer_v1@(\d+)\.(confined|unconfined)\(\))");
    static const std::regex Unconfine(R"(-> zwp_confined_pointer_v1@(\d+)\.destroy\(\))");
    uint32_t Asked = 0;  // the confinement asked for last, until destroyed; no object has id 0
    std::istringstream In(Text);
    std::string Line;
    std::smatch M;
    const auto Id = [&](size_t I) { return static_cast<uint32_t>(std::stoul(M[I].str())); };
    while (std::getline(In, Line)) {
        if (Line.find("zwp_") != std::string::npos) {
            if (std::regex_search(Line, M, Confine)) {
                Asked = Id(1);
                View.Confined = false;
            } else if (std::regex_search(Line, M, Confinement) && Asked == Id(1)) {
                View.Confined = M[2].str() == "confined";
            } else if (std::regex_search(Line, M, Unconfine) && Asked == Id(1)) {
                Asked = 0;
                View.Confined = false;
            }
        } else if (Line.find("wl_pointer@") != std::string::npos) {
            if (std::regex_search(Line, M, Motion)) {
                View.X = std::stod(M[1].str());
                View.Y = std::stod(M[2].str());
            } else if (std::regex_search(Line, M, Enter)) {
                View.PointerSurface = Id(1);
                View.X = std::stod(M[2].str());
                View.Y = std::stod(M[3].str());
            } else if (std::regex_search(Line, M, Leave)) {
                View.PointerSurface.reset();
            }
        } else if (Line.find("wl_keyboard@") != std::string::npos && std::regex_search(Line, M, Key)) {
            ++View.KeyPresses[Id(1)];
        } else if (std::regex_search(Line, M, GetXdg)) {
            SurfaceOfXdg[Id(1)] = Id(2);
        } else if (std::regex_search(Line, M, GetToplevel)) {
            const uint32_t Surface = SurfaceOfXdg[Id(1)];
            SurfaceOfToplevel[Id(2)] = Surface;
            Toplevels.insert(Id(2));
            if (!View.MainSurface) View.MainSurface = Surface;
        } else if (std::regex_search(Line, M, DestroyToplevel)) {
            Toplevels.erase(Id(1));
        } else if (std::regex_search(Line, M, Decoration)) {
            View.ServerDecoration = true;
        }
    }
    View.Windows = static_cast<int>(Toplevels.size());
    return View;
}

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
                for (auto& [Surface, Callbacks] : Undone) Callbacks.erase(Id(1));
            }
        } else if (std::regex_search(Line, M, GetXdg)) {
            Windows.insert(Id(1));
        } else if (std::regex_search(Line, M, Destroy)) {
            const uint32_t Surface = Id(1);
            if (Windows.erase(Surface) && !Undone[Surface].empty())
                Found += "wl_surface@" + std::to_string(Surface) + " destroyed before its wl_callback@" +
                         std::to_string(*Undone[Surface].begin()) + " was done\n";
            Undone.erase(Surface);
        }
    }
    return Found;
}

}  // namespace wayland_test
