// KWin 5.27: `kwin_wayland --virtual` on a session bus of its own. The
// installed binary carries a file capability (cap_sys_resource) that a
// container without it refuses to run; a plain copy, without it, runs. Input
// comes from this process as a Wayland client of KWin's fake input protocol,
// which KWin grants any client under KWIN_WAYLAND_NO_PERMISSION_CHECKS.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "Desktop.h"
#include "DesktopSession.h"
#include "Harness.h"
#include "Runtime.h"
#include "fake-input-client-protocol.h"

namespace wayland_test {

namespace {

// KWin gets this as --socket and creates it in RuntimeDir_; the wait, the connection and
// ClientEnvironment build the path from the same name.
constexpr const char* DisplayName = "wayland-rotate3d";

class TKwin final : public TDesktop {
public:
    explicit TKwin(std::string Dir)
        : Session_(std::move(Dir), "kwin", {"KWIN_COMPOSE=Q", "KWIN_WAYLAND_NO_PERMISSION_CHECKS=1"}) {
        Start();
    }
    ~TKwin() override {
        if (Input_) org_kde_kwin_fake_input_destroy(Input_);
        if (Registry_) wl_registry_destroy(Registry_);
        if (Display_) wl_display_disconnect(Display_);
        Kwin_.Stop();
    }

    const std::string& Error() const override { return Error_; }

    std::vector<std::string> ClientEnvironment() const override { return Session_.ClientEnvironment(DisplayName); }

    e2e::TGeometry ScreenSize() const override { return {0, 0, 1024, 768}; }

    bool Move(int X, int Y) override {
        if (!Ready()) return false;
        org_kde_kwin_fake_input_pointer_motion_absolute(Input_, wl_fixed_from_int(X), wl_fixed_from_int(Y));
        return Sync() && Nudge();
    }
    bool MoveBy(int DX, int DY, int Times) override {
        if (!Ready()) return false;
        for (int I = 0; I < Times; ++I)
            org_kde_kwin_fake_input_pointer_motion(Input_, wl_fixed_from_int(DX), wl_fixed_from_int(DY));
        return Sync() && Nudge();
    }
    // It confines an absolute jump to a place outside the region by keeping
    // the old x or y, or not at all.
    bool ConfinesAbsoluteMoves() const override { return false; }
    bool Button(int Button, bool Down) override {
        if (!Ready()) return false;
        org_kde_kwin_fake_input_button(Input_, Button == 3 ? BTN_RIGHT : BTN_LEFT, Down ? 1 : 0);
        return Sync() && Nudge();
    }
    // All sent before KWin is waited for once.
    bool Keys(const std::string& Key, int Times) override {
        if (!Ready()) return false;
        const std::optional<TKeyName> K = KeyNamed(Key);
        if (!K) {
            Error_ = "no key " + Key;
            return false;
        }
        for (int I = 0; I < Times; ++I) {
            org_kde_kwin_fake_input_keyboard_key(Input_, K->Code, 1);
            org_kde_kwin_fake_input_keyboard_key(Input_, K->Code, 0);
        }
        return Sync() && Nudge();
    }

    bool HasPixels() const override { return false; }
    QImage Screen(const std::string&, std::string* Why) override {
        if (Why) *Why = "KWin under --virtual offers no screenshots";
        return {};
    }

private:
    void Start() {
        if (!Session_.Error().empty()) {
            Error_ = Session_.Error();
            return;
        }
        const std::string Copy = Session_.RuntimeDir() + "/kwin_wayland";
        std::error_code Failed;
        std::filesystem::copy_file(KWIN_PROGRAM, Copy, Failed);
        if (Failed) {
            Error_ = "cannot copy " + std::string(KWIN_PROGRAM) + ": " + Failed.message();
            return;
        }
        std::filesystem::permissions(Copy, std::filesystem::perms::owner_all, Failed);
        const std::string Socket = Session_.RuntimeDir() + "/" + DisplayName;
        if (!Session_.StartAndWaitFor(
                Kwin_, "kwin",
                {Copy, "--virtual", "--width", "1024", "--height", "768", "--no-lockscreen", "--socket", DisplayName},
                Socket)) {
            Error_ = Session_.Error();
            return;
        }

        Display_ = wl_display_connect(Socket.c_str());
        if (!Display_) {
            Error_ = "cannot connect to KWin at " + Socket;
            return;
        }
        Registry_ = wl_display_get_registry(Display_);
        static const wl_registry_listener Listener{&TKwin::Global, [](void*, wl_registry*, uint32_t) {}};
        wl_registry_add_listener(Registry_, &Listener, this);
        wl_display_roundtrip(Display_);
        if (!Input_) {
            Error_ = "KWin offers no org_kde_kwin_fake_input";
            return;
        }
        org_kde_kwin_fake_input_authenticate(Input_, "rotate3d tests", "input for the tests");
        Sync();
    }

    // Called for each global KWin announces, with the object passed as Data. It binds the first
    // fake input of version 4 or later, and always as version 4, the first with keyboard_key: an
    // offer of 5 is bound as 4, an offer of 3 is passed over.
    static void Global(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t Version) {
        auto* Self = static_cast<TKwin*>(Data);
        if (std::strcmp(Interface, org_kde_kwin_fake_input_interface.name) == 0 && !Self->Input_ && Version >= 4)
            Self->Input_ = static_cast<org_kde_kwin_fake_input*>(
                wl_registry_bind(Registry, Name, &org_kde_kwin_fake_input_interface, 4));
    }

    // KWin may send what a fake input event caused to the other clients only
    // with the next one: a scroll by nothing, a little later.
    bool Nudge() {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        org_kde_kwin_fake_input_axis(Input_, WL_POINTER_AXIS_HORIZONTAL_SCROLL, 0);
        return Sync();
    }

    bool Ready() const { return Input_ && Error_.empty(); }

    // Until KWin has taken every request so far.
    bool Sync() {
        // The round trip returns the number of events dispatched, so 0 is a success and only a
        // negative value means failure.
        if (wl_display_roundtrip(Display_) >= 0) return true;
        Error_ = "the connection to KWin broke (" + Kwin_.HowItEnded() + ")";
        return false;
    }

    TDesktopSession Session_;  // outlives its processes
    e2e::TChild Kwin_;
    wl_display* Display_ = nullptr;
    wl_registry* Registry_ = nullptr;
    // Null until Global binds it; Ready tests it before any request.
    org_kde_kwin_fake_input* Input_ = nullptr;
    std::string Error_;
};

}  // namespace

std::unique_ptr<TDesktop> StartKwin(const std::string& Dir) { return std::make_unique<TKwin>(Dir); }

}  // namespace wayland_test
