/*
 * Checks how an event bus delivers messages by text key: the order of calls, which handlers are
 * skipped, how values are converted to parameters, and what ends an emit early. The tests register
 * handlers, emit a key and compare a log that the handlers write to, so the order of its entries
 * is the order of the calls. The bus is reached through static functions but belongs to the
 * current game context. Value conversions and removals during an emit are run as tables of cases.
 */
#include "events/EventMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Runtime.h"
#include "support/ContextFixture.h"
#include "util/GameContext.h"

namespace quillo::test {

// Stands outside the unnamed namespace because its full dotted name,
// quillo.test.MainSceneBottomView, is part of a key that a test below spells out.
class MainSceneBottomView {};

namespace {

// The log prints these as numbers, so the values are part of the expected texts: Track appears as
// 3.
enum class PropID { Money = 0, Energy = 1, Star = 2, Track = 3 };

using Log = std::vector<std::string>;

// Handlers of each arity that log their name and arguments.
struct Listener {
    std::string name;
    // Not owned. It is null in kNamed, whose name is read but whose handlers are not called.
    Log* log;
    void Zero() { log->push_back(name); }
    void One(int a) { log->push_back(name + "(" + std::to_string(a) + ")"); }
    void Two(int a, int b) { log->push_back(name + "(" + std::to_string(a) + "," + std::to_string(b) + ")"); }
    void Alpha(float alpha) { log->push_back(name + " alpha " + std::to_string(alpha)); }
    void Item(PropID prop, int oldCount, int newCount, const std::string& place) {
        log->push_back(name + " item " + std::to_string(static_cast<int>(prop)) + " " +
                       std::to_string(oldCount) + "->" + std::to_string(newCount) + " " + place);
    }
    // This one is const, so registering it also covers const member functions.
    void Panel(PropID panel) const {
        log->push_back(name + " panel " + std::to_string(static_cast<int>(panel)));
    }
};

// A free function has no object to carry a log, so FreeHandler finds the running test's log here.
// The pointer is set only while an EventMgrTest exists, and FreeHandler must not run outside that
// time.
Log* g_freeLog = nullptr;
void FreeHandler(int value) {
    g_freeLog->push_back("free(" + std::to_string(value) + ")");
}

class EventMgrTest : public ContextFixture {
protected:
    // The members are already built when the constructor body runs, so the address of log is valid
    // here.
    EventMgrTest() { g_freeLog = &log; }
    ~EventMgrTest() override { g_freeLog = nullptr; }

    Log log;
    Listener a{"a", &log};
    Listener b{"b", &log};
    Listener c{"c", &log};
};

TEST_F(EventMgrTest, PassesRunGlobalThenOnceThenRegularEachFromTheLastRegistered) {
    EventMgr::On("k", &a, &Listener::Zero);
    EventMgr::On("k", &b, &Listener::Zero);
    EventMgr::Once("k", [&] { log.push_back("once1"); });
    EventMgr::Once("k", [&] { log.push_back("once2"); });
    EventMgr::OnG("k", &c, &Listener::Zero);
    // Bind gives a lambda an owner and a number, which stand for it when handlers are compared.
    EventMgr::OnG("k", EventMgr::Handler::Bind(&c, 1, [&] { log.push_back("global2"); }));

    EventMgr::Emit("k");
    // Each pass walks its own list from the end. The global list c, global2 gives "global2", "c";
    // the one-shot list gives "once2", "once1"; the regular list a, b gives "b", "a".
    EXPECT_EQ(log, (Log{"global2", "c", "once2", "once1", "b", "a"}));

    log.clear();
    EventMgr::Emit("k");
    // The one-shot handlers were used up by the first emit, while the other two lists are
    // unchanged.
    EXPECT_EQ(log, (Log{"global2", "c", "b", "a"}));
    EXPECT_EQ(EventMgr::CountOnce("k"), 0);
}

TEST_F(EventMgrTest, RegistrationRules) {
    // On keeps one of equal handlers; Once keeps duplicates, and calls each once.
    EventMgr::On("k", &a, &Listener::One);
    EventMgr::On("k", &a, &Listener::One);
    EventMgr::On("k", &b, &Listener::One);
    EventMgr::Once("k", &c, &Listener::One);
    EventMgr::Once("k", &c, &Listener::One);
    EXPECT_EQ(EventMgr::CountOn("k"), 2);
    EXPECT_EQ(EventMgr::CountOnce("k"), 2);

    EventMgr::Emit("k", {5});
    // The one-shot pass comes first, so both entries of c lead. Then follow b and the one entry of
    // a that On kept.
    EXPECT_EQ(log, (Log{"c(5)", "c(5)", "b(5)", "a(5)"}));
    log.clear();
    EventMgr::Emit("k", {6});
    EXPECT_EQ(log, (Log{"b(6)", "a(6)"}));

    // Bound lambdas are equal when their owner and number are.
    EventMgr::On("bound", EventMgr::Handler::Bind(&a, 7, [&] { log.push_back("first"); }));
    EventMgr::On("bound", EventMgr::Handler::Bind(&a, 7, [&] { log.push_back("second"); }));
    EventMgr::On("bound", EventMgr::Handler::Bind(&b, 7, [&] { log.push_back("other owner"); }));
    log.clear();
    EventMgr::Emit("bound");
    // The second lambda has the same owner and number as the first, so On drops it although its
    // body differs. The same number under another owner is a separate handler.
    EXPECT_EQ(log, (Log{"other owner", "first"}));
}

TEST_F(EventMgrTest, OffRemovesAnEqualHandler) {
    EventMgr::On("k", &a, &Listener::One);
    EventMgr::On("k", &b, &Listener::One);
    // The same object with another method is a different handler, so the Off of One below must
    // leave this entry in place.
    EventMgr::On("k", &a, &Listener::Two);
    EventMgr::On("k", &FreeHandler);

    EventMgr::Off("k", &a, &Listener::One);  // built anew: same object, same method
    EventMgr::Off("k", &FreeHandler);
    EventMgr::Off("k", &c, &Listener::One);  // never registered
    EventMgr::Off("unknown", &a, &Listener::One);
    EventMgr::Emit("k", {1});
    EventMgr::Emit("k", {1, 2});
    // What is left is One of b and Two of a. The emit with one value reaches only the former, the
    // emit with two values only the latter.
    EXPECT_EQ(log, (Log{"b(1)", "a(1,2)"}));

    EventMgr::Off("k", &b, &Listener::One);
    EventMgr::Off("k", &a, &Listener::Two);
    EXPECT_EQ(EventMgr::CountOn("k"), 0);

    EventMgr::On("k", &a, &Listener::Zero);
    EventMgr::On("k", &b, &Listener::Zero);
    // Without a handler, Off removes every regular handler of the key.
    EventMgr::Off("k");
    log.clear();
    EventMgr::Emit("k");
    EXPECT_TRUE(log.empty());
}

TEST_F(EventMgrTest, FreeFunctionsHaveNoTarget) {
    EventMgr::OnG("TrackUpdateItem", &FreeHandler);
    // With no object to compare, the function alone decides equality, so this second registration
    // is dropped.
    EventMgr::OnG("TrackUpdateItem", &FreeHandler);
    EXPECT_EQ(EventMgr::CountGlobal("TrackUpdateItem"), 1);
    EventMgr::Emit("TrackUpdateItem", {3});
    EXPECT_EQ(log, (Log{"free(3)"}));
    EventMgr::OffG("TrackUpdateItem", &FreeHandler);
    EXPECT_EQ(EventMgr::CountGlobal("TrackUpdateItem"), 0);
}

TEST_F(EventMgrTest, OnlyHandlersWithTheEmittedArgumentCountAreCalled) {
    EventMgr::On("k", &a, &Listener::One);
    EventMgr::Once("k", &b, &Listener::One);
    EventMgr::On("k", &c, &Listener::Zero);

    // Without values only Zero of c fits. The handlers of one argument are skipped silently and
    // stay registered.
    EventMgr::Emit("k");
    EXPECT_EQ(log, (Log{"c"}));
    EXPECT_EQ(EventMgr::CountOn("k"), 2);
    EXPECT_EQ(EventMgr::CountOnce("k"), 1);  // the one-shot handler waits for a matching emit

    log.clear();
    EventMgr::Emit("k", {1, 2, 3, 4, 5});  // more values than any handler takes
    EventMgr::Emit("k", {2});
    // The emit of five values left no entry. The one-shot b was therefore still waiting when 2
    // came, and it runs before the regular a.
    EXPECT_EQ(log, (Log{"b(2)", "a(2)"}));
    EXPECT_EQ(EventMgr::CountOnce("k"), 0);
}

TEST_F(EventMgrTest, ClearKeepsOnlyGlobalHandlers) {
    EventMgr::On("TrackUpdateItem", &a, &Listener::Item);
    EventMgr::Once("TrackUpdateItem", &b, &Listener::Item);
    EventMgr::OnG("TrackUpdateItem", &c, &Listener::Item);
    // A back function returns a value to the emitter. Clear removes it together with the regular
    // and one-shot handlers.
    EventMgr::OnB("ask", [](const EventMgr::Value&) { return EventMgr::Value(1); });

    EventMgr::Clear();
    EventMgr::Off("TrackUpdateItem", &a, &Listener::Item);  // a late Off after the switch is harmless
    EventMgr::Emit("TrackUpdateItem", {PropID::Track, 4, 3, std::string("StartLevel")});

    // Only c, registered with OnG, is left to receive the four values; Track is logged as 3.
    EXPECT_EQ(log, (Log{"c item 3 4->3 StartLevel"}));
    EXPECT_FALSE(EventMgr::HasBack("ask"));
    EXPECT_EQ(EventMgr::EmitB<int>("ask", 0), 0);
}

TEST_F(EventMgrTest, BackFunctions) {
    EXPECT_EQ(EventMgr::EmitB<int>("double", 4), 0);  // no function: an empty T
    EXPECT_EQ(EventMgr::EmitB<std::string>("double", 4), "");

    EventMgr::OnB("double", [](const EventMgr::Value& v) { return EventMgr::Value(*v.GetIf<int>() * 2); });
    EventMgr::OnB("double", [](const EventMgr::Value&) { return EventMgr::Value(-1); });  // the first stays
    // The first function gives 4 * 2 = 8. A result of -1 would mean that the second registration
    // had replaced it.
    EXPECT_EQ(EventMgr::EmitB<int>("double", 4), 8);
    // The result is converted like a handler's argument: the int 8 widens to a double, but the
    // next line shows that it does not become text.
    EXPECT_DOUBLE_EQ(EventMgr::EmitB<double>("double", 4), 8.0);
    EXPECT_THROW(EventMgr::EmitB<std::string>("double", 4), EventArgumentError);

    EventMgr::OnB("nothing", [](const EventMgr::Value&) { return EventMgr::Value(); });
    // An empty result also gives an empty T, just as a key with no function does. HasBack is the
    // way to tell the two apart.
    EXPECT_EQ(EventMgr::EmitB<std::string>("nothing", 1), "");
}

TEST_F(EventMgrTest, ClassScopedKeysPutTheDottedClassNameFirst) {
    EventMgr::OnC<MainSceneBottomView>("GotoPanel", &a, &Listener::Panel);
    EventMgr::On("GotoPanel", &b, &Listener::Panel);

    EventMgr::EmitC<MainSceneBottomView>("GotoPanel", {PropID::Star});
    // The handler b, registered under the plain "GotoPanel", is not called: the class name makes
    // this a different key.
    EXPECT_EQ(log, (Log{"a panel 2"}));

    log.clear();
    // A scoped key is ordinary text, the dotted class name followed directly by the key with no
    // separator, so a plain Emit of that text reaches the same handler.
    EventMgr::Emit("quillo.test.MainSceneBottomViewGotoPanel", {PropID::Money});
    EXPECT_EQ(log, (Log{"a panel 0"}));

    EventMgr::OffC<MainSceneBottomView>("GotoPanel", &a, &Listener::Panel);
    log.clear();
    EventMgr::EmitC<MainSceneBottomView>("GotoPanel", {PropID::Star});
    EXPECT_TRUE(log.empty());

    EventMgr::OnGC<MainSceneBottomView>("Global", &a, &Listener::Zero);
    // A class-scoped global handler outlives Clear just as an unscoped one does.
    EventMgr::Clear();
    EventMgr::EmitC<MainSceneBottomView>("Global");
    EXPECT_EQ(log, (Log{"a"}));
    // Given no handler, OffGC removes all global handlers of the scoped key.
    EventMgr::OffGC<MainSceneBottomView>("Global");
    EXPECT_EQ(EventMgr::CountGlobal("quillo.test.MainSceneBottomViewGlobal"), 0);
}

// How one emitted value reaches a handler parameter.
struct ArgumentCase {
    // Becomes part of the test's name, so it must be unique within the table and made of letters
    // and digits.
    const char* name;
    // Held as an EventValue so that one table can mix numbers, texts, enums and pointers.
    EventValue value;
    std::function<std::string(const EventValue&)> deliver;  // "throws" when the emit failed
    std::string expected;
};

// Builds a function that sends one value through a real emit to a handler taking a P, so that P
// selects the conversion being checked. It returns the text made by show, "throws" when the
// argument was refused, or "not called" when no handler ran, which keeps a skipped handler apart
// from a refused value.
template <class P>
std::function<std::string(const EventValue&)> Deliver(std::function<std::string(P)> show) {
    // The returned function outlives this call, so it keeps its own copy of show.
    return [show](const EventValue& value) {
        std::string seen = "not called";
        // The handler is bound with a null owner and the number 0 each time. One left from an
        // earlier call would count as equal, and On would keep it, with its reference to a
        // variable that no longer exists.
        EventMgr::Clear();
        EventMgr::On("arg", EventMgr::Handler::Bind(nullptr, 0, [&](P p) { seen = show(p); }));
        try {
            EventMgr::Emit("arg", {value});
        } catch (const EventArgumentError&) {
            // Only a refused argument becomes "throws"; another exception passes through and fails
            // the test.
            return std::string("throws");
        }
        return seen;
    };
}

// The received and the expected text are both made here, so the cases do not depend on how
// std::to_string prints 0.8f.
std::string Str(float v) {
    return "float " + std::to_string(v);
}

class ArgumentConversionTest : public ContextFixture, public testing::WithParamInterface<ArgumentCase> {};

TEST_P(ArgumentConversionTest, Delivers) {
    EXPECT_EQ(GetParam().deliver(GetParam().value), GetParam().expected);
}

const auto kInt = Deliver<int>([](int v) { return "int " + std::to_string(v); });
const auto kInt64 = Deliver<std::int64_t>([](std::int64_t v) { return "int64 " + std::to_string(v); });
const auto kUnsigned = Deliver<unsigned>([](unsigned v) { return "unsigned " + std::to_string(v); });
const auto kFloat = Deliver<float>([](float v) { return Str(v); });
const auto kDouble = Deliver<double>([](double v) { return "double " + std::to_string(v); });
const auto kBool = Deliver<bool>([](bool v) { return v ? std::string("true") : std::string("false"); });
const auto kText = Deliver<const std::string&>([](const std::string& v) { return "text " + v; });
const auto kView = Deliver<std::string_view>([](std::string_view v) { return "view " + std::string(v); });
const auto kProp = Deliver<PropID>([](PropID v) { return "prop " + std::to_string(static_cast<int>(v)); });
// A null pointer has to be shown as text of its own, since the name cannot be read through it.
const auto kPointer =
    Deliver<const Listener*>([](const Listener* v) { return v ? v->name : std::string("null"); });
const auto kValue = Deliver<const EventValue&>([](const EventValue& v) { return "value " + v.Describe(); });

// The case "PointerToPointer" stores this object's address, so it must live until the tests run.
const Listener kNamed{"named", nullptr};

// A whole number converts to floating-point types and to an enum, and to another whole-number type
// if its value fits: -1 is refused for unsigned and the largest int64 for int. There is no
// conversion between bool and number, from an enum to int, or from a fraction to int. An empty
// value is a null pointer but not a text. 1 << 40 is 1099511627776, which a double holds exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentConversionTest,
    testing::Values(
        ArgumentCase{"IntToInt", 3, kInt, "int 3"},
        ArgumentCase{"WholeNumberWidensToFloat", 0, kFloat, Str(0.0f)},
        ArgumentCase{"FloatToFloat", 0.8f, kFloat, Str(0.8f)},
        ArgumentCase{"DoubleToFloat", 0.5, kFloat, Str(0.5f)},
        ArgumentCase{"Int64WidensToDouble", std::int64_t{1} << 40, kDouble, "double 1099511627776.000000"},
        ArgumentCase{"FloatDoesNotFitInt", 3.5f, kInt, "throws"},
        ArgumentCase{"BoolIsNotANumber", true, kInt, "throws"},
        ArgumentCase{"NumberIsNotABool", 1, kBool, "throws"}, ArgumentCase{"BoolToBool", true, kBool, "true"},
        ArgumentCase{"IntToInt64", 5, kInt64, "int64 5"},
        ArgumentCase{"LargeInt64DoesNotFitInt", std::numeric_limits<std::int64_t>::max(), kInt, "throws"},
        ArgumentCase{"NegativeDoesNotFitUnsigned", -1, kUnsigned, "throws"},
        ArgumentCase{"LiteralToText", "StartLevel", kText, "text StartLevel"},
        ArgumentCase{"TextToView", std::string("Home"), kView, "view Home"},
        ArgumentCase{"NumberIsNotText", 5, kText, "throws"},
        ArgumentCase{"EmptyIsNotText", EventValue(), kText, "throws"},
        ArgumentCase{"EnumToEnum", PropID::Track, kProp, "prop 3"},
        ArgumentCase{"WholeNumberToEnum", 1, kProp, "prop 1"},
        ArgumentCase{"EnumIsNotAnInt", PropID::Track, kInt, "throws"},
        ArgumentCase{"PointerToPointer", &kNamed, kPointer, "named"},
        ArgumentCase{"EmptyToPointer", nullptr, kPointer, "null"},
        ArgumentCase{"TextIsNotAPointer", "x", kPointer, "throws"},
        ArgumentCase{"AnythingToValue", 2.0, kValue, "value double"}),
    [](const testing::TestParamInfo<ArgumentCase>& p) { return std::string(p.param.name); });

TEST_F(EventMgrTest, AMismatchedArgumentEndsTheEmit) {
    // Registered first and therefore reached last. Emit does not try the value on all handlers
    // beforehand, so the text handler has already run when this one refuses "abc".
    EventMgr::On("k", EventMgr::Handler::Bind(&a, 1, [&](int) { log.push_back("never"); }));
    EventMgr::On("k",
                 EventMgr::Handler::Bind(&a, 2, [&](const std::string& s) { log.push_back("text " + s); }));
    EXPECT_THROW(EventMgr::Emit("k", {"abc"}),
                 EventArgumentError);  // the text handler ran, the int one failed
    EXPECT_EQ(log, (Log{"text abc"}));
}

TEST_F(EventMgrTest, AThrowingHandlerEndsTheEmit) {
    EventMgr::On("k", &a, &Listener::Zero);
    EventMgr::Once("k", [&] {
        log.push_back("once throws");
        throw std::runtime_error("failed");
    });
    EventMgr::OnG("k", &c, &Listener::Zero);

    EXPECT_THROW(EventMgr::Emit("k"), std::runtime_error);
    // The global pass was complete, and the exception came in the one-shot pass, so the regular
    // handler a was not reached.
    EXPECT_EQ(log, (Log{"c", "once throws"}));
    EXPECT_EQ(EventMgr::CountOnce("k"), 0);  // the one-shot handler stays removed

    log.clear();
    EventMgr::Emit("k");
    // The failed emit leaves the bus usable: c and a are still registered and are called as usual.
    EXPECT_EQ(log, (Log{"c", "a"}));
}

TEST_F(EventMgrTest, ChangesDuringAnEmitThatAreAllowed) {
    // A handler removes itself and an already called one, and adds new ones, which this emit skips.
    EventMgr::On("k", &a, &Listener::Zero);
    EventMgr::On("k", EventMgr::Handler::Bind(&b, 1, [&] {
                     log.push_back("b");
                     // Owner and number are enough to name the handler, so an empty lambda stands
                     // in for the running one.
                     EventMgr::Off("k", EventMgr::Handler::Bind(&b, 1, [] {}));
                     // The walk goes from the last registered to the first, so c has already been
                     // called and its removal takes nothing away from this emit.
                     EventMgr::Off("k", &c, &Listener::Zero);
                     EventMgr::On("k", EventMgr::Handler::Bind(&b, 2, [&] { log.push_back("added"); }));
                     EventMgr::Once("k", [&] { log.push_back("added once"); });
                 }));
    EventMgr::On("k", &c, &Listener::Zero);

    EventMgr::Emit("k");
    // The handler a was still to come when the list changed, and it is called exactly once.
    EXPECT_EQ(log, (Log{"c", "b", "a"}));
    log.clear();
    EventMgr::Emit("k");
    // The handlers added during the first emit now run, each in its own pass: the one-shot first,
    // then "added" before a. Both b and c are gone.
    EXPECT_EQ(log, (Log{"added once", "added", "a"}));
}

// A handler that removes handlers which have not been called yet.
struct RemovalCase {
    const char* name;
    // A plain function pointer, so the cases can only be lambdas without captures. The arguments
    // are a and b, and b would be called before a.
    void (*remove)(Listener& first, Listener& second);
};

class RemovalDuringEmitTest : public EventMgrTest, public testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalDuringEmitTest, FailsTheEmit) {
    EventMgr::On("k", &a, &Listener::Zero);
    EventMgr::On("k", &b, &Listener::Zero);
    // Registered last and so called first: both a and b are still waiting when it removes them.
    EventMgr::On("k", EventMgr::Handler::Bind(&c, 1, [&, remove = GetParam().remove] {
                     log.push_back("remover");
                     remove(a, b);
                 }));
    // Removing a waiting handler ends the emit with an error instead of skipping it. Nothing runs
    // after the remover, not even b when only a was removed.
    EXPECT_THROW(EventMgr::Emit("k"), std::logic_error);
    EXPECT_EQ(log, (Log{"remover"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemovalDuringEmitTest,
    testing::Values(
        RemovalCase{"TheNextOne",
                    [](Listener&, Listener& second) { EventMgr::Off("k", &second, &Listener::Zero); }},
        RemovalCase{"OneFurtherDown",
                    [](Listener& first, Listener&) { EventMgr::Off("k", &first, &Listener::Zero); }},
        RemovalCase{"BothOfThem",
                    [](Listener& first, Listener& second) {
                        EventMgr::Off("k", &first, &Listener::Zero);
                        EventMgr::Off("k", &second, &Listener::Zero);
                    }},
        RemovalCase{"TheWholeKey", [](Listener&, Listener&) { EventMgr::Off("k"); }},
        RemovalCase{"TheWholeKeyThenANewList",
                    [](Listener& first, Listener&) {
                        // The key has a list again when the remover returns, with as many handlers
                        // as were still waiting. Neither the key's presence nor the count would
                        // show that the list was replaced.
                        EventMgr::Off("k");
                        EventMgr::On("k", &first, &Listener::One);
                        EventMgr::On("k", &first, &Listener::Zero);
                    }},
        RemovalCase{"ClearAtSceneSwitch", [](Listener&, Listener&) { EventMgr::Clear(); }}),
    [](const testing::TestParamInfo<RemovalCase>& p) { return std::string(p.param.name); });

TEST_F(EventMgrTest, NestedEmitsOfAKeyCallEachOneShotHandlerOnce) {
    EventMgr::Once("k", [&] { log.push_back("first"); });
    EventMgr::Once("k", [&] {
        log.push_back("second");
        // The inner emit runs "first", the only one-shot handler left, and the outer emit then
        // finds none. A handler has to leave the list before it is called, or this one would call
        // itself without end.
        EventMgr::Emit("k");
    });
    EventMgr::Once("k", [&] { log.push_back("third"); });

    EventMgr::Emit("k");
    EXPECT_EQ(log, (Log{"third", "second", "first"}));
    EXPECT_EQ(EventMgr::CountOnce("k"), 0);
}

TEST_F(EventMgrTest, MessagesOfTheGame) {
    // The settings panel sends 0 as a whole number to a handler that takes a float alpha.
    EventMgr::OnC<MainSceneBottomView>("SetMaskAlpha", &a, &Listener::Alpha);
    EventMgr::EmitC<MainSceneBottomView>("SetMaskAlpha", {0});
    EventMgr::EmitC<MainSceneBottomView>("SetMaskAlpha", {0.8f});
    // A handler of "Update_EnergyAutoReplyUpLimit_Change" takes the new limit.
    EventMgr::On("Update_EnergyAutoReplyUpLimit_Change", &b, &Listener::One);
    EventMgr::Emit("Update_EnergyAutoReplyUpLimit_Change", {30});
    EXPECT_EQ(log, (Log{"a alpha " + std::to_string(0.0f), "a alpha " + std::to_string(0.8f), "b(30)"}));
}

TEST_F(EventMgrTest, EachGameContextHasItsOwnBus) {
    EventMgr::OnG("k", &a, &Listener::Zero);
    {
        // While inner exists it is the current context, so the static calls use its bus, which is
        // empty. When it ends they go to the fixture's bus again, with a still registered.
        GameContext inner(platform::Runtime::CreateHeadless());
        EventMgr::Emit("k");
        EXPECT_EQ(EventMgr::CountGlobal("k"), 0);
    }
    EXPECT_TRUE(log.empty());
    EventMgr::Emit("k");
    EXPECT_EQ(log, (Log{"a"}));
}

}  // namespace
}  // namespace quillo::test
