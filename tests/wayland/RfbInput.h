// wayvnc's virtual pointer and keyboard as the steps drive them, through the
// RFB client: absolute moves, the left button (RFB sends it with a place),
// keys by name.
#pragma once

#include <string>

#include "Desktop.h"
#include "Rfb.h"

namespace wayland_test {

class TRfbInput {
public:
    explicit TRfbInput(TRfbClient& Client) : Client_(Client) {}

    bool Move(int X, int Y, std::string& Error) {
        if (!Client_.Connected()) {
            Error = "the RFB client is not connected";
            return false;
        }
        X_ = X;
        Y_ = Y;
        Client_.Pointer(X, Y, Held_ ? 1 : 0);
        return true;
    }
    bool Button(int Button, bool Down, std::string& Error) {
        if (Button != 1) {
            Error = "the tests drive wayvnc with the left button alone";
            return false;
        }
        Held_ = Down;
        return Move(X_, Y_, Error);
    }
    bool Keys(const std::string& Key, int Times, std::string& Error) {
        const std::optional<TKeyName> K = KeyNamed(Key);
        if (!K || !Client_.Connected()) {
            Error = !K ? "no key " + Key : "the RFB client is not connected";
            return false;
        }
        for (int I = 0; I < Times; ++I) {
            Client_.Key(K->Sym, true);
            Client_.Key(K->Sym, false);
        }
        return true;
    }

private:
    TRfbClient& Client_;
    int X_ = 0, Y_ = 0;  // where the pointer went last
    bool Held_ = false;
};

}  // namespace wayland_test
