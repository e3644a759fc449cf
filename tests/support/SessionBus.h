/*
 * Starts a dbus-daemon as a child process, connects to it and takes the notification service's
 * name, so that code under test talks to this object instead of a real desktop. Calls from clients
 * are dispatched on a private main context: they wait unanswered until Pump() runs OnCall, which
 * stores them in the public lists and replies. Signals go the other way, through Invoke() and
 * InvokeAsStranger(). Set-up can stop early without throwing, so a test has to check running()
 * first.
 */
#pragma once
// A private D-Bus session bus for a test (dbus-daemon --session), with a small notification server of
// our own on it: it owns org.freedesktop.Notifications, records every Notify and CloseNotification,
// and can send ActionInvoked as a desktop would when the player clicks a button. The bus's address is
// put in DBUS_SESSION_BUS_ADDRESS while the bus runs. Pump() runs the server's side of the calls.

#include <gio/gio.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quillo::test {

class SessionBus {
public:
    struct Notify {
        std::string appName;
        std::string summary;
        std::string body;
        std::vector<std::string> actions;
        std::string channel;  // the "x-quillo-channel" hint
        guint32 id = 0;       // what the server answered
    };

    SessionBus() {
        int out[2];
        if (pipe(out) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            // --nofork keeps the daemon in the process that _pid names, so the destructor's kill
            // and waitpid reach it. Its address goes to descriptor 1, which is the pipe by now.
            execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
                   static_cast<char*>(nullptr));
            // Reached only if the daemon could not be started. _exit leaves out the exit handlers
            // and buffered output copied from the parent.
            _exit(127);
        }
        // The parent has to drop its own write end: otherwise the read loop would never see the
        // end of the pipe when the daemon fails to start, and would block.
        close(out[1]);
        std::string address;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            address += c;
        close(out[0]);
        if (address.empty()) return;
        _address = address;
        if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) _oldAddress = old;
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        StartServer();
    }

    ~SessionBus() {
        if (_connection) {
            if (_object) g_dbus_connection_unregister_object(_connection, _object);
            g_dbus_connection_close_sync(_connection, nullptr, nullptr);
            g_object_unref(_connection);
        }
        if (_context) g_main_context_unref(_context);
        // A failed fork leaves -1 here, and kill with -1 would signal every process it may reach.
        // waitpid reaps the child so that no zombie stays.
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
        if (_oldAddress)
            setenv("DBUS_SESSION_BUS_ADDRESS", _oldAddress->c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    bool running() const { return _owned; }

    // Handles what has already arrived and returns without waiting. A call still on its way is
    // left for a later Pump(), so a test waiting for one has to pump repeatedly.
    void Pump() {
        if (!_context) return;
        g_main_context_push_thread_default(_context);
        while (g_main_context_iteration(_context, FALSE)) {
        }
        g_main_context_pop_thread_default(_context);
    }

    // Sends ActionInvoked for a notification the server answered with id.
    void Invoke(guint32 id, const char* action) {
        g_dbus_connection_emit_signal(_connection, nullptr, "/org/freedesktop/Notifications",
                                      "org.freedesktop.Notifications", "ActionInvoked",
                                      g_variant_new("(us)", id, action), nullptr);
        g_dbus_connection_flush_sync(_connection, nullptr, nullptr);
    }

    // The same signal sent by another client of the bus, which does not own the service's name.
    void InvokeAsStranger(guint32 id, const char* action) {
        // Path, interface and arguments match those of Invoke(); only the sending connection
        // differs, and with it the sender name the bus puts on the signal.
        GDBusConnection* other = g_dbus_connection_new_for_address_sync(
            _address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (!other) return;
        g_dbus_connection_emit_signal(other, nullptr, "/org/freedesktop/Notifications",
                                      "org.freedesktop.Notifications", "ActionInvoked",
                                      g_variant_new("(us)", id, action), nullptr);
        g_dbus_connection_flush_sync(other, nullptr, nullptr);
        g_dbus_connection_close_sync(other, nullptr, nullptr);
        g_object_unref(other);
    }

    std::vector<Notify> notifies;
    std::vector<guint32> closed;

private:
    // GDBus checks incoming arguments against this description before it calls OnCall, which is
    // why OnCall unpacks them unchecked. Notify's eight inputs have to stay in step with the
    // format string there.
    static constexpr const char* kXml =
        "<node><interface name='org.freedesktop.Notifications'>"
        "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
        "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
        "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
        "<arg type='u' direction='out'/></method>"
        "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
        "<signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>"
        "</interface></node>";

    void StartServer() {
        _context = g_main_context_new();
        // GDBus delivers calls to the context that is the thread's default when the object is
        // registered, so the private one has to be pushed before that.
        g_main_context_push_thread_default(_context);
        _connection = g_dbus_connection_new_for_address_sync(
            _address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (_connection) {
            GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kXml, nullptr);
            static const GDBusInterfaceVTable vtable = {&SessionBus::OnCall, nullptr, nullptr, {}};
            // The object is registered before the name is requested, so a client that sees the
            // name finds it ready to answer.
            _object = g_dbus_connection_register_object(_connection, "/org/freedesktop/Notifications",
                                                        info->interfaces[0], &vtable, this, nullptr, nullptr);
            g_dbus_node_info_unref(info);
            GVariant* reply = g_dbus_connection_call_sync(
                _connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u),
                G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
            if (reply) {
                guint32 result = 0;
                g_variant_get(reply, "(u)", &result);
                // Any reply other than 1, like no reply within 2000 ms, leaves running() false.
                _owned = result == 1;
                g_variant_unref(reply);
            }
        }
        g_main_context_pop_thread_default(_context);
    }

    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* params, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<SessionBus*>(data);
        if (std::string(method) == "CloseNotification") {
            guint32 id = 0;
            g_variant_get(params, "(u)", &id);
            self->closed.push_back(id);
            g_dbus_method_invocation_return_value(invocation, nullptr);
            return;
        }
        Notify n;
        const gchar *app, *icon, *summary, *body;
        guint32 replaces;
        GVariantIter* actions;
        GVariant* hints;
        gint32 timeout;
        // The &s strings are borrowed from params and need no freeing, while the iterator and the
        // hints are handed over and are released below.
        g_variant_get(params, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions,
                      &hints, &timeout);
        n.appName = app;
        n.summary = summary;
        n.body = body;
        const gchar* a;
        while (g_variant_iter_next(actions, "&s", &a))
            n.actions.emplace_back(a);
        g_variant_iter_free(actions);
        const gchar* channel = nullptr;
        // A missing hint, or one that is not a string, leaves channel empty. The text is copied
        // before hints is released.
        if (g_variant_lookup(hints, "x-quillo-channel", "&s", &channel)) n.channel = channel;
        g_variant_unref(hints);
        // Counts up before use: the first notification gets 1, the next 2.
        n.id = ++self->_nextId;
        self->notifies.push_back(n);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", n.id));
    }

    pid_t _pid = -1;
    std::string _address;
    std::optional<std::string> _oldAddress;
    GMainContext* _context = nullptr;
    GDBusConnection* _connection = nullptr;
    guint _object = 0;
    bool _owned = false;
    guint32 _nextId = 0;
};

}  // namespace quillo::test
