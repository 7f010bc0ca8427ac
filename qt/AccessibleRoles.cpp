#include "AccessibleRoles.h"

#include <QAccessibleWidget>

#include "MainWindow.h"
#include "PaintBox.h"
#include "Panel.h"

namespace rotate3d {

namespace {

// The classes declare no meta object of their own: Qt asks for "QWidget".
QAccessibleInterface* RoleOf(const QString&, QObject* Object) {
    if (auto* Window = dynamic_cast<TMainWindow*>(Object)) return new QAccessibleWidget(Window, QAccessible::Window);
    if (auto* Area = dynamic_cast<TPaintBox*>(Object)) return new QAccessibleWidget(Area, QAccessible::Graphic);
    if (auto* Panel = dynamic_cast<TPanel*>(Object)) return new QAccessibleWidget(Panel, QAccessible::Pane);
    return nullptr;
}

}  // namespace

void InstallAccessibleRoles() {
    static const bool Installed = (QAccessible::installFactory(RoleOf), true);
    (void)Installed;
}

}  // namespace rotate3d
