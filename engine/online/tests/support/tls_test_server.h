/*
 * One background thread polls the listening socket and serves a single connection at a time, from
 * handshake to close, so a second client waits in the listen queue until the first is done. The
 * constructor prepares the context and both descriptors before starting that thread, and the
 * destructor signals an eventfd to end its loop. The counters are shared with the test thread
 * under one mutex, and a condition variable wakes a test that waits for handshakes.
 */
#pragma once
// An HTTPS server for tests on 127.0.0.1 only, with a self-signed
// certificate made when the server starts (its name, 127.0.0.1, matches the
// address, so a refusing client refuses the unknown issuer alone). It
// records how many handshakes were tried, how many succeeded and whether
// any request arrived; a handshake that succeeds is answered with 200 "ok".
// Uses OpenSSL directly: link OpenSSL::SSL.
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/online/tests/support/loopback_socket.h"

class TTlsTestServer {
 public:
  TTlsTestServer() {
    MakeContext();
    stop_fd_ = eventfd(0, EFD_CLOEXEC);
    // MakeContext returns nothing; a null context_ is how its failure shows.
    if (!context_ || stop_fd_ < 0) std::abort();
    listen_fd_ = BindLoopbackSocket(true, &port_);
    // Started last, because AcceptLoop reads the context and both descriptors without taking the
    // lock.
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }

  ~TTlsTestServer() {
    const uint64_t one = 1;
    (void)!write(stop_fd_, &one, sizeof one);
    // The join must come before the closes and the free, since the thread may still be inside
    // Serve; it sees the stop signal only once it is back at its poll.
    acceptor_.join();
    close(listen_fd_);
    close(stop_fd_);
    SSL_CTX_free(context_);
  }
  TTlsTestServer(const TTlsTestServer&) = delete;
  TTlsTestServer& operator=(const TTlsTestServer&) = delete;

  std::string Url(std::string_view path = "/") const {
    return "https://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }

  // True once `count` handshakes have ended, one way or the other.
  bool WaitForHandshakes(int count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, timeout, [&] { return handshakes_ >= count; });
  }
  int Handshakes() const {
    std::lock_guard<std::mutex> hold(lock_);
    return handshakes_;
  }
  int CompletedHandshakes() const {
    std::lock_guard<std::mutex> hold(lock_);
    return completed_;
  }
  int RequestsRead() const {
    std::lock_guard<std::mutex> hold(lock_);
    return requests_;
  }

 private:
  void MakeContext() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    if (key && certificate) {
      // The version field counts from zero, so 2 means X.509 v3, which the extension added below
      // requires.
      X509_set_version(certificate, 2);
      ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
      // Validity starts an hour in the past, so a small clock difference cannot make the
      // certificate not yet valid.
      X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
      X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
      X509_set_pubkey(certificate, key);
      X509_NAME* name = X509_get_subject_name(certificate);
      X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                 -1, 0);
      // Issuer equal to subject, together with signing by its own key, makes the certificate
      // self-signed.
      X509_set_issuer_name(certificate, name);
      X509V3_CTX extension_context;
      X509V3_set_ctx_nodb(&extension_context);
      X509V3_set_ctx(&extension_context, certificate, certificate, nullptr, nullptr, 0);
      X509_EXTENSION* alt_name =
          X509V3_EXT_conf_nid(nullptr, &extension_context, NID_subject_alt_name, "IP:127.0.0.1");
      if (alt_name) {
        X509_add_ext(certificate, alt_name, -1);
        X509_EXTENSION_free(alt_name);
      }
      context_ = SSL_CTX_new(TLS_server_method());
      // Signing comes after every field and the extension are set, because the signature covers
      // them all.
      if (X509_sign(certificate, key, EVP_sha256()) == 0 || !context_ ||
          SSL_CTX_use_certificate(context_, certificate) != 1 || SSL_CTX_use_PrivateKey(context_, key) != 1) {
        SSL_CTX_free(context_);
        context_ = nullptr;
      }
    }
    // The context holds its own references to the certificate and key, so these are released on
    // success and failure alike.
    X509_free(certificate);
    EVP_PKEY_free(key);
  }

  void AcceptLoop() {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
    while (poll(fds, 2, -1) >= 0 && !fds[1].revents) {
      if (!fds[0].revents) continue;
      const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      // A client that stalls mid-handshake must not hold the test up.
      timeval limit{5, 0};
      // The limit applies to each receive, so it bounds the wait for the request as well as the
      // handshake.
      setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
      Serve(fd);
      close(fd);
    }
  }

  void Serve(int fd) {
    SSL* ssl = SSL_new(context_);
    SSL_set_fd(ssl, fd);
    // A client that refuses the certificate makes this fail, so the connection counts in
    // handshakes_ but not in completed_.
    const bool completed = SSL_accept(ssl) == 1;
    bool request = false;
    if (completed) {
      char block[4096];
      // Any decrypted bytes count as a request; nothing is parsed.
      request = SSL_read(ssl, block, sizeof block) > 0;
      static constexpr char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
      if (request) SSL_write(ssl, kAnswer, sizeof kAnswer - 1);
      SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    // All three counters change under one lock, after the answer is sent, so a test woken by
    // WaitForHandshakes also sees this connection's other two results.
    std::lock_guard<std::mutex> hold(lock_);
    ++handshakes_;
    completed_ += completed ? 1 : 0;
    requests_ += request ? 1 : 0;
    changed_.notify_all();
  }

  SSL_CTX* context_ = nullptr;
  int listen_fd_ = -1;
  int stop_fd_ = -1;
  int port_ = 0;
  std::thread acceptor_;

  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  int handshakes_ = 0;
  int completed_ = 0;
  int requests_ = 0;
};
