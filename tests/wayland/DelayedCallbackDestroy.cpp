// Test-only, loaded into the program by LD_PRELOAD: the destroy of a
// wl_callback that Qt's QWaylandWindow::reset() makes on the main thread, as
// a window is hidden, waits 30 ms first. A frame callback the compositor
// answers meanwhile is then destroyed by Qt's frame-event thread as well, if
// Qt still races there, and libwayland aborts.
#include <dlfcn.h>
#include <unistd.h>

#include <wayland-client-core.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

bool FromWindowReset(void* Caller) {
    Dl_info Info{};
    return dladdr(Caller, &Info) != 0 && Info.dli_sname && std::strstr(Info.dli_sname, "QWaylandWindow5reset");
}

}  // namespace

extern "C" void wl_proxy_destroy(wl_proxy* Proxy) {
    using TDestroy = void (*)(wl_proxy*);
    static const auto Destroy = reinterpret_cast<TDestroy>(dlsym(RTLD_NEXT, "wl_proxy_destroy"));
    if (gettid() == getpid() && std::strcmp(wl_proxy_get_class(Proxy), "wl_callback") == 0 &&
        FromWindowReset(__builtin_return_address(0)))
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Destroy(Proxy);
}
