#include "kernel/appstate.h"

#include <gtest/gtest.h>

#include <QString>
#include <utility>

namespace {

using namespace brelto;

struct Counter {
    int count = 7;
};
struct Remembered {
    QString text = QStringLiteral("default");
};
template <int N> struct Filler { int value = N; };

template <int... N> void fill(AppState& app, std::integer_sequence<int, N...>) {
    (app.state<Filler<N>>(), ...);
}

TEST(StateStore, EachTypeStartsFromItsDefaultsAndKeepsItsPlace) {
    AppState app;
    Counter& counter = app.state<Counter>();
    EXPECT_EQ(counter.count, 7);
    counter.count = 42;
    app.state<Remembered>().text = QStringLiteral("kept");

    // Many more states later, a reference a command took earlier still holds.
    fill(app, std::make_integer_sequence<int, 64>());
    EXPECT_EQ(&app.state<Counter>(), &counter);
    EXPECT_EQ(counter.count, 42);
    EXPECT_EQ(app.state<Remembered>().text, QStringLiteral("kept"));
    EXPECT_EQ(app.state<Filler<63>>().value, 63);

    // Read through a const state, an unused type reads as its defaults.
    const AppState& view = app;
    EXPECT_EQ(view.state<Counter>().count, 42);
    EXPECT_EQ(view.state<Filler<64>>().value, 64);

    // A fresh state knows nothing of another's.
    AppState fresh;
    EXPECT_EQ(fresh.state<Counter>().count, 7);
    EXPECT_EQ(fresh.state<Remembered>().text, QStringLiteral("default"));
}

} // namespace
