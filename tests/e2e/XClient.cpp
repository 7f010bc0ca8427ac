/*
 * Sends input to an X server and reads back its pointer, focus, windows and pixels, over one Xlib
 * connection per object. Requests that have no reply are followed by Sync(), which waits for the
 * server and tells whether an error came in; queries wait for their own reply. Errors reach a
 * handler that serves the whole process and only notes the last code in LastError, so a vanished
 * window becomes a false or empty result. Window searches share one walk of the tree, which takes
 * the test for a match as a parameter.
 */
#include "XClient.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace e2e {

namespace {

// Xlib's default handler ends the process on any error; a window that went
// between two requests, or a rectangle off the screen, is an answer here.
int LastError = 0;
// Xlib ignores the returned value; returning at all is what keeps the process running.
int NoteError(Display*, XErrorEvent* Event) {
    LastError = Event->error_code;
    return 0;
}

}  // namespace

TXClient::TXClient(const std::string& DisplayName) {
    // Set before the connection is opened, so that no request on it can meet the default handler.
    // It holds for every connection in the process.
    XSetErrorHandler(NoteError);
    Display_ = XOpenDisplay(DisplayName.c_str());
    if (!Display_) {
        ADD_FAILURE() << "cannot open the display " << DisplayName;
        return;
    }
    Root_ = DefaultRootWindow(Display_);
}

TXClient::~TXClient() {
    if (Display_) XCloseDisplay(Display_);
}

// XSync returns once the server has handled everything sent, and errors for those requests have
// gone through NoteError by then. False keeps the queued events, among which Ping looks for its
// answer.
bool TXClient::Sync() {
    LastError = 0;
    XSync(Display_, False);
    return LastError == 0;
}

void TXClient::WarpTo(int X, int Y) {
    if (!Display_) return;
    // With no source window the warp is unconditional, and with the root as destination X and Y
    // are screen coordinates.
    XWarpPointer(Display_, None, Root_, 0, 0, 0, 0, X, Y);
    Sync();
}

void TXClient::MoveBy(int DX, int DY) {
    if (!Display_) return;
    // The last argument of the XTest calls is a delay in milliseconds, not a time stamp;
    // CurrentTime is 0, so the event happens at once.
    XTestFakeRelativeMotionEvent(Display_, DX, DY, CurrentTime);
    Sync();
}

void TXClient::Button(int Button, bool Down) {
    if (!Display_) return;
    XTestFakeButtonEvent(Display_, static_cast<unsigned>(Button), Down ? True : False, CurrentTime);
    Sync();
}

// Name as xdotool names a chord: "Left", or "shift+Left" with the modifiers
// held across the repeats.
bool TXClient::Key(const std::string& Name, int Repeat) {
    if (!Display_) return false;
    const auto CodeOf = [this](std::string Part) -> KeyCode {
        static const std::pair<const char*, const char*> Modifiers[] = {
            {"shift", "Shift_L"}, {"ctrl", "Control_L"}, {"alt", "Alt_L"}, {"super", "Super_L"}};
        for (const auto& [Short, Sym] : Modifiers)
            if (Part == Short) Part = Sym;
        const KeySym Sym = XStringToKeysym(Part.c_str());
        // 0 is no valid key code, so it stands for both an unknown name and a key the keyboard
        // lacks.
        return Sym == NoSymbol ? 0 : XKeysymToKeycode(Display_, Sym);
    };
    std::vector<KeyCode> Held;
    size_t Start = 0;
    // "ctrl+shift+Left" is cut at 4 and 10 into the modifiers "ctrl" and "shift", which leaves
    // "Left" as the key. All codes are looked up before the first event is sent, so a bad name
    // returns false with no modifier left pressed.
    for (size_t Plus; (Plus = Name.find('+', Start)) != std::string::npos; Start = Plus + 1) {
        const KeyCode Code = CodeOf(Name.substr(Start, Plus - Start));
        if (!Code) return false;
        Held.push_back(Code);
    }
    const KeyCode Code = CodeOf(Name.substr(Start));
    if (!Code) return false;
    for (const KeyCode M : Held) XTestFakeKeyEvent(Display_, M, True, CurrentTime);
    for (int I = 0; I < Repeat; ++I) {
        XTestFakeKeyEvent(Display_, Code, True, CurrentTime);
        XTestFakeKeyEvent(Display_, Code, False, CurrentTime);
    }
    // The modifiers are let go in the opposite order to their pressing, the last one first.
    std::reverse(Held.begin(), Held.end());
    for (const KeyCode M : Held) XTestFakeKeyEvent(Display_, M, False, CurrentTime);
    return Sync();
}

std::optional<std::pair<int, int>> TXClient::Pointer() {
    if (!Display_) return std::nullopt;
    Window RootReturn = 0, Child = 0;
    int X = 0, Y = 0, WinX = 0, WinY = 0;
    unsigned Mask = 0;
    // False means that the pointer is on another screen than this root, where X and Y would say
    // nothing.
    if (!XQueryPointer(Display_, Root_, &RootReturn, &Child, &X, &Y, &WinX, &WinY, &Mask)) return std::nullopt;
    return std::pair{X, Y};
}

bool TXClient::Focus(unsigned long Window) {
    if (!Display_) return false;
    // Asked for once, then only watched: each XGetInputFocus below is a round trip that also sends
    // this request out. The server refuses a window that is not viewable; the handler merely notes
    // that, and the loop runs to its deadline unless the focus gets there otherwise.
    XSetInputFocus(Display_, Window, RevertToParent, CurrentTime);
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        ::Window Focused = 0;
        int Revert = 0;
        XGetInputFocus(Display_, &Focused, &Revert);
        if (Focused == Window) return true;
        if (std::chrono::steady_clock::now() > Deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool TXClient::Ping(unsigned long Window, int Times, int Timeout) {
    if (!Display_) return false;
    // The answer goes to the root for the window manager; any client may listen.
    XSelectInput(Display_, Root_, SubstructureNotifyMask);
    const Atom Protocols = XInternAtom(Display_, "WM_PROTOCOLS", False);
    const Atom PingAtom = XInternAtom(Display_, "_NET_WM_PING", False);
    // One deadline for all the pings together, not for each.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Timeout);
    // Counts on across calls, so a late answer to a ping that timed out earlier cannot pass for
    // the answer to a new one.
    static long Serial = 0;
    for (int I = 0; I < Times; ++I) {
        XEvent Ping{};
        Ping.xclient.type = ClientMessage;
        Ping.xclient.window = Window;
        Ping.xclient.message_type = Protocols;
        Ping.xclient.format = 32;
        Ping.xclient.data.l[0] = static_cast<long>(PingAtom);
        Ping.xclient.data.l[1] = ++Serial;  // in place of a time stamp: this ping's own answer
        Ping.xclient.data.l[2] = static_cast<long>(Window);
        // With no event mask the event goes to the client that created the window, whatever events
        // it has selected.
        XSendEvent(Display_, Window, False, NoEventMask, &Ping);
        if (!Sync()) return false;  // the window has gone
        for (bool Answered = false; !Answered;) {
            // Empties the queue before the poll below, which sees only the socket and not events
            // Xlib has already read. The root's other events are dropped here.
            while (!Answered && XPending(Display_)) {
                XEvent Event{};
                XNextEvent(Display_, &Event);
                Answered = Event.type == ClientMessage && Event.xclient.message_type == Protocols &&
                           Event.xclient.data.l[0] == static_cast<long>(PingAtom) && Event.xclient.data.l[1] == Serial;
            }
            if (Answered) break;
            if (std::chrono::steady_clock::now() > Deadline) return false;
            pollfd Wait{ConnectionNumber(Display_), POLLIN, 0};
            poll(&Wait, 1, 10);
        }
    }
    return true;
}

std::string TXClient::Name(unsigned long Window) {
    // Gives whether the property exists with the wanted type, and its bytes.
    const auto Text = [&](Atom Property, Atom Type) {
        Atom Got = None;
        int Format = 0;
        unsigned long Count = 0, After = 0;
        unsigned char* Data = nullptr;
        std::string Result;
        // The length counts 32-bit units, so at most 4096 bytes of a name are read.
        if (XGetWindowProperty(Display_, Window, Property, 0, 1024, False, Type, &Got, &Format, &Count, &After,
                               &Data) == Success &&
            Got == Type && Format == 8 && Data)
            Result.assign(reinterpret_cast<const char*>(Data), Count);
        if (Data) XFree(Data);
        return std::make_pair(Got == Type, Result);
    };
    const auto [HasNet, Net] = Text(XInternAtom(Display_, "_NET_WM_NAME", False),
                                    XInternAtom(Display_, "UTF8_STRING", False));
    // A _NET_WM_NAME that is present but empty still wins over WM_NAME.
    if (HasNet) return Net;
    return Text(XA_WM_NAME, XA_STRING).second;
}

// Goes down the tree level by level, which puts outer windows before those inside them. The root
// itself is not put to Matches.
template <class F>
std::vector<TWindowFound> TXClient::Windows(F Matches) {
    std::vector<TWindowFound> Found;
    if (!Display_) return Found;
    std::vector<::Window> Level{Root_};
    while (!Level.empty()) {
        std::vector<::Window> Next;
        for (::Window W : Level) {
            ::Window RootReturn = 0, Parent = 0, *Children = nullptr;
            unsigned Count = 0;
            // A window that went since its parent was listed is skipped, and the rest of its level
            // still searched.
            if (!XQueryTree(Display_, W, &RootReturn, &Parent, &Children, &Count)) continue;
            for (unsigned I = 0; I < Count; ++I) {
                const ::Window C = Children[I];
                Next.push_back(C);
                XWindowAttributes Attributes{};
                if (!XGetWindowAttributes(Display_, C, &Attributes)) continue;  // gone meanwhile
                // IsViewable asks that the ancestors be mapped too; a mapped window in an unmapped
                // parent is found with Viewable false.
                if (Matches(C)) Found.push_back({C, Attributes.map_state == IsViewable});
            }
            if (Children) XFree(Children);
        }
        Level = std::move(Next);
    }
    return Found;
}

std::vector<TWindowFound> TXClient::WindowsOfPid(pid_t Pid) {
    const Atom PidAtom = Display_ ? XInternAtom(Display_, "_NET_WM_PID", False) : None;
    return Windows([&](::Window W) {
        Atom Got = None;
        int Format = 0;
        unsigned long Count = 0, After = 0;
        unsigned char* Data = nullptr;
        bool Is = false;
        // Xlib hands over 32-bit items as an array of longs, even where a long has 64 bits, hence
        // the cast to unsigned long. A window without the property does not match.
        if (XGetWindowProperty(Display_, W, PidAtom, 0, 1, False, XA_CARDINAL, &Got, &Format, &Count, &After, &Data) ==
                Success &&
            Got == XA_CARDINAL && Format == 32 && Count == 1)
            Is = static_cast<pid_t>(*reinterpret_cast<const unsigned long*>(Data)) == Pid;
        if (Data) XFree(Data);
        return Is;
    });
}

std::vector<TWindowFound> TXClient::WindowsNamed(const std::string& Wanted) {
    return Windows([&](::Window W) { return this->Name(W) == Wanted; });
}

// 0 stands for a window directly below the root as well as for one that has gone.
unsigned long TXClient::ParentOf(unsigned long Window) {
    ::Window RootReturn = 0, Parent = 0, *Children = nullptr;
    unsigned Count = 0;
    if (!Display_ || !XQueryTree(Display_, Window, &RootReturn, &Parent, &Children, &Count)) return 0;
    if (Children) XFree(Children);
    return Parent == Root_ ? 0 : Parent;
}

QImage TXClient::Image(int X, int Y, int W, int H, std::string& Error) {
    if (!Display_) {
        Error = "no display";
        return {};
    }
    // Cleared so that the code in the message below belongs to this request.
    LastError = 0;
    XImage* Got = XGetImage(Display_, Root_, X, Y, static_cast<unsigned>(W), static_cast<unsigned>(H), AllPlanes,
                            ZPixmap);
    if (!Got) {
        Error = "the server gave no image of " + std::to_string(W) + "x" + std::to_string(H) + " at (" +
                std::to_string(X) + ", " + std::to_string(Y) + "), X error " + std::to_string(LastError) +
                " (off the screen?)";
        return {};
    }
    // Xvfb's depth 24 on a little-endian machine: 0x00RRGGBB in 32 bits.
    QImage Result;
    // The copy below takes each pixel as it lies in memory, so any other layout is refused rather
    // than shown in wrong colours.
    if (Got->bits_per_pixel == 32 && Got->red_mask == 0xFF0000 && Got->green_mask == 0xFF00 && Got->blue_mask == 0xFF &&
        Got->byte_order == LSBFirst) {
        Result = QImage(W, H, QImage::Format_RGB32);
        for (int Row = 0; Row < H; ++Row) {
            auto* To = reinterpret_cast<uint32_t*>(Result.scanLine(Row));
            // Rows are bytes_per_line apart, which may be more than W * 4 where they are padded.
            const char* From = Got->data + static_cast<ptrdiff_t>(Row) * Got->bytes_per_line;
            for (int Column = 0; Column < W; ++Column) {
                uint32_t Pixel = 0;
                // Copied rather than read through a cast pointer, as From is plain bytes with no
                // promise of alignment. A pixel 0x00FF8000 ends up as 0xFFFF8000.
                std::memcpy(&Pixel, From + static_cast<ptrdiff_t>(Column) * 4, 4);
                To[Column] = 0xFF000000u | Pixel;  // QImage's RGB32 wants its alpha byte full
            }
        }
    } else {
        Error = "the screen's pixels are not 32-bit 0x00RRGGBB";
    }
    // Frees the pixels along with the structure, on the refused layout's path too.
    XDestroyImage(Got);
    return Result;
}

}  // namespace e2e
