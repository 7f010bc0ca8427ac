#include "Accessible.h"

// The property GUIDs, defined here: no import library carries them all.
#include <initguid.h>

#include <oleacc.h>

#include "WideText.h"

namespace rotate3d {

void Describe(HWND Control, const TAccessibleText& Text) {
    IAccPropServices* Services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&Services))))
        return;
    // The notes stay with the window for its life, which is the program's.
    const auto Note = [&](const MSAAPROPID& Property, const char* Value) {
        Services->SetHwndPropStr(Control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, Property,
                                 Widen(Value).c_str());
    };
    Note(PROPID_ACC_NAME, Text.Name);
    Note(PROPID_ACC_DESCRIPTION, Text.Description);
    Services->Release();
}

}  // namespace rotate3d
