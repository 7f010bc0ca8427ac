// A minimal RFB 3.8 client (RFC 6143) for a VNC server on a local socket with
// no authentication: it only sends pointer and key events. wayvnc turns them
// into a virtual pointer and keyboard of the compositor, real input to it.
#pragma once

#include <cstdint>
#include <string>

namespace wayland_test {

class TRfbClient {
public:
    TRfbClient() = default;
    TRfbClient(const TRfbClient&) = delete;
    TRfbClient& operator=(const TRfbClient&) = delete;
    ~TRfbClient();

    // Connects to the server's Unix socket and shakes hands; the reason on failure.
    bool Connect(const std::string& SocketPath, std::string& Error);
    bool Connected() const { return Fd_ >= 0; }
    // The framebuffer's size the server announced.
    int Width() const { return Width_; }
    int Height() const { return Height_; }

    // The pointer at (X, Y) on the screen with the buttons of Mask held (bit 0 the left button).
    void Pointer(int X, int Y, uint8_t Mask);
    void Key(uint32_t KeySym, bool Down);

private:
    void Send(const void* Data, size_t Size) const;
    bool Receive(void* Data, size_t Size) const;

    int Fd_ = -1;
    int Width_ = 0, Height_ = 0;
};

}  // namespace wayland_test
