// Runs a fuzz harness, without the fuzzer, on every file named on the command line or lying in a named
// folder: how the normal builds replay the seeds and the recorded findings. A harness reports a fault by
// trapping, so a clean exit means every input passed.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string path = argv[i];
        if (!quillo::platform::fs::IsDirectory(path)) {
            files.push_back(path);
            continue;
        }
        for (const auto& name : quillo::platform::fs::ListDirectory(path))
            if (!quillo::platform::fs::IsDirectory(path + "/" + name)) files.push_back(path + "/" + name);
    }
    for (const auto& file : files) {
        const auto bytes = quillo::platform::fs::ReadBytes(file);
        if (!bytes) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return 1;
        }
        std::printf("%s\n", file.c_str());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(bytes->data(), bytes->size());
    }
    std::printf("%zu inputs passed\n", files.size());
    return files.empty() ? 1 : 0;
}
