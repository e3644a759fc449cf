#pragma once
// A real HTTPS server on 127.0.0.1, on a port the system picks, with a self-signed certificate made in
// memory when the server is built; its CA file is written to a temp folder for the client's extra-CA
// setting. Handlers are cpp-httplib's. The server stops (and any handler left waiting is released)
// when it goes away.

#include <httplib.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/Crypto.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace quillo::test {

class HttpsTestServer {
public:
    HttpsTestServer() {
        auto cert = platform::crypto::SelfSignedLoopbackCertificate();
        if (!cert) throw std::runtime_error("no test certificate");
        _certPem = cert->certPem;
        _caFile = _dir / "ca.pem";
        platform::fs::WriteText(_caFile, cert->certPem);
        BIO* certBio = BIO_new_mem_buf(cert->certPem.data(), static_cast<int>(cert->certPem.size()));
        BIO* keyBio = BIO_new_mem_buf(cert->keyPem.data(), static_cast<int>(cert->keyPem.size()));
        X509* x509 = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
        EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
        BIO_free(certBio);
        BIO_free(keyBio);
        _server = std::make_unique<httplib::SSLServer>(x509, key);
        X509_free(x509);
        EVP_PKEY_free(key);
        _server->set_logger([this](const httplib::Request& req, const httplib::Response&) {
            std::lock_guard lock(_mutex);
            ++_hits[req.path];
        });
    }
    ~HttpsTestServer() { Stop(); }
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    httplib::SSLServer& server() { return *_server; }

    void Start() {
        _port = _server->bind_to_any_port("127.0.0.1");
        if (_port <= 0) throw std::runtime_error("test server cannot bind");
        _thread = std::thread([this] { _server->listen_after_bind(); });
        for (int i = 0; i < 500 && !_server->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    void Stop() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _released.notify_all();
        if (_thread.joinable()) {
            _server->stop();
            _thread.join();
        }
    }

    // Holds a handler until the server stops (or max passes): a server that accepted and never answers.
    void Hang(std::chrono::milliseconds max = std::chrono::seconds(10)) {
        std::unique_lock lock(_mutex);
        _released.wait_for(lock, max, [this] { return _stopping; });
    }

    int port() const { return _port; }
    std::string base() const { return "https://127.0.0.1:" + std::to_string(_port); }
    std::string url(const std::string& path) const { return base() + path; }
    const std::string& caFile() const { return _caFile; }
    const std::string& certPem() const { return _certPem; }

    // Requests answered (or cut off) per path.
    int Hits(const std::string& path) {
        std::lock_guard lock(_mutex);
        auto it = _hits.find(path);
        return it == _hits.end() ? 0 : it->second;
    }

private:
    TempDir _dir;
    std::string _caFile;
    std::string _certPem;
    std::unique_ptr<httplib::SSLServer> _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _released;
    bool _stopping = false;
    std::map<std::string, int> _hits;
};

// A TCP port on 127.0.0.1 that refuses connections: bound for a moment, then closed.
inline int ClosedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t size = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// A listening socket on 127.0.0.1 that never accepts: the kernel completes the connection and nothing
// ever answers.
class SilentListener {
public:
    SilentListener() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(_fd, 16);
        socklen_t size = sizeof addr;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &size);
        _port = ntohs(addr.sin_port);
    }
    ~SilentListener() { ::close(_fd); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    int port() const { return _port; }
    std::string base() const { return "https://127.0.0.1:" + std::to_string(_port); }

private:
    int _fd = -1;
    int _port = 0;
};

}  // namespace quillo::test
