// kesu-server: the sizing tool's web server.
#include <charconv>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "web/Server.h"

namespace {

constexpr std::string_view kUsage =
    "usage: kesu-server [--port N] [--bind ADDRESS] [--files DIR] [--session-timeout SECONDS]\n"
    "                   [--trusted-proxy ADDRESS]\n"
    "  --port N                  TCP port (default 8880; 0 picks a free port)\n"
    "  --bind ADDRESS            address to listen on (default 0.0.0.0)\n"
    "  --files DIR               installed files folder (default files)\n"
    "  --session-timeout SECONDS end sessions idle this long (default 1200)\n"
    "  --trusted-proxy ADDRESS   a reverse proxy at ADDRESS names the client in the last\n"
    "                            entry of X-Forwarded-For (default: none; every peer is\n"
    "                            the client)\n";

bool ParseNumber(std::string_view text, long long min, long long max, long long& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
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

  try {
    kesu::web::TServer::BlockStopSignals();
    kesu::web::TServer server(options);
    server.Start();
    std::cout << "kesu-server listening on http://" << options.Bind << ':' << server.Port() << "/"
              << std::endl;
    server.RunUntilSignal();
    std::cout << "kesu-server stopped" << std::endl;
  } catch (const std::exception& e) {
    std::cerr << "kesu-server: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
