/*
 * Checks how a GameContext owns its lazily made instances and which context and log are current at
 * a time. Small types with a counter or a talking destructor are placed in a context, and the
 * tests watch what is found during and after its life. Contexts nest by scope, so the order of
 * declarations and closing braces is what drives each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "util/GameContext.h"
#include "util/Singleton.h"

namespace quillo {
namespace {

// Reaches the destructors below, which take no arguments. It must be set before First, Second or
// Third is destroyed.
std::vector<std::string>* g_log = nullptr;

struct Counter {
    int value = 0;
};

struct First {
    ~First() { g_log->push_back("First"); }
};

struct Second {
    ~Second() {
        g_log->push_back("Second");
        // The context is still the current one while it destroys its instances, so their
        // destructors may look others up.
        GameContext& context = GameContext::Current();
        g_log->push_back(context.Find<Second>() ? "Second found" : "Second forgotten");
        g_log->push_back(context.Find<Third>() ? "Third alive" : "Third gone");
    }
    // Declared in here so that the destructor above can name it, and defined after Second so that
    // its own destructor can ask for Second.
    struct Third;
};

struct Second::Third {
    ~Third() {
        g_log->push_back("Third");
        // The instance destroyed before this one must not be handed out any more.
        g_log->push_back(GameContext::Current().Find<Second>() ? "Second found" : "Second gone");
    }
};

TEST(GameContext, EachContextStartsEmpty) {
    {
        GameContext context(platform::Runtime::CreateHeadless());
        Singleton<Counter>::Instance().value = 7;
        // The singleton and the context's Get hand out the same instance.
        EXPECT_EQ(GameContext::Current().Get<Counter>().value, 7);
    }
    // The only context has ended, so nothing is current until the next one is made.
    EXPECT_FALSE(GameContext::HasCurrent());
    GameContext context(platform::Runtime::CreateHeadless());
    EXPECT_EQ(Singleton<Counter>::Instance().value, 0);
}

TEST(GameContext, InstancesGoNewestFirstAndAreForgottenBeforeTheyGo) {
    std::vector<std::string> log;
    g_log = &log;
    {
        GameContext context(platform::Runtime::CreateHeadless());
        context.Get<First>();
        // Made before Second, so it is still alive when Second goes and outlasts it by one step.
        context.Get<Second::Third>();
        context.Get<Second>();
    }
    // The log is a local, so the pointer is cleared once no destructor needs it.
    g_log = nullptr;
    // Made as First, Third, Second and destroyed in reverse. Second is already forgotten while its
    // own destructor runs, yet Third can still be found.
    EXPECT_EQ(log, (std::vector<std::string>{"Second", "Second forgotten", "Third alive", "Third",
                                             "Second gone", "First"}));
}

TEST(GameContext, DropDestroysOneInstance) {
    GameContext context(platform::Runtime::CreateHeadless());
    context.Get<Counter>().value = 3;
    context.Drop<Counter>();
    EXPECT_EQ(context.Find<Counter>(), nullptr);
    // Get makes a new instance after the drop, so the 3 is gone.
    EXPECT_EQ(context.Get<Counter>().value, 0);
}

TEST(GameContext, NestedContextRestoresTheOuterOne) {
    GameContext outer(platform::Runtime::CreateHeadless());
    outer.Get<Counter>().value = 1;
    {
        GameContext inner(platform::Runtime::CreateHeadless());
        EXPECT_EQ(&GameContext::Current(), &inner);
        // The inner context has its own counter, untouched by the 1 set in the outer one.
        EXPECT_EQ(Singleton<Counter>::Instance().value, 0);
    }
    EXPECT_EQ(&GameContext::Current(), &outer);
    EXPECT_EQ(Singleton<Counter>::Instance().value, 1);
}

TEST(GameContext, ItsRuntimeLogIsTheFacadesOnlyWhileItIsInstalled) {
    platform::Logger outer;
    // Installed before any context, so it is what must come back after the last one ends.
    const platform::LogScope scope(outer);
    {
        GameContext context(platform::Runtime::CreateHeadless());
        EXPECT_EQ(platform::Log::Current(), &context.Runtime().log());
        // Changes the context's own logger only; the check on outer at the end depends on that.
        context.Runtime().log().SetConsole(false);  // as a fixture silences its run
        {
            GameContext inner(platform::Runtime::CreateHeadless());
            EXPECT_EQ(platform::Log::Current(), &inner.Runtime().log());
        }
        EXPECT_EQ(platform::Log::Current(), &context.Runtime().log());
    }
    EXPECT_EQ(platform::Log::Current(), &outer);
    EXPECT_TRUE(outer.Console()) << "a context's switches stay with its runtime";
}

}  // namespace
}  // namespace quillo
