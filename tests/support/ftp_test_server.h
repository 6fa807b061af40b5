#pragma once
// A real FTP server of the test's own on 127.0.0.1: the python3-pyftpdlib
// server of tests/distribution/ftp_test_server.py, started on a free port,
// serving `root` to one user, stopped (and reaped) when it goes. Its log
// (every command it received, passwords masked) is readable afterwards.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef VIDLOMAR_FTP_TEST_SERVER
#error "VIDLOMAR_FTP_TEST_SERVER names the server script"
#endif

namespace vidlomar::testing {

struct FtpServerOptions {
    std::string user = "demo";
    std::string password = "s3cret-Pa55";
    bool tls = false;
    // Drops the connections once a stored file passed this many bytes.
    int dropAfterBytes = 0;
    // Bytes a second on the data connections; 0: as fast as it goes.
    int bytesPerSecond = 0;
    // Answers everything with what is not FTP.
    bool garbage = false;
};

class FtpTestServer {
  public:
    // `folder` gets "root/" (what the server serves), its log and, with
    // TLS, the certificate it makes ("server-cert.pem").
    FtpTestServer(const std::string& folder, FtpServerOptions options = {})
        : folder_(folder), options_(std::move(options)) {
        std::filesystem::create_directories(Root());
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> arguments = {
            "/usr/bin/python3", VIDLOMAR_FTP_TEST_SERVER, "--root", Root(), "--user", options_.user,
            "--password",       options_.password};
        if (options_.tls)
            arguments.insert(arguments.end(), {"--tls", "--cert-dir", folder_});
        if (options_.dropAfterBytes > 0)
            arguments.insert(arguments.end(),
                             {"--drop-after", std::to_string(options_.dropAfterBytes)});
        if (options_.bytesPerSecond > 0)
            arguments.insert(arguments.end(), {"--slow", std::to_string(options_.bytesPerSecond)});
        if (options_.garbage)
            arguments.push_back("--garbage");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], 1);
            const int errors = ::open((folder_ + "/server-stderr.txt").c_str(),
                                      O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(errors, 2);
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            std::vector<char*> argv;
            for (std::string& argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string line;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
            pollfd wait{fds[0], POLLIN, 0};
            if (::poll(&wait, 1, 200) <= 0)
                continue;
            char c = 0;
            if (::read(fds[0], &c, 1) != 1)
                break;
            if (c == '\n') {
                if (line.rfind("PORT ", 0) == 0)
                    port_ = std::stoi(line.substr(5));
                break;
            }
            line += c;
        }
        ::close(fds[0]);
    }
    ~FtpTestServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    // A port on 127.0.0.1 that nothing listens on (just freed).
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        ::close(fd);
        return port;
    }

    bool Running() const { return port_ > 0; }
    int Port() const { return port_; }
    std::string Root() const { return folder_ + "/root"; }
    std::string Certificate() const { return folder_ + "/server-cert.pem"; }
    const FtpServerOptions& Options() const { return options_; }
    // What the server logged: the commands it received and its answers.
    std::string Log() const {
        std::ifstream in(folder_ + "/ftp-server.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    std::string folder_;
    FtpServerOptions options_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace vidlomar::testing
