#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "web/Limits.h"

namespace kesu::web {

struct TServerOptions {
  std::string Bind = "0.0.0.0";
  unsigned short Port = 8880;  // 0: any free port (see TServer::Port)
  std::filesystem::path FilesFolder = "files";
  // The folder that holds the sessions' own folders (reports, charts);
  // empty: the files folder. A server whose installed files are read-only
  // names a writable one.
  std::filesystem::path SessionDataFolder;
  // A short name of this instance among several behind a reverse proxy
  // (see IsInstanceTag): every session identifier it makes starts with it,
  // and every answer names it in X-Kesu-Instance. Empty: a single server.
  std::string Instance;
  std::chrono::seconds SessionTimeout = limits::kSessionTimeout;
  int Threads = limits::DefaultWorkerThreads();
  // The address of a reverse proxy whose X-Forwarded-For names the client;
  // empty: every peer is the client itself.
  std::string TrustedProxy;
  // Open connections at most: 0 takes what the process's descriptor limit
  // allows less limits::kReservedDescriptors; a number is still held to that.
  std::size_t MaxConnections = 0;
  // Open connections from one client address at most (the trusted proxy's
  // own address aside).
  std::size_t MaxConnectionsPerAddress = limits::kMaxConnectionsPerAddress;
  // A second listener that answers /metrics and /healthz to anyone who
  // reaches it (and nothing else); empty: none, and /metrics answers only
  // clients on this machine. MetricsPort 0 picks a free port.
  std::string MetricsBind;
  unsigned short MetricsPort = 0;
  // One line per request on standard error, in the Common Log Format.
  bool AccessLog = false;
  // Sessions one client address may hold at once.
  std::size_t MaxSessionsPerAddress = limits::kMaxSessionsPerAddress;
};

// The HTTP server: accepts connections, keeps them alive, runs each
// session's requests in order on a pool of threads and ends idle sessions.
class TServer {
 public:
  explicit TServer(TServerOptions options);
  TServer(const TServer&) = delete;
  TServer& operator=(const TServer&) = delete;
  ~TServer();

  // Binds the address and starts the threads. Throws when the address cannot be bound.
  void Start();
  // The port listened on, and the metrics listener's (0 if none).
  unsigned short Port() const;
  unsigned short MetricsPort() const;
  // Stops serving and ends every session as a timeout would.
  void Stop();
  // Blocks until SIGINT or SIGTERM, then stops. The caller blocks both
  // signals (BlockStopSignals) before Start, so every thread inherits that.
  void RunUntilSignal();
  static void BlockStopSignals();

  std::size_t SessionCount() const;

  class Impl;  // defined with the network code

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace kesu::web
