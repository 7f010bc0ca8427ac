// The headless compositors of the Wayland tests as display servers: sway
// (wayvnc's virtual devices), GNOME's Mutter (its RemoteDesktop D-Bus API,
// pictures through its screen cast) and KDE's KWin (its fake input
// protocol; under --virtual it composites with QPainter and offers no way to
// read the screen back). Each runs on private runtime directories.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QImage>

#include "DisplayServer.h"
#include "Runtime.h"

namespace wayland_test {

// A key by its X keysym name, as the steps name it.
struct TKeyName {
    const char* Name;
    uint32_t Sym;   // the X keysym, for RFB and Mutter
    uint32_t Code;  // the evdev code, for KWin and as the program's log counts it
};

inline constexpr TKeyName KeyNames[] = {
    {"Left", 0xff51, 105}, {"Right", 0xff53, 106}, {"Return", 0xff0d, 28}, {"KP_Enter", 0xff8d, 96}};

// The key named Name; none for a key the tests do not use.
inline std::optional<TKeyName> KeyNamed(const std::string& Name) {
    for (const TKeyName& K : KeyNames)
        if (Name == K.Name) return K;
    return std::nullopt;
}

class TDesktop : public e2e::TDisplayServer {
public:
    // Environment for a Wayland client of this compositor.
    virtual std::vector<std::string> ClientEnvironment() const = 0;
    // The screen's size, in the pixels its input counts.
    virtual e2e::TGeometry ScreenSize() const = 0;

    // The whole screen; null on failure, with the reason in Error.
    virtual QImage Screen(const std::string& Path, std::string* Error) = 0;
    e2e::TShot Screenshot(const std::string& Path, int, int, int, int, std::string* Error) final {
        QImage Image = Screen(Path, Error);
        if (Image.isNull()) return {};
        return {std::move(Image), 0, 0};
    }

    // Moves the main window of process Pid to a whole-pixel place of the
    // compositor's choosing, once it is up; where it put it, none where it
    // places windows only itself.
    virtual std::optional<TPos> PlaceWindow(pid_t Pid) {
        (void)Pid;
        return std::nullopt;
    }
    // The windows of process Pid on the screen, where the compositor tells.
    virtual std::vector<e2e::TGeometry> WindowsOf(pid_t Pid) const {
        (void)Pid;
        return {};
    }
};

// Each starts its compositor logging to Dir; check Error() after.
std::unique_ptr<TDesktop> StartSway(const std::string& Dir);
// A sway that offers pointer constraints and applies none.
std::unique_ptr<TDesktop> StartUnconfinedSway(const std::string& Dir);
std::unique_ptr<TDesktop> StartMutter(const std::string& Dir);
std::unique_ptr<TDesktop> StartKwin(const std::string& Dir);

}  // namespace wayland_test
