/*
 * Speaks the client side of RFB over a Unix stream socket. Connect goes through the handshake in
 * the order the protocol fixes, each step reading exactly the bytes it expects, since a byte too
 * many or too few would shift all that follows. A failure it reports leaves Fd_ at -1. After that
 * Pointer and Key only write small fixed-size messages, and nothing more is read. Receive reports
 * a lost server by returning false, Send by throwing.
 */
#include "Rfb.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace wayland_test {

namespace {

// RFB numbers are big-endian: bytes 00 00 01 02 give 258. The casts come before the shifts so that
// a first byte of 0x80 or more does not run into the sign bit of an int.
uint32_t Big32(const uint8_t* P) { return uint32_t(P[0]) << 24 | uint32_t(P[1]) << 16 | uint32_t(P[2]) << 8 | P[3]; }
uint16_t Big16(const uint8_t* P) { return static_cast<uint16_t>(P[0] << 8 | P[1]); }

}  // namespace

TRfbClient::~TRfbClient() {
    if (Fd_ >= 0) close(Fd_);
}

// A stream may deliver a message in pieces, so this loops until Size bytes are in. End of stream
// counts as failure, and a Size of 0 succeeds without a read, as for an empty desktop name.
bool TRfbClient::Receive(void* Data, size_t Size) const {
    auto* P = static_cast<uint8_t*>(Data);
    while (Size > 0) {
        const ssize_t Got = recv(Fd_, P, Size, 0);
        if (Got < 0 && errno == EINTR) continue;
        if (Got <= 0) return false;
        P += Got;
        Size -= static_cast<size_t>(Got);
    }
    return true;
}

void TRfbClient::Send(const void* Data, size_t Size) const {
    const auto* P = static_cast<const uint8_t*>(Data);
    while (Size > 0) {
        // MSG_NOSIGNAL turns a write to a closed socket into an error return; otherwise SIGPIPE
        // would end the whole test process.
        const ssize_t Sent = send(Fd_, P, Size, MSG_NOSIGNAL);
        if (Sent < 0 && errno == EINTR) continue;
        if (Sent <= 0) throw std::runtime_error(std::string("the VNC server hung up: ") + std::strerror(errno));
        P += Sent;
        Size -= static_cast<size_t>(Sent);
    }
}

bool TRfbClient::Connect(const std::string& SocketPath, std::string& Error) {
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    // Equal length is refused too, because the copy below includes the terminating zero.
    if (SocketPath.size() >= sizeof Address.sun_path) {
        Error = "socket path too long: " + SocketPath;
        return false;
    }
    std::memcpy(Address.sun_path, SocketPath.c_str(), SocketPath.size() + 1);
    Fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (Fd_ < 0 || connect(Fd_, reinterpret_cast<sockaddr*>(&Address), sizeof Address) != 0) {
        Error = "cannot connect to " + SocketPath + ": " + std::strerror(errno);
        if (Fd_ >= 0) close(Fd_);
        Fd_ = -1;
        return false;
    }
    const auto Fail = [&](const std::string& Why) {
        Error = Why;
        close(Fd_);
        Fd_ = -1;
        return false;
    };

    char Version[12];
    // Version has no terminating zero, hence memcmp. Only the first eight characters are compared,
    // so the minor version is left open.
    if (!Receive(Version, sizeof Version) || std::memcmp(Version, "RFB 003.", 8) != 0)
        return Fail("no RFB version from the server");
    Send("RFB 003.008\n", 12);

    uint8_t Count = 0;
    if (!Receive(&Count, 1)) return Fail("no security types");
    if (Count == 0) return Fail("the server refused the connection");
    std::vector<uint8_t> Types(Count);
    if (!Receive(Types.data(), Types.size())) return Fail("no security types");
    constexpr uint8_t None = 1;
    bool HasNone = false;
    for (uint8_t T : Types) HasNone |= T == None;
    if (!HasNone) return Fail("the server wants authentication");
    Send(&None, 1);
    uint8_t Result[4];
    // RFB 3.8 sends this result even when no authentication was chosen. Left unread, its four
    // bytes would be taken for the start of ServerInit.
    if (!Receive(Result, 4) || Big32(Result) != 0) return Fail("the security handshake failed");

    // A nonzero shared flag asks the server to keep its other clients connected.
    const uint8_t Shared = 1;
    Send(&Shared, 1);
    // The fixed part of ServerInit: width at 0, height at 2, sixteen bytes of pixel format from 4,
    // and the length of the name at 20.
    uint8_t Init[24];
    if (!Receive(Init, sizeof Init)) return Fail("no ServerInit");
    Width_ = Big16(Init);
    Height_ = Big16(Init + 2);
    std::vector<char> Name(Big32(Init + 20));
    if (!Receive(Name.data(), Name.size())) return Fail("no desktop name");
    return true;
}

// Coordinates go out as 16 bits, high byte first: X = 1020 becomes 3, 252. Higher bits are cut
// off, so both must lie in 0 to 65535. Mask is the full button state, so each move of a drag has
// to repeat it.
void TRfbClient::Pointer(int X, int Y, uint8_t Mask) {
    const uint8_t Message[6]{5, Mask, uint8_t(X >> 8), uint8_t(X), uint8_t(Y >> 8), uint8_t(Y)};
    Send(Message, sizeof Message);
}

// Sends one change of one key, so a full press takes two calls, Down true and then false.
// KeyReturn travels as 00 00 ff 0d.
void TRfbClient::Key(uint32_t KeySym, bool Down) {
    const uint8_t Message[8]{
        4, uint8_t(Down), 0, 0, uint8_t(KeySym >> 24), uint8_t(KeySym >> 16), uint8_t(KeySym >> 8), uint8_t(KeySym)};
    Send(Message, sizeof Message);
}

}  // namespace wayland_test
