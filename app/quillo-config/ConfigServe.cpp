#include "ConfigServe.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/FileSystem.h"

namespace quillo::config {
namespace {
std::atomic<bool> g_stop{false};
void OnSignal(int) {
    g_stop = true;
}
}  // namespace

int Serve(const ServeOptions& options) {
    if (!platform::fs::IsDirectory(options.root)) {
        std::fprintf(stderr, "quillo-config: no such folder: %s\n", options.root.c_str());
        return 1;
    }
    httplib::SSLServer server(options.certFile.c_str(), options.keyFile.c_str());
    if (!server.is_valid()) {
        std::fprintf(stderr, "quillo-config: the certificate or key does not load\n");
        return 1;
    }
    // Static files only, confined to the root by the server's own path checks.
    server.set_mount_point("/", options.root);
    // A page of the browser build on another origin may read them too: they are public and are fetched
    // without credentials. Its client asks for uncached answers, a header that needs the browser's
    // preflight request.
    server.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
        res.set_header("Access-Control-Allow-Origin", "*");
    });
    server.Options(".*", [](const httplib::Request&, httplib::Response& res) {
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "GET");
        res.set_header("Access-Control-Allow-Headers", "Cache-Control");
        res.set_header("Access-Control-Max-Age", "600");
    });
    std::mutex logMutex;
    std::ofstream log;
    if (!options.logFile.empty()) log.open(options.logFile, std::ios::app);
    server.set_logger([&](const httplib::Request& req, const httplib::Response& res) {
        if (!log.is_open()) return;
        std::lock_guard lock(logMutex);
        log << req.method << ' ' << req.path << ' ' << res.status << '\n';
        log.flush();
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        std::fprintf(stderr, "quillo-config: cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("%d\n", port);
    std::fflush(stdout);
    std::thread listener([&] { server.listen_after_bind(); });
    const auto start = std::chrono::steady_clock::now();
    while (!g_stop) {
        if (options.maxSeconds > 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >
                options.maxSeconds)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    server.stop();
    listener.join();
    return 0;
}

}  // namespace quillo::config
