#pragma once
// The named event bus: events named by text keys, handlers of zero to four typed parameters, emitted
// with a list of argument values. Four kinds of registration:
//   - regular handlers (On/Off), which Clear() at every screen switch drops;
//   - one-shot handlers (Once), removed after their first call;
//   - global handlers (OnG/OffG), which survive Clear();
//   - one "back" function per key (OnB/EmitB) that answers the emitter with a value.
// The ...C variants put the dotted, fully qualified name of a class in front of the key
// (OnC<MainSceneBottomView>("GotoPanel", ...) uses "quillo.MainSceneBottomView" "GotoPanel").
//
// Emit runs the global handlers, then the one-shot handlers, then the regular ones; within each pass
// the handlers are called from the last registered to the first, and only those whose parameter count
// equals the number of arguments. A handler added during an emit is not called by it; a handler may
// remove itself, or any handler of the key already called, during the emit. Removing one that has not
// been called yet (or the whole key) makes the emit fail. A handler that throws, or whose parameters
// do not take the emitted values (EventArgumentError), ends the emit and the failure reaches the
// emitter.
//
// The bus lives in the game context: a new context starts with an empty bus.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "events/BusHandler.h"
#include "events/EventValue.h"
#include "events/TypeName.h"
#include "events/detail/ArgumentCast.h"

namespace quillo {

class EventMgr {
public:
    using Value = EventValue;
    using Handler = BusHandler;
    using BackFunction = std::function<Value(const Value&)>;

    EventMgr() = delete;

    // Regular handlers. On adds the handler unless an equal one is already registered for the key.
    static void On(std::string_view key, Handler handler);
    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    static void On(std::string_view key, T* target, M method) { On(key, Handler(target, method)); }
    // Removes the whole regular list of the key.
    static void Off(std::string_view key);
    // Removes the first equal handler; an unknown key or handler is ignored.
    static void Off(std::string_view key, const Handler& handler);
    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    static void Off(std::string_view key, T* target, M method) { Off(key, Handler(target, method)); }

    // One-shot handlers: called by the next emit whose argument count matches, then removed.
    // Duplicates are allowed.
    static void Once(std::string_view key, Handler handler);
    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    static void Once(std::string_view key, T* target, M method) { Once(key, Handler(target, method)); }
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Handler> &&
             std::is_class_v<std::remove_cvref_t<F>>) static void Once(std::string_view key, F&& callable) {
        Once(key, Handler::Anonymous(std::forward<F>(callable)));
    }

    // Global handlers: as On/Off, kept by Clear().
    static void OnG(std::string_view key, Handler handler);
    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    static void OnG(std::string_view key, T* target, M method) { OnG(key, Handler(target, method)); }
    static void OffG(std::string_view key);
    static void OffG(std::string_view key, const Handler& handler);
    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    static void OffG(std::string_view key, T* target, M method) { OffG(key, Handler(target, method)); }

    // The back function of the key; a second one for the same key is ignored (the first stays).
    static void OnB(std::string_view key, BackFunction function);
    // The back function's answer to value as T; an empty T when the key has no function or the answer
    // is empty. An answer that is not a T throws EventArgumentError.
    template <class T>
    static T EmitB(std::string_view key, const Value& value) {
        Value answer = EmitBValue(key, value);
        if constexpr (std::is_same_v<T, Value>) {
            return answer;
        } else {
            if (answer.IsEmpty()) return T{};
            return T(detail::ArgumentAs<std::remove_cvref_t<T>>(answer, key, 0));
        }
    }
    static Value EmitBValue(std::string_view key, const Value& value);

    // Calls the key's handlers with the arguments.
    static void Emit(std::string_view key, std::initializer_list<Value> args = {}) {
        Emit(key, std::span<const Value>(args.begin(), args.size()));
    }
    static void Emit(std::string_view key, std::span<const Value> args);

    // Class-scoped keys: the dotted name of C immediately followed by the key.
    template <class C, class... H>
    static void OnC(std::string_view key, H&&... handler) {
        On(ScopedKey(DottedTypeName<C>(), key), std::forward<H>(handler)...);
    }
    template <class C, class... H>
    static void OffC(std::string_view key, H&&... handler) {
        Off(ScopedKey(DottedTypeName<C>(), key), std::forward<H>(handler)...);
    }
    template <class C, class... H>
    static void OnGC(std::string_view key, H&&... handler) {
        OnG(ScopedKey(DottedTypeName<C>(), key), std::forward<H>(handler)...);
    }
    template <class C, class... H>
    static void OffGC(std::string_view key, H&&... handler) {
        OffG(ScopedKey(DottedTypeName<C>(), key), std::forward<H>(handler)...);
    }
    template <class C>
    static void EmitC(std::string_view key, std::initializer_list<Value> args = {}) {
        EmitScoped(DottedTypeName<C>(), key, std::span<const Value>(args.begin(), args.size()));
    }
    template <class C>
    static void EmitC(std::string_view key, std::span<const Value> args) {
        EmitScoped(DottedTypeName<C>(), key, args);
    }

    // Drops every regular and one-shot handler and every back function; global handlers stay.
    static void Clear();

    // Registered handlers of a key (for diagnostics and tests).
    static int CountOn(std::string_view key);
    static int CountOnce(std::string_view key);
    static int CountGlobal(std::string_view key);
    static bool HasBack(std::string_view key);

    // The composed key of a class-scoped operation. The text lives in the bus's shared buffer and is
    // valid until the next class-scoped call.
    static std::string_view ScopedKey(std::string_view className, std::string_view key);

private:
    static void EmitScoped(std::string_view className, std::string_view key, std::span<const Value> args);
};

}  // namespace quillo
