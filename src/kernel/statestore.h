#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace brelto {

// What each feature remembers between commands (a dialog's last fields, the search,
// the table commands' flags), kept by its type. A feature's state type lives in the
// feature's own folder: the store knows none of them, so adding one touches no
// header here.
class StateStore {
public:
    // The state of type T, default-constructed on first use and kept, at the same
    // address, for as long as the store lives. A state not yet used reads as a
    // default-constructed one, so asking through a const store creates it too.
    template <class T> T& get() const {
        std::unique_ptr<Slot>& slot = m_slots[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<Holder<T>>();
        return static_cast<Holder<T>&>(*slot).value;
    }

private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T> struct Holder final : Slot { T value{}; };
    mutable std::unordered_map<std::type_index, std::unique_ptr<Slot>> m_slots;
};

} // namespace brelto
