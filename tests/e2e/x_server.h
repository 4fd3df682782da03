// An X server of the test's own and the few things a window manager or a
// user would do with it, for tests that run the real program.

#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QtTest>
#include <functional>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

// Runs Xvfb on a display number that it picks itself.
class XServer {
public:
    // Returns true only once Xvfb accepts connections and one is open. The other methods use that
    // connection unchecked, so they need a successful start first.
    bool start()
    {
        Server.setProgram(QStringLiteral("Xvfb"));
        Server.setArguments({ QStringLiteral("-displayfd"), QStringLiteral("1"),
            QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24"),
            QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        Server.start();
        if (!Server.waitForStarted(5000))
            return false;
        QElapsedTimer clock;
        clock.start();
        // With -displayfd 1 Xvfb writes its display number to standard output once it is ready, so
        // a full line means both that the number is known and that connecting will work. No line
        // within 10 s leaves the number empty and the start fails.
        while (!Server.canReadLine() && clock.elapsed() < 10000)
            Server.waitForReadyRead(100);
        const QByteArray number = Server.readLine().trimmed();
        if (number.isEmpty())
            return false;
        // The line "99\n" becomes the display name ":99".
        Name = ':' + number;
        Connection = XOpenDisplay(Name.constData());
        return Connection != nullptr;
    }
    ~XServer()
    {
        // The connection is closed while the server still runs: Xlib ends the whole process when
        // it finds its server gone. It is null if the start failed.
        if (Connection)
            XCloseDisplay(Connection);
        Server.terminate();
        Server.waitForFinished(5000);
    }

    // The top-level window with this title, or 0.
    Window find(const QString& title) const
    {
        return findBelow(DefaultRootWindow(Connection), title);
    }

    QSize size(Window window) const
    {
        XWindowAttributes attributes;
        XGetWindowAttributes(Connection, window, &attributes);
        return { attributes.width, attributes.height };
    }

    // What a window manager does when the user closes the window.
    void askToClose(Window window) const
    {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(Connection, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(Connection, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // An empty event mask sends the message to the client that created the window.
        XSendEvent(Connection, window, False, NoEventMask, &event);
        // Xlib buffers requests; without the flush the message could stay here while the test
        // waits for the program to end.
        XFlush(Connection);
    }

    // The window must be viewable, as those from find() are, or setting the focus is an X error.
    // No modifier state is sent, so a key that needs Shift arrives unshifted.
    void pressKey(Window window, KeySym key) const
    {
        XSetInputFocus(Connection, window, RevertToParent, CurrentTime);
        // The server has handled the focus change before the key events go out.
        XSync(Connection, False);
        for (int type : { KeyPress, KeyRelease }) {
            XEvent event = {};
            event.xkey.type = type;
            event.xkey.display = Connection;
            event.xkey.window = window;
            event.xkey.root = DefaultRootWindow(Connection);
            event.xkey.time = CurrentTime;
            event.xkey.same_screen = True;
            event.xkey.keycode = XKeysymToKeycode(Connection, key);
            XSendEvent(
                Connection, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        }
        XFlush(Connection);
    }

    // Captures the whole root window, so pixel positions are screen positions. Blocks until the
    // import tool ends; a tool that can't start also gives false.
    bool screenshot(const QString& path) const
    {
        return QProcess::execute(QStringLiteral("import"),
                   { QStringLiteral("-display"), QString::fromLatin1(Name),
                       QStringLiteral("-window"), QStringLiteral("root"), path })
            == 0;
    }

    QByteArray Name;

private:
    // Depth first, testing a window before its descendants; the first match ends the search.
    Window findBelow(Window parent, const QString& title) const
    {
        Window root = 0, up = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(Connection, parent, &root, &up, &children, &count))
            return 0;
        Window found = 0;
        for (unsigned int i = 0; i < count && found == 0; ++i) {
            char* name = nullptr;
            if (XFetchName(Connection, children[i], &name) && name) {
                XWindowAttributes attributes;
                XGetWindowAttributes(Connection, children[i], &attributes);
                // A window with the right title that isn't mapped yet doesn't count, so polling
                // find() waits until it is shown.
                if (QString::fromUtf8(name) == title && attributes.map_state == IsViewable)
                    found = children[i];
                XFree(name);
            }
            if (found == 0)
                found = findBelow(children[i], title);
        }
        if (children)
            XFree(children);
        return found;
    }

    QProcess Server;
    Display* Connection = nullptr;
};

// The condition runs at least once, even with ms 0, and repeatedly after that, so it must bear
// repetition. The time is checked only between runs: a slow condition can overrun the limit.
inline bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        // Qt events are still handled during this pause, unlike in a plain sleep.
        QTest::qWait(50);
    }
    return true;
}
