// Fake outside services for the tests: cpp-httplib servers on 127.0.0.1 (plain or TLS with a test
// certificate authority made for the run), and an address where nothing listens.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brevanty::test_support {

// Serves on a free port of 127.0.0.1 from construction until destruction. Routes are added
// before start().
class FakeServer {
public:
    FakeServer() : server_(std::make_unique<httplib::Server>()), scheme_("http") {}
    FakeServer(std::unique_ptr<httplib::Server> server, std::string scheme)
        : server_(std::move(server)), scheme_(std::move(scheme)) {}
    ~FakeServer() { stop(); }
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    httplib::Server& server() { return *server_; }

    // Binds (connections queue from here on) and serves on its own thread.
    void start() {
        port_ = server_->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0) << "the fake server could not bind";
        thread_ = std::thread([this] {
            server_->listen_after_bind();
            ended_ = true;
        });
        // The server's stop() does nothing until it runs, so a test that ended before the thread
        // got going would wait forever in stop().
        while (!server_->is_running() && !ended_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void stop() {
        if (!thread_.joinable()) return;
        server_->stop();
        thread_.join();
    }

    int port() const { return port_; }
    std::string base_url() const { return scheme_ + "://127.0.0.1:" + std::to_string(port_); }

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    std::thread thread_;
    std::atomic<bool> ended_{false};
    int port_ = 0;
};

// A port of 127.0.0.1 that is bound but not listening: connecting is refused at once. Held
// for the test's lifetime so no other program takes it.
class DeadPort {
public:
    DeadPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof(address);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "could not reserve a port";
        port_ = ntohs(address.sin_port);
    }
    ~DeadPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    DeadPort(const DeadPort&) = delete;
    DeadPort& operator=(const DeadPort&) = delete;

    std::string base_url(std::string_view scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_);
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A certificate authority made for one test run and a server certificate it signed for
// 127.0.0.1, written into the given folder with the openssl program.
struct TestCertificates {
    std::filesystem::path ca_file;
    std::filesystem::path cert_file;
    std::filesystem::path key_file;
};

inline std::optional<TestCertificates> make_test_certificates(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    {
        std::ofstream config(folder / "openssl.cnf");
        config << "[req]\ndistinguished_name=dn\nprompt=no\n[dn]\nCN=Brevanty Test CA\n"
                  "[ca_ext]\nbasicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign\n"
                  "subjectKeyIdentifier=hash\n"
                  "[server_ext]\nbasicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\n"
                  "extendedKeyUsage=serverAuth\nsubjectAltName=IP:127.0.0.1\nauthorityKeyIdentifier=keyid\n";
    }
    std::string dir = folder.string();
    std::string key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ";
    std::string commands =
        "cd '" + dir + "' && " + "openssl req -x509 -new " + key +
        "-keyout ca.key -out ca.pem -days 2 -config openssl.cnf -extensions ca_ext && " + "openssl req -new " + key +
        "-keyout server.key -out server.csr -config openssl.cnf -subj /CN=127.0.0.1 && " +
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 "
        "-extfile openssl.cnf -extensions server_ext";
    if (std::system(("(" + commands + ") >/dev/null 2>&1").c_str()) != 0) return std::nullopt;
    return TestCertificates{folder / "ca.pem", folder / "server.pem", folder / "server.key"};
}

// A TLS fake server presenting the test certificate.
inline std::unique_ptr<FakeServer> make_tls_server(const TestCertificates& certificates) {
    auto server = std::make_unique<httplib::SSLServer>(certificates.cert_file.c_str(), certificates.key_file.c_str());
    EXPECT_TRUE(server->is_valid()) << "the TLS fake could not load its certificate";
    return std::make_unique<FakeServer>(std::move(server), "https");
}

}  // namespace brevanty::test_support
