// The system browser: which addresses it is given, and that the desktop form hands one over as a single
// argument of the launcher, untouched by any shell.

#include "platform/Browser.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/TempDir.h"

namespace quillo::platform {
namespace {

TEST(Browser, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://quillo.games/terms", true},
        {"http://example.com/a?b=c&d=e#f", true},
        {"https://x.example/$(touch${IFS}pwned);`id`", true},  // odd but harmless: no shell sees it
        {"", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"-a https://x.example", false},
        {"javascript:alert(1)", false},
        {"https://x.example/a b", false},
        {"https://x.example/\nrm", false},
        {"HTTPS://x.example", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(IsWebAddress(c.url), c.ok);
        // A fresh recorder for each case keeps the count to this address alone: 1 when it is
        // accepted, 0 when it is refused, not a running total.
        RecordingBrowser browser;
        EXPECT_EQ(browser.OpenUrl(c.url), c.ok);
        EXPECT_EQ(browser.opened().size(), c.ok ? 1u : 0u);
    }
}

TEST(Browser, TheDesktopLauncherGetsTheAddressAsItsOnlyArgument) {
    test::TempDir dir;
    const std::string out = dir.path() + "/args.txt";
    const std::string launcher = dir.path() + "/launcher.sh";
    {
        // The braces close the stream, so the script is flushed and no longer open for writing
        // when it is launched.
        std::ofstream script(launcher);
        // The script writes the argument count and the first argument to a temporary name, then
        // renames it, so the polling below finds no file or the whole text, not half of it.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out << ".tmp' && mv '" << out << ".tmp' '"
               << out << "'\n";
    }
    ASSERT_EQ(chmod(launcher.c_str(), 0700), 0);
    SystemBrowser browser(launcher);
    // ${IFS} gives a shell its blank without putting a space in the address, which would be
    // refused. Were a shell to expand this, touch would create the file "pwned".
    const std::string url = "https://x.example/$(touch${IFS}" + dir.path() + "/pwned);x";
    ASSERT_TRUE(browser.OpenUrl(url));
    std::string text;
    // The launcher may still be running when OpenUrl returns, so wait for its output, for about
    // two seconds at most (200 times 10 ms).
    for (int i = 0; i < 200 && text.empty(); ++i) {
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        text = s.str();
        if (text.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(text, "1\n" + url + "\n");
    struct stat st {};
    EXPECT_NE(stat((dir.path() + "/pwned").c_str(), &st), 0) << "nothing ran the address";

    EXPECT_FALSE(browser.OpenUrl("--version"));
    // A good address still gives false when the launcher cannot be started.
    EXPECT_FALSE(SystemBrowser(dir.path() + "/no-such-launcher").OpenUrl("https://x.example"));
}

}  // namespace
}  // namespace quillo::platform
