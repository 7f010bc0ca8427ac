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
#include "Harness.h"
#include "Runtime.h"
#include "fake-input-client-protocol.h"

namespace wayland_test {

namespace {

constexpr const char* DisplayName = "wayland-rotate3d";

class TKwin final : public TDesktop {
public:
    explicit TKwin(std::string Dir) : Dir_(std::move(Dir)) { Start(); }
    ~TKwin() override {
        if (Input_) org_kde_kwin_fake_input_destroy(Input_);
        if (Registry_) wl_registry_destroy(Registry_);
        if (Display_) wl_display_disconnect(Display_);
        Kwin_.Stop();
        Bus_.Stop();
        std::error_code Ignored;
        if (!RuntimeDir_.empty()) std::filesystem::remove_all(RuntimeDir_, Ignored);
        if (!ClientDir_.empty()) std::filesystem::remove_all(ClientDir_, Ignored);
    }

    const std::string& Error() const override { return Error_; }

    std::vector<std::string> ClientEnvironment() const override {
        return {"WAYLAND_DISPLAY=" + RuntimeDir_ + "/" + DisplayName, "XDG_RUNTIME_DIR=" + ClientDir_, "DISPLAY="};
    }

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
    bool Button(bool Down) override {
        if (!Ready()) return false;
        org_kde_kwin_fake_input_button(Input_, BTN_LEFT, Down ? 1 : 0);
        return Sync() && Nudge();
    }
    bool Key(TKey Key, bool Down) override {
        if (!Ready()) return false;
        const uint32_t Code = Key == TKey::Left     ? KEY_LEFT
                              : Key == TKey::Right  ? KEY_RIGHT
                              : Key == TKey::Return ? KEY_ENTER
                                                    : KEY_KPENTER;
        org_kde_kwin_fake_input_keyboard_key(Input_, Code, Down ? 1 : 0);
        return Sync() && (Down || Nudge());
    }

    bool HasPixels() const override { return false; }
    QImage Screenshot(const std::string&, std::string* Why) override {
        if (Why) *Why = "KWin under --virtual offers no screenshots";
        return {};
    }

private:
    void Start() {
        RuntimeDir_ = MakeDir("rotate3d-kwin-XXXXXX");
        ClientDir_ = MakeDir("rotate3d-client-XXXXXX");
        if (RuntimeDir_.empty() || ClientDir_.empty()) {
            Error_ = "cannot make the runtime directories";
            return;
        }
        const std::string Copy = RuntimeDir_ + "/kwin_wayland";
        std::error_code Failed;
        std::filesystem::copy_file(KWIN_PROGRAM, Copy, Failed);
        if (Failed) {
            Error_ = "cannot copy " + std::string(KWIN_PROGRAM) + ": " + Failed.message();
            return;
        }
        std::filesystem::permissions(Copy, std::filesystem::perms::owner_all, Failed);

        const std::string BusPath = RuntimeDir_ + "/bus";
        const std::string BusAddress = "unix:path=" + BusPath;
        const std::vector<std::string> Session{"env",
                                               "-i",
                                               "XDG_RUNTIME_DIR=" + RuntimeDir_,
                                               "HOME=" + RuntimeDir_,
                                               "PATH=/usr/bin:/bin",
                                               "DBUS_SESSION_BUS_ADDRESS=" + BusAddress,
                                               "KWIN_COMPOSE=Q",
                                               "KWIN_WAYLAND_NO_PERMISSION_CHECKS=1"};
        const auto With = [&](std::vector<std::string> Argv) {
            std::vector<std::string> Full = Session;
            Full.insert(Full.end(), Argv.begin(), Argv.end());
            return Full;
        };
        Bus_.Start(With({DBUS_DAEMON_PROGRAM, "--session", "--nofork", "--nopidfile", "--address=" + BusAddress}), {},
                   Dir_ + "/dbus.log");
        if (!WaitUntil([&] { return std::filesystem::exists(BusPath) || !Bus_.Alive(); }, e2e::StartTimeout) ||
            !Bus_.Alive()) {
            Error_ = "dbus-daemon did not start (" + Bus_.HowItEnded() + "); see " + Dir_ + "/dbus.log";
            return;
        }
        Kwin_.Start(
            With({Copy, "--virtual", "--width", "1024", "--height", "768", "--no-lockscreen", "--socket", DisplayName}),
            {}, Dir_ + "/kwin.log");
        const std::string Socket = RuntimeDir_ + "/" + DisplayName;
        if (!WaitUntil([&] { return std::filesystem::exists(Socket) || !Kwin_.Alive(); }, e2e::StartTimeout) ||
            !Kwin_.Alive()) {
            Error_ = "kwin_wayland did not start (" + Kwin_.HowItEnded() + "); see " + Dir_ + "/kwin.log";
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
        if (wl_display_roundtrip(Display_) >= 0) return true;
        Error_ = "the connection to KWin broke (" + Kwin_.HowItEnded() + ")";
        return false;
    }

    std::string Dir_;
    std::string RuntimeDir_, ClientDir_;
    e2e::TChild Bus_, Kwin_;
    wl_display* Display_ = nullptr;
    wl_registry* Registry_ = nullptr;
    org_kde_kwin_fake_input* Input_ = nullptr;
    std::string Error_;
};

}  // namespace

std::unique_ptr<TDesktop> StartKwin(const std::string& Dir) { return std::make_unique<TKwin>(Dir); }

}  // namespace wayland_test
