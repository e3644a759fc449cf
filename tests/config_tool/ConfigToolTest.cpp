/*
 * Runs the config tool and the game as real child processes and judges them by exit code, printed
 * text and the files they leave. Each child writes its output to a file in the test's temporary
 * directory, which can be read while the child is still running. The first test is a chain whose
 * order matters: make certificate and key, pack, serve, learn the port, then let the game update
 * twice against the same data directory. The second measures how long start-up waits for a server
 * that never answers and for a port where nobody listens.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileSystem.h"
#include "support/HttpsTestServer.h"
#include "support/TempDir.h"

namespace quillo {
namespace {

namespace fs = platform::fs;

// A child program with its output in a file.
class Child {
public:
    // The first argument is the path of the program. The constructor returns in the parent at
    // once, so the output file may not exist yet when it does.
    Child(std::vector<std::string> args, std::string outFile) : _out(std::move(outFile)) {
        _pid = fork();
        if (_pid == 0) {
            // Both standard output and standard error go to this one descriptor, so their lines
            // end up in one file in the order written.
            const int fd = ::open(_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            // execv wants writable pointers and a null at the end. They point into args, which
            // lives until the new program replaces this process.
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            // Reached only when execv fails. _exit leaves out the exit handlers and buffered
            // output copied from the test process, which exit would run and write a second time.
            _exit(127);
        }
    }
    ~Child() {
        // A child already waited for is left alone, as its process id may have been given to
        // another process. The check for a positive id matters too: after a failed fork it is -1,
        // and kill with -1 signals every process it may.
        if (_pid > 0 && !_waited) {
            ::kill(_pid, SIGTERM);
            Wait();
        }
    }
    int Wait() {
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _waited = true;
        // An end by signal has no exit code and gives -1, so it can't pass for success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A file that is not there yet reads as empty, which lets a caller poll from the start.
    std::string Output() const { return fs::ReadText(_out).value_or(""); }

private:
    pid_t _pid = -1;
    bool _waited = false;
    std::string _out;
};

struct Ran {
    int code;
    std::string output;
    double seconds;
};

Ran RunProgram(const std::vector<std::string>& args, const std::string& outFile) {
    const auto start = std::chrono::steady_clock::now();
    Child child(args, outFile);
    const int code = child.Wait();
    return {code, child.Output(),
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

// The seconds a "start-up: …" line of the game gives.
double StartupSeconds(const std::string& output, const std::string& phrase) {
    std::smatch m;
    // Without such a line the result is -1, which the callers' lower bounds turn into a failure.
    // From "loading after 3.012 s" it takes 3.012.
    if (!std::regex_search(output, m, std::regex(phrase + " ([0-9.]+) s"))) return -1;
    return std::stod(m[1].str());
}

// Counts occurrences, so the result is a number of lines only while the text looked for stands at
// most once in a line.
int CountLines(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

class ConfigToolTest : public testing::Test {
protected:
    std::string Config(const std::string& name) const { return dir / name; }
    Ran Tool(std::vector<std::string> args) {
        args.insert(args.begin(), QUILLO_CONFIG_EXE);
        return RunProgram(args, dir / "tool.out");
    }
    // Two frames are enough for start-up to run and the process to end by itself. Runs within a
    // test share one data directory, so a later run finds what an earlier one fetched.
    Ran Game(const std::string& base, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {QUILLO_GAME_EXE, "--frames",      "2", "--data-dir",
                                         dir / "data",    "--update-base", base};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProgram(args, dir / "game.out");
    }
    // Outlives the locals of a test body, so a server started there has ended before its directory
    // goes.
    test::TempDir dir;
};

TEST_F(ConfigToolTest, PackServeAndTheGameFetchesAtStartUp) {
    ASSERT_EQ(Tool({"cert", dir / "cert"}).code, 0);
    ASSERT_EQ(Tool({"keygen", dir / "key"}).code, 0);
    fs::WriteText(dir / "plain/Json/Other/cfgNotification.json", R"([{"id":1}])");
    fs::WriteText(dir / "plain/Json/Other/Languages/English.json", R"({"Play":"Play"})");
    fs::WriteText(dir / "zipped/Json/Other/RewardPropPoint.json", "[3]");
    ASSERT_EQ(Tool({"pack", dir / "plain", dir / "out", "--version", "2"}).code, 0);
    // Packs into the same output as the call before, adding an archive to the loose files. Signing
    // comes with this last call because the signature has to match the final manifest.
    ASSERT_EQ(Tool({"pack", dir / "zipped", dir / "out", "--version", "2", "--zip", "Json.zip", "--sign",
                    dir / "key"})
                  .code,
              0);

    Child server({QUILLO_CONFIG_EXE, "serve", dir / "out", "--cert", dir / "cert/cert.pem", "--key",
                  dir / "cert/key.pem", "--log", dir / "requests.log", "--for", "60"},
                 dir / "serve.out");
    std::string port;
    // Waits about 5 s at the least before giving up, 500 rounds of 10 ms.
    for (int i = 0; i < 500 && port.empty(); ++i) {
        std::smatch m;
        const std::string out = server.Output();
        // The newline is part of the pattern so that a half-written number is not taken for the
        // port.
        if (std::regex_search(out, m, std::regex("^([0-9]+)\n"))) port = m[1].str();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(port.empty());
    const std::string base = "https://127.0.0.1:" + port;
    const std::vector<std::string> trust = {"--update-ca", dir / "cert/cert.pem", "--update-pubkey",
                                            dir / "key.pub"};

    Ran first = Game(base, trust);
    ASSERT_EQ(first.code, 0) << first.output;
    // Two loose files and the archive make the three downloads.
    EXPECT_NE(first.output.find("update: downloaded=3 failed=0 refused=0 moved=3"), std::string::npos)
        << first.output;
    // Updates are stored under the app version; the macro is a string literal that joins the one
    // before it.
    const std::string version = dir / "data/" QUILLO_APP_VERSION;
    EXPECT_EQ(fs::ReadText(version + "/Json/Other/cfgNotification.json"), R"([{"id":1}])");
    // Came inside Json.zip and is stored unpacked, under its own path.
    EXPECT_EQ(fs::ReadText(version + "/Json/Other/RewardPropPoint.json"), "[3]");
    for (const std::string path : {"Json/Other/cfgNotification", "Json/Other/Languages/English"}) {
        Ran show = Tool({"show", path, "--data-dir", dir / "data"});
        // The first line printed names where the table comes from; "local\n" is six characters
        // long.
        EXPECT_EQ(show.output.substr(0, 6), "local\n") << path << ": " << show.output;
    }
    Ran none = Tool({"show", "Json/Other/NoSuchTable", "--data-dir", dir / "data"});
    EXPECT_EQ(none.output, "none\n");

    Ran second = Game(base, trust);
    ASSERT_EQ(second.code, 0);
    EXPECT_NE(second.output.find("update: downloaded=0 failed=0 refused=0 moved=0"), std::string::npos);
    const std::string log = fs::ReadText(dir / "requests.log").value_or("");
    // The space before 200 keeps the requests for the .sig file out of this count.
    EXPECT_EQ(CountLines(log, "version_manifest.json 200"), 2) << log;
    EXPECT_EQ(CountLines(log, "version_manifest.json.sig 200"), 2) << log;
    // Three files the first time; the manifest and its signature each time.
    EXPECT_EQ(CountLines(log, "GET "), 3 + 2 + 2) << log;

    // The tool runs the same update; all current is exit 0, a failure exit 3.
    Ran current = Tool({"update", "--base", base, "--ca", dir / "cert/cert.pem", "--pubkey", dir / "key.pub",
                        "--data-dir", dir / "data"});
    EXPECT_EQ(current.code, 0) << current.output;
    EXPECT_NE(current.output.find("update: downloaded=0 failed=0 refused=0 moved=0"), std::string::npos);
    // Same server, but without the certificate and public key the update has to fail.
    Ran untrusted = Tool({"update", "--base", base, "--data-dir", dir / "fresh"});
    EXPECT_EQ(untrusted.code, 3);
    // Exit 2 stands for wrong usage: update lacks its base address here, and pack lacks its output
    // directory below.
    EXPECT_EQ(Tool({"update", "--data-dir", dir / "data"}).code, 2);
    EXPECT_EQ(Tool({"pack", dir / "plain"}).code, 2);
}

TEST_F(ConfigToolTest, StartUpGoesOnInTimeWhenTheServerHangsOrIsNotThere) {
    {
        test::SilentListener hung;
        Ran run = Game(hung.base());
        EXPECT_EQ(run.code, 0) << run.output;
        const double waited = StartupSeconds(run.output, "start-up: loading after");
        std::printf("hung server: loading after %.3f s, process %.3f s\n", waited, run.seconds);
        // The lower bound shows that the game really waited for the hung server, the upper one
        // that it gave up after 3 s.
        EXPECT_GE(waited, 3.0) << run.output;
        EXPECT_LE(waited, 3.2) << run.output;
    }
    Ran closed = Game("https://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()));
    EXPECT_EQ(closed.code, 0) << closed.output;
    // Looks for another line than above, because here the update ends by itself when the
    // connection is refused.
    const double waited = StartupSeconds(closed.output, "start-up: the update ended after");
    std::printf("closed port: loading after %.3f s, process %.3f s\n", waited, closed.seconds);
    EXPECT_GE(waited, 0.0) << closed.output;
    EXPECT_LT(waited, 0.5) << closed.output;
}

}  // namespace
}  // namespace quillo
