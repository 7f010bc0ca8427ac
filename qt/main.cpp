#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QMetaObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "CommandLine.h"
#include "MainWindow.h"
#include "Titles.h"

namespace {

QtMessageHandler QtsHandler = nullptr;

// Qt's Wayland platform says the connection to the compositor is lost from
// each thread that finds it so, its event reader's and the window's, each
// then ending the program: said once, and said whole before either ends it.
void SayLostConnectionOnce(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
    if (Message.startsWith(QLatin1String("The Wayland connection"))) {
        static std::mutex Saying;
        static bool Said = false;
        const std::lock_guard Lock(Saying);
        if (std::exchange(Said, true)) return;
        if (QtsHandler) QtsHandler(Type, Context, Message);
        return;
    }
    if (QtsHandler) QtsHandler(Type, Context, Message);
}

}  // namespace

namespace {

// Qt's messages while QApplication opens the display, held back. When no
// platform can be opened Qt ends with qFatal, which aborts with a core dump;
// the program says so in one line instead and ends with its own status.
class TStartUpMessages {
public:
    TStartUpMessages() { Previous_ = qInstallMessageHandler(Hold); }

    // The display is open: the held messages go out as Qt would have sent them.
    void Release() {
        qInstallMessageHandler(Previous_);
        const std::lock_guard Lock(Mutex_);
        for (const THeld& M : Held_)
            qt_message_output(M.Type, QMessageLogContext(nullptr, 0, nullptr, M.Category.c_str()), M.Text);
        Held_.clear();
    }

private:
    struct THeld {
        QtMsgType Type;
        std::string Category;
        QString Text;
    };

    static void Hold(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
        const std::lock_guard Lock(Mutex_);
        if (Type != QtFatalMsg) {
            Held_.push_back({Type, Context.category ? Context.category : "default", Text});
            return;
        }
        // The first thing Qt said is the reason ("could not connect to display
        // :1"); the fatal message itself only says that no platform would do.
        const QString Reason = (Held_.empty() ? Text : Held_.front().Text).trimmed();
        std::fprintf(stderr, "%s\n", rotate3d::DisplayFailureText(Reason.toStdString()).c_str());
        std::fflush(stderr);
        // Not exit(): half a QApplication is no state to run destructors in.
        std::_Exit(rotate3d::DisplayFailureStatus);
    }

    static inline std::mutex Mutex_;  // the platform's threads may log too
    static inline std::vector<THeld> Held_;
    QtMessageHandler Previous_ = nullptr;
};

// What window managers and task bars show. Its images are decoded as it is
// made, a tenth of all the work before the first frame: so it is made and
// set only once that frame is out.
class TIconAfterFirstFrame final : public QObject {
public:
    explicit TIconAfterFirstFrame(QWidget& Window) : QObject(&Window) { Window.installEventFilter(this); }

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::Paint) return false;
        Watched->removeEventFilter(this);
        // Queued: it runs once this paint has been sent to the screen.
        QMetaObject::invokeMethod(
            this,
            [this] {
                QIcon Icon;
                for (const QString& Name : QDir(":/icons").entryList()) Icon.addFile(":/icons/" + Name);
                QApplication::setWindowIcon(Icon);
                deleteLater();
            },
            Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    const rotate3d::TCommandLine Line = rotate3d::ParseCommandLine(
        std::vector<std::string>(argv + std::min(argc, 1), argv + argc), rotate3d::TConventions::Unix);
    if (Line.Command != rotate3d::TCommand::Run)
        return rotate3d::WriteAnswer(rotate3d::AnswerTo(Line, rotate3d::TConventions::Unix), stdout, stderr);

    QtsHandler = qInstallMessageHandler(SayLostConnectionOnce);
    rotate3d::KeepDevicePixels();
    // Qt's own event loop instead of GLib's: a mouse move then reaches the
    // window with less work between the event queue's thread and this one.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
    // Qt sees no argument but the program's name: it would take -platform,
    // -display or -reverse from the command line. Its environment still counts.
    char Name[] = "rotate3d";
    char* QtArgv[] = {argc > 0 ? argv[0] : Name, nullptr};
    int QtArgc = 1;
    TStartUpMessages StartUp;
    QApplication Application(QtArgc, QtArgv);
    StartUp.Release();
    // The desktop entry window managers and task bars match the window to.
    QGuiApplication::setDesktopFileName(ROTATE3D_APP_ID);
    rotate3d::KeepEmptyTitlesEmpty(Application);
    rotate3d::TMainWindow Form1;
    new TIconAfterFirstFrame(Form1);
    Form1.show();
    return QApplication::exec();
}
