// The preference store on a file of any content: it opens as a store that keeps what is written (the
// file as it was, or a fresh one with the old file set aside), never as a store stuck in memory.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/prefs/PrefsStore.h"

using namespace quillo::platform;

namespace {

[[noreturn]] void Fail(const char* what, const PrefsStore& store) {
    std::fprintf(stderr, "prefs store %s (open result %d, set aside \"%s\")\n", what,
                 static_cast<int>(store.openResult()), store.setAsidePath().c_str());
    __builtin_trap();
}

// A folder of this process's own under TMPDIR, removed at exit. Kept for the whole run (never
// destroyed), so the exit handler can still name it.
const std::string& Folder() {
    static const std::string* folder = [] {
        const char* base = getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/quillo-fuzz-prefs-XXXXXX";
        if (!mkdtemp(pattern.data())) __builtin_trap();
        auto* kept = new std::string(pattern);
        std::atexit([] { fs::RemoveAll(*folder); });
        return kept;
    }();
    return *folder;
}

}  // namespace

// With QUILLO_FUZZ_SEED=FILE the program only writes a sound store with a few entries of every kind to
// FILE and exits: the seed that scripts/fuzz.sh starts from.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A harness runs for millions of inputs: its log stays quiet for the whole process.
    static Logger quiet;
    quiet.SetConsole(false);
    Log::Bind(&quiet);
    if (const char* seed = getenv("QUILLO_FUZZ_SEED"); seed && *seed) {
        fs::Remove(seed);
        {
            auto store = PrefsStore::Open(seed);
            if (!store || store->inMemory()) __builtin_trap();
            store->SetInt("User.Level", 12);
            store->SetFloat("Settings.Volume", 0.75f);
            store->SetString("Bag.Props", R"({"3":2,"1":5})");
            store->SetString("User.Name", "");
            store->Flush();
        }
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = Folder();
    fs::RemoveAll(folder);
    fs::CreateDirectories(folder);
    const std::string path = PrefsStore::PathIn(folder);
    if (!fs::WriteBytes(path, std::vector<uint8_t>(data, data + size))) __builtin_trap();
    auto store = PrefsStore::Open(path);
    if (!store) __builtin_trap();
    if (store->inMemory() || store->openResult() == PrefsOpenResult::InMemory)
        Fail("stuck in memory", *store);
    if (store->readOnly()) Fail("opened read-only", *store);
    if (store->openResult() == PrefsOpenResult::Recovered && !fs::Exists(store->setAsidePath()))
        Fail("claims a set-aside file that is not there", *store);
    for (const auto& [key, value] : store->Entries())
        (void)KindOf(value);
    if (!store->SetInt("fuzz.probe", 7)) Fail("refused a write", *store);
    return 0;
}
