/*
 * Shows desktop notifications through the session bus and reports a click on one to onPlay. All
 * bus work is asynchronous and tied to a private GLib context, so its callbacks run only inside
 * Poll, which the owner must keep calling. Show queues until OnConnected has the connection and
 * then sends directly; OnNotified records the server's id for each notification, and OnAction uses
 * that record to find ours. A failed connection turns the service off for good, while a single
 * rejected notification only logs a warning.
 */
#include <gio/gio.h>

#include <sys/stat.h>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/notify/NotificationService.h"

namespace quillo::platform {
namespace {

constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr int kTimeoutMs = 2000;
constexpr const char* kPlayAction = "play";

// The session bus's address without GLib's auto-launch (which could start a bus or wait on X).
std::string SessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        // With XDG_RUNTIME_DIR set to /run/user/1000 this gives unix:path=/run/user/1000/bus, used
        // only if a socket really exists there.
        const std::string socket = std::string(runtime) + "/bus";
        struct stat st {};
        if (stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return "unix:path=" + socket;
    }
    return {};
}

class DbusNotificationService final : public INotificationService {
public:
    DbusNotificationService() : _context(g_main_context_new()), _cancel(g_cancellable_new()) {
        const std::string address = SessionBusAddress();
        if (address.empty()) {
            Fail("no session bus (DBUS_SESSION_BUS_ADDRESS is not set)");
            return;
        }
        // GLib delivers an asynchronous result to the context that was the thread's default when
        // the call began. Without this push OnConnected would go to the global context, which Poll
        // does not run.
        g_main_context_push_thread_default(_context);
        g_dbus_connection_new_for_address(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, _cancel, &DbusNotificationService::OnConnected, this);
        g_main_context_pop_thread_default(_context);
    }

    ~DbusNotificationService() override {
        g_cancellable_cancel(_cancel);
        // Let the cancelled calls finish against this object before it goes.
        Poll();
        if (_connection) {
            if (_signal) g_dbus_connection_signal_unsubscribe(_connection, _signal);
            g_object_unref(_connection);
        }
        g_object_unref(_cancel);
        g_main_context_unref(_context);
    }

    // Dropped after a failed connection and queued before a finished one; otherwise sent without
    // waiting for the reply.
    void Show(const DesktopNotification& n) override {
        if (_failed) return;
        if (!_connection) {
            _queued.push_back(n);  // the connection is still being made
            return;
        }
        GVariantBuilder actions;
        g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
        // Actions are a flat list of pairs, the key that comes back in ActionInvoked and then the
        // label shown.
        g_variant_builder_add(&actions, "s", kPlayAction);
        g_variant_builder_add(&actions, "s", "Play");
        GVariantBuilder hints;
        g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&hints, "{sv}", "x-quillo-channel", g_variant_new_string(n.channel.c_str()));
        g_variant_builder_add(&hints, "{sv}", "x-quillo-id", g_variant_new_int32(n.id));
        // The value "_no" stands for no icon and is sent as an empty name.
        const std::string icon = n.largeIcon == "_no" ? std::string() : n.largeIcon;
        // The 0 asks for a new notification rather than replacing one, and -1 leaves the display
        // time to the server. g_variant_new uses up both builders and the call takes the floating
        // params, so nothing is freed here.
        GVariant* params = g_variant_new("(susssasa{sv}i)", "Quillo", 0u, icon.c_str(), n.title.c_str(),
                                         n.body.c_str(), &actions, &hints, -1);
        // Carries our id to the reply, where the server's id becomes known; OnNotified deletes it
        // on every path.
        auto* call = new Call{this, n.id};
        g_main_context_push_thread_default(_context);
        g_dbus_connection_call(_connection, kName, kPath, kInterface, "Notify", params, G_VARIANT_TYPE("(u)"),
                               G_DBUS_CALL_FLAGS_NONE, kTimeoutMs, _cancel,
                               &DbusNotificationService::OnNotified, call);
        g_main_context_pop_thread_default(_context);
    }

    // Clearing the queue keeps waiting notifications from appearing once the connection is made.
    // The close calls have no callback, so their failures go unnoticed, and clearing _shown makes
    // later actions on those ids be ignored.
    void CloseAll() override {
        _queued.clear();
        if (!_connection) return;
        g_main_context_push_thread_default(_context);
        for (const auto& [serverId, id] : _shown)
            g_dbus_connection_call(_connection, kName, kPath, kInterface, "CloseNotification",
                                   g_variant_new("(u)", serverId), nullptr, G_DBUS_CALL_FLAGS_NONE,
                                   kTimeoutMs, _cancel, nullptr, nullptr);
        g_main_context_pop_thread_default(_context);
        _shown.clear();
    }

    void Poll() override {
        // Callbacks run with this context as the thread's default, so what they start lands here too.
        g_main_context_push_thread_default(_context);
        // FALSE means do not block: the loop runs whatever is ready and ends when nothing is left.
        while (g_main_context_iteration(_context, FALSE)) {
        }
        g_main_context_pop_thread_default(_context);
    }

private:
    struct Call {
        DbusNotificationService* self;
        std::int32_t id;
    };

    // Ends the service: _failed is not reset, so each later Show returns at once.
    void Fail(const std::string& why) {
        _failed = true;
        _queued.clear();
        Warn(why);
    }
    void Warn(const std::string& why) {
        if (_warned) return;
        _warned = true;
        Log::Warning("notifications: " + why + "; reminders are kept in notifications.json only");
    }

    static void OnConnected(GObject*, GAsyncResult* result, gpointer data) {
        GError* error = nullptr;
        GDBusConnection* connection = g_dbus_connection_new_for_address_finish(result, &error);
        // Cancellation comes from the destructor, so this path returns before data is used as an
        // object.
        if (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
            g_error_free(error);
            return;
        }
        auto* self = static_cast<DbusNotificationService*>(data);
        if (!connection) {
            self->Fail(std::string("the session bus cannot be reached: ") + (error ? error->message : "?"));
            if (error) g_error_free(error);
            return;
        }
        // Set before the replay below, or Show would only queue the notifications again. The
        // signal is subscribed first too, so an action on a replayed one is heard.
        self->_connection = connection;
        // The bus delivers only what the owner of the service's name sends.
        self->_signal = g_dbus_connection_signal_subscribe(connection, kName, kInterface, "ActionInvoked",
                                                           kPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                           &DbusNotificationService::OnAction, self, nullptr);
        // Moved to a local so the loop does not walk the member, and cleared because a moved-from
        // vector has no promised content.
        auto queued = std::move(self->_queued);
        self->_queued.clear();
        for (const DesktopNotification& n : queued)
            self->Show(n);
    }

    static void OnNotified(GObject* source, GAsyncResult* result, gpointer data) {
        auto* call = static_cast<Call*>(data);
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        // As in OnConnected, self is left alone after a cancel, but the Call still has to be
        // freed.
        if (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
            g_error_free(error);
            delete call;
            return;
        }
        DbusNotificationService* self = call->self;
        if (!reply) {
            self->Warn(std::string("the notification service did not take a notification: ") +
                       (error ? error->message : "?"));
            if (error) g_error_free(error);
        } else {
            guint32 serverId = 0;
            g_variant_get(reply, "(u)", &serverId);
            g_variant_unref(reply);
            // If the server answers 17 for our id 5, _shown[17] becomes 5, and an ActionInvoked of
            // (17, "play") then calls onPlay(5).
            self->_shown[serverId] = call->id;
        }
        delete call;
    }

    static void OnAction(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                         GVariant* parameters, gpointer data) {
        auto* self = static_cast<DbusNotificationService*>(data);
        // Checked first because g_variant_get needs a format that matches the value's type.
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) return;
        guint32 serverId = 0;
        const gchar* action = nullptr;
        // The & borrows the string from parameters, so action is not freed and is valid only
        // during this callback.
        g_variant_get(parameters, "(u&s)", &serverId, &action);
        const auto it = self->_shown.find(serverId);
        // Someone else's notification, or not our action.
        if (it == self->_shown.end() || !action ||
            (std::string(action) != kPlayAction && std::string(action) != "default"))
            return;
        // "default" is the key the desktop notification specification gives to a click on the
        // notification itself, so it plays just as the button does.
        if (self->onPlay) self->onPlay(it->second);
    }

    GMainContext* _context;
    GCancellable* _cancel;
    GDBusConnection* _connection = nullptr;
    guint _signal = 0;
    bool _failed = false;
    bool _warned = false;
    std::vector<DesktopNotification> _queued;
    std::map<guint32, std::int32_t> _shown;  // the server's id → ours
};

}  // namespace

std::unique_ptr<INotificationService> CreateDesktopNotificationService() {
    return std::make_unique<DbusNotificationService>();
}

}  // namespace quillo::platform
