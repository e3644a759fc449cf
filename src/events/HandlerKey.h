#pragma once
// The identity of a handler: the object it is called on (or null) and the method it calls. Two
// handlers are equal when both parts are equal, so an owner can remove a handler by building an equal
// one. Member functions are compared by their bytes together with their exact type, free functions by
// their address.

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace quillo {

namespace detail {
// One distinct address per type, used to tell apart method pointers of different types whose bytes
// happen to match (two virtual methods in the same vtable slot of unrelated classes).
template <class T>
struct SignatureTag {
    static constexpr char tag = 0;
};

template <class M>
struct MemberClassOf;
template <class R, class C>
struct MemberClassOf<R C::*> {
    using type = C;
};
}  // namespace detail

struct HandlerKey {
    const void* target = nullptr;
    const void* signature = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};

    bool operator==(const HandlerKey&) const = default;

    // target->*method. The target is taken as the class that declares the method, so a handler built
    // from a derived-class pointer equals one built from the same object seen as that class.
    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    static HandlerKey ForMember(T* target, M method) {
        using Owner = typename detail::MemberClassOf<M>::type;
        static_assert(sizeof(M) <= sizeof(HandlerKey::method), "unsupported member function pointer size");
        HandlerKey key;
        key.target = static_cast<const void*>(static_cast<const Owner*>(target));
        key.signature = &detail::SignatureTag<M>::tag;
        std::memcpy(key.method.data(), &method, sizeof(M));
        return key;
    }

    // A free or static function: no target, compared by its address.
    template <class F>
    requires std::is_function_v<F>
    static HandlerKey ForFunction(F* function) {
        HandlerKey key;
        key.signature = &detail::SignatureTag<F*>::tag;
        const auto address = reinterpret_cast<std::uintptr_t>(function);
        std::memcpy(key.method.data(), &address, sizeof(address));
        return key;
    }

    // A callable without a method of its own: the caller names it by a target and a number.
    static HandlerKey ForSlot(const void* target, std::uintptr_t slot) {
        HandlerKey key;
        key.target = target;
        key.signature = &detail::SignatureTag<HandlerKey>::tag;
        std::memcpy(key.method.data(), &slot, sizeof(slot));
        return key;
    }

    // A callable that equals only itself: identified by an address that is unique while it lives.
    static HandlerKey ForInstance(const void* instance) {
        HandlerKey key;
        key.target = instance;
        key.signature = &detail::SignatureTag<void>::tag;
        return key;
    }
};

}  // namespace quillo
