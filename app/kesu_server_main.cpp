// kesu-server: the sizing tool's web server.
#include <charconv>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "web/Server.h"
#include "web/SessionId.h"

namespace {

constexpr std::string_view kUsage =
    "usage: kesu-server [--port N] [--bind ADDRESS] [--files DIR] [--session-data DIR]\n"
    "                   [--session-timeout SECONDS] [--sessions-per-address N]\n"
    "                   [--trusted-proxy ADDRESS] [--instance NAME]\n"
    "                   [--metrics-bind ADDRESS:PORT] [--access-log] [--threads N]\n"
    "  --port N                  TCP port (default 8880; 0 picks a free port)\n"
    "  --bind ADDRESS            address to listen on (default 0.0.0.0)\n"
    "  --files DIR               installed files folder (default files)\n"
    "  --session-data DIR        folder of the sessions' own folders, made if missing\n"
    "                            (default: the files folder)\n"
    "  --session-timeout SECONDS end sessions idle this long (default 1200)\n"
    "  --trusted-proxy ADDRESS   a reverse proxy at ADDRESS names the client in the last\n"
    "                            entry of X-Forwarded-For (default: none; every peer is\n"
    "                            the client)\n"
    "  --sessions-per-address N  sessions one client address may hold (default 100)\n"
    "  --instance NAME           this instance's name behind a reverse proxy: 1 to 16\n"
    "                            lower-case letters and digits; session URLs start with it\n"
    "  --metrics-bind ADDRESS:PORT  also answer /metrics and /healthz (only those) on this\n"
    "                            address to anyone (default: /metrics answers only\n"
    "                            clients on this machine)\n"
    "  --access-log              one line per request on standard error (Common Log Format)\n"
    "  --threads N               worker threads (default: one per core, at least 2)\n";

bool ParseNumber(std::string_view text, long long min, long long max, long long& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}

// ADDRESS:PORT, an IPv6 address in brackets ("[::1]:9100").
bool ParseEndpoint(std::string_view text, std::string& address, unsigned short& port) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string_view host = text.substr(0, colon);
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  long long number = 0;
  if (host.empty() || !ParseNumber(text.substr(colon + 1), 0, 65535, number)) return false;
  address = std::string(host);
  port = static_cast<unsigned short>(number);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  kesu::web::TServerOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--access-log") {
      options.AccessLog = true;
      continue;
    }
    if (i + 1 >= argc) {
      std::cerr << "kesu-server: " << arg << " needs a value\n" << kUsage;
      return 2;
    }
    const std::string_view value = argv[++i];
    long long number = 0;
    if (arg == "--port" && ParseNumber(value, 0, 65535, number)) {
      options.Port = static_cast<unsigned short>(number);
    } else if (arg == "--session-timeout" && ParseNumber(value, 1, 7 * 24 * 3600, number)) {
      options.SessionTimeout = std::chrono::seconds(number);
    } else if (arg == "--sessions-per-address" && ParseNumber(value, 1, 100000, number)) {
      options.MaxSessionsPerAddress = static_cast<std::size_t>(number);
    } else if (arg == "--threads" && ParseNumber(value, kesu::web::limits::kMinWorkerThreads,
                                                 kesu::web::limits::kMaxWorkerThreads, number)) {
      options.Threads = static_cast<int>(number);
    } else if (arg == "--instance" && kesu::web::IsInstanceTag(value)) {
      options.Instance = std::string(value);
    } else if (arg == "--metrics-bind" &&
               ParseEndpoint(value, options.MetricsBind, options.MetricsPort)) {
      // read into the options by the check itself
    } else if (arg == "--session-data") {
      options.SessionDataFolder = std::string(value);
    } else if (arg == "--bind") {
      options.Bind = std::string(value);
    } else if (arg == "--trusted-proxy") {
      options.TrustedProxy = std::string(value);  // checked when the server starts
    } else if (arg == "--files") {
      options.FilesFolder = std::string(value);
    } else {
      std::cerr << "kesu-server: bad option " << arg << ' ' << value << '\n' << kUsage;
      return 2;
    }
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(options.FilesFolder, ec)) {
    std::cerr << "kesu-server: no files folder " << options.FilesFolder << '\n';
    return 2;
  }
  options.FilesFolder = std::filesystem::absolute(options.FilesFolder);
  if (!options.SessionDataFolder.empty()) {
    std::filesystem::create_directories(options.SessionDataFolder, ec);
    if (!std::filesystem::is_directory(options.SessionDataFolder, ec)) {
      std::cerr << "kesu-server: cannot make the session data folder " << options.SessionDataFolder
                << '\n';
      return 2;
    }
    options.SessionDataFolder = std::filesystem::absolute(options.SessionDataFolder);
  }

  try {
    kesu::web::TServer::BlockStopSignals();
    kesu::web::TServer server(options);
    server.Start();
    std::cout << "kesu-server listening on http://" << options.Bind << ':' << server.Port() << "/"
              << std::endl;
    if (!options.MetricsBind.empty())
      std::cout << "kesu-server metrics on http://" << options.MetricsBind << ':'
                << server.MetricsPort() << "/metrics" << std::endl;
    server.RunUntilSignal();
    std::cout << "kesu-server stopped" << std::endl;
  } catch (const std::exception& e) {
    std::cerr << "kesu-server: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
