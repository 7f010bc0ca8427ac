/*
 * Wraps the standard accessible object of the form's client area and adds one simple child to it,
 * the drawing area. Calls that name DrawingAreaChild are answered here, and nearly all others pass
 * to the standard object. The area has no window, so the form's own keyboard focus counts as the
 * area's. TFormAccessibility creates the wrapper, hands it to clients through ObjectFor, and feeds
 * it the rectangle and description that later queries read.
 */
#include "FormAccessible.h"

#include <utility>

namespace rotate3d {

// COM's interfaces have no virtual destructor: Release deletes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The standard client object, asked for everything but the drawing area.
class TFormAccessible final : public IAccessible {
public:
    // Takes over the caller's reference to Standard without an AddRef; the destructor gives it
    // back.
    TFormAccessible(HWND Form, IAccessible* Standard, std::wstring Name)
        : Form_(Form), Standard_(Standard), Name_(std::move(Name)) {}
    ~TFormAccessible() { Standard_->Release(); }
    TFormAccessible(const TFormAccessible&) = delete;
    TFormAccessible& operator=(const TFormAccessible&) = delete;

    // In the form's client pixels. Until SetArea fills it in, it is empty and no hit test lands in
    // it.
    RECT Area{};
    std::wstring Description;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Id, void** Object) override {
        if (!Object) return E_POINTER;
        // The three interfaces form one inheritance chain, so a single pointer serves them all,
        // and asking for IUnknown yields the same address each time, as COM's identity rule
        // demands.
        if (Id == IID_IUnknown || Id == IID_IDispatch || Id == IID_IAccessible) {
            *Object = static_cast<IAccessible*>(this);
            // The pointer handed out carries a reference that the client must release.
            AddRef();
            return S_OK;
        }
        *Object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&References_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // Kept in a local because References_ is gone once the object has deleted itself.
        const LONG Left = InterlockedDecrement(&References_);
        if (Left == 0) delete this;
        return static_cast<ULONG>(Left);
    }

    // IDispatch: as the standard object answers
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override { return Standard_->GetTypeInfoCount(Count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT Index, LCID Locale, ITypeInfo** Info) override {
        return Standard_->GetTypeInfo(Index, Locale, Info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID Id, LPOLESTR* Names, UINT Count, LCID Locale, DISPID* Ids) override {
        return Standard_->GetIDsOfNames(Id, Names, Count, Locale, Ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID Member, REFIID Id, LCID Locale, WORD Flags, DISPPARAMS* Parameters,
                                     VARIANT* Result, EXCEPINFO* Exception, UINT* ArgumentError) override {
        return Standard_->Invoke(Member, Id, Locale, Flags, Parameters, Result, Exception, ArgumentError);
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** Parent) override { return Standard_->get_accParent(Parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* Count) override {
        const HRESULT Got = Standard_->get_accChildCount(Count);
        // The area comes on top of the child windows: three from the standard object are reported
        // as four. A failed call leaves the count alone.
        if (SUCCEEDED(Got)) ++*Count;
        return Got;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT Child, IDispatch** Object) override {
        if (IsArea(Child)) {
            *Object = nullptr;
            return S_FALSE;  // a simple element, answered here
        }
        return Standard_->get_accChild(Child, Object);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT Child, BSTR* Name) override {
        if (IsArea(Child)) return Copy(Name_, Name);
        return Standard_->get_accName(Child, Name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT Child, BSTR* Value) override {
        if (IsArea(Child)) return DISP_E_MEMBERNOTFOUND;
        return Standard_->get_accValue(Child, Value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT Child, BSTR* Text) override {
        if (IsArea(Child)) return Copy(Description, Text);
        return Standard_->get_accDescription(Child, Text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT Child, VARIANT* Role) override {
        if (!IsArea(Child)) return Standard_->get_accRole(Child, Role);
        Role->vt = VT_I4;
        Role->lVal = ROLE_SYSTEM_GRAPHIC;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT Child, VARIANT* State) override {
        if (!IsArea(Child)) return Standard_->get_accState(Child, State);
        State->vt = VT_I4;
        // Focusable at all times, and focused just while the form window itself has the focus, not
        // one of its child windows.
        State->lVal = STATE_SYSTEM_FOCUSABLE | (GetFocus() == Form_ ? STATE_SYSTEM_FOCUSED : 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT Child, BSTR* Help) override {
        if (IsArea(Child)) return S_FALSE;
        return Standard_->get_accHelp(Child, Help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* File, VARIANT Child, LONG* Topic) override {
        if (IsArea(Child)) return S_FALSE;
        return Standard_->get_accHelpTopic(File, Child, Topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT Child, BSTR* Shortcut) override {
        if (IsArea(Child)) return S_FALSE;
        return Standard_->get_accKeyboardShortcut(Child, Shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* Child) override {
        // When a child window or another program has the focus, the standard object works out the
        // answer.
        if (GetFocus() != Form_) return Standard_->get_accFocus(Child);
        Child->vt = VT_I4;
        Child->lVal = DrawingAreaChild;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* Children) override {
        return Standard_->get_accSelection(Children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT Child, BSTR* Action) override {
        if (IsArea(Child)) return S_FALSE;
        return Standard_->get_accDefaultAction(Child, Action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long Flags, VARIANT Child) override {
        if (!IsArea(Child)) return Standard_->accSelect(Flags, Child);
        // Focus is the only selection flag acted on; the others are accepted without effect.
        if (Flags & SELFLAG_TAKEFOCUS) SetFocus(Form_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* Left, LONG* Top, LONG* Width, LONG* Height, VARIANT Child) override {
        if (!IsArea(Child)) return Standard_->accLocation(Left, Top, Width, Height, Child);
        // Only the corner needs converting, as client and screen pixels have the same size. With
        // the client origin at (100, 50), an Area of {8, 8, 328, 248} is reported at (108, 58),
        // 320 wide and 240 high.
        POINT Origin{Area.left, Area.top};
        ClientToScreen(Form_, &Origin);
        *Left = Origin.x;
        *Top = Origin.y;
        *Width = Area.right - Area.left;
        *Height = Area.bottom - Area.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG Direction, VARIANT Start, VARIANT* End) override {
        if (IsArea(Start)) return S_FALSE;
        return Standard_->accNavigate(Direction, Start, End);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG X, LONG Y, VARIANT* Child) override {
        POINT At{X, Y};
        // The reverse of accLocation: the screen point is brought into client pixels to be
        // compared with Area. PtInRect leaves out the right and bottom edges, so with Area.right
        // at 328 the last column that hits is 327.
        ScreenToClient(Form_, &At);
        if (!PtInRect(&Area, At)) return Standard_->accHitTest(X, Y, Child);
        Child->vt = VT_I4;
        Child->lVal = DrawingAreaChild;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT Child) override {
        if (IsArea(Child)) return DISP_E_MEMBERNOTFOUND;
        return Standard_->accDoDefaultAction(Child);
    }
    // Names and values cannot be set through this object, not even those of the standard children.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // The type is tested first because lVal shares its storage with the VARIANT's other members.
    // CHILDID_SELF is 0, so questions about the form itself go to the standard object.
    static bool IsArea(const VARIANT& Child) { return Child.vt == VT_I4 && Child.lVal == DrawingAreaChild; }
    // The BSTR becomes the caller's to free. An empty Value still gives an allocated empty string,
    // so null means that memory ran out.
    static HRESULT Copy(const std::wstring& Value, BSTR* Out) {
        *Out = SysAllocStringLen(Value.data(), Value.size());
        return *Out ? S_OK : E_OUTOFMEMORY;
    }

    HWND Form_;
    IAccessible* Standard_;
    std::wstring Name_;
    // Starts at one for the TFormAccessibility that creates the object.
    LONG References_ = 1;
};

#pragma GCC diagnostic pop

// If the standard object cannot be made, Object_ stays null and the other methods do nothing,
// which leaves the form with the accessibility Windows gives it.
TFormAccessibility::TFormAccessibility(HWND Form, std::wstring Name) : Form_(Form) {
    IAccessible* Standard = nullptr;
    if (SUCCEEDED(
            CreateStdAccessibleObject(Form, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&Standard))) &&
        Standard)
        Object_ = new TFormAccessible(Form, Standard, std::move(Name));
}

// Releases instead of deleting, since a client may still hold a reference of its own.
TFormAccessibility::~TFormAccessibility() {
    if (Object_) Object_->Release();
}

// W must be passed on as WM_GETOBJECT brought it, because LresultFromObject needs it to prepare
// the answer for the asking process. Other object ids, such as those of the caption or a scroll
// bar, get 0.
LRESULT TFormAccessibility::ObjectFor(WPARAM W, LPARAM L) {
    if (!Object_ || L != OBJID_CLIENT) return 0;
    return LresultFromObject(IID_IAccessible, W, static_cast<IAccessible*>(Object_));
}

void TFormAccessibility::SetArea(const RECT& Area) {
    if (Object_) Object_->Area = Area;
}

void TFormAccessibility::SetDescription(const std::wstring& Description) {
    // An unchanged text returns early, so repeated updates do not make a screen reader announce it
    // again.
    if (!Object_ || Object_->Description == Description) return;
    // Stored before the event goes out, so a client that reads the description in response gets
    // the new text.
    Object_->Description = Description;
    // The ids match what ObjectFor and IsArea accept, which leads the client back to the area's
    // child.
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, Form_, OBJID_CLIENT, DrawingAreaChild);
}

}  // namespace rotate3d
